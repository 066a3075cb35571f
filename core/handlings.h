// The handlings of server records that the dispatcher selects by code. Each takes the received
// record by reference (the props plug-in may be handed the same buffer) and runs to its end; a
// run-time error inside one goes to the dispatcher's error path, except inside the chat branch.
#pragma once

#include "core/game_message.h"

namespace kavo {

class Client;

// Coin changes: the user's own (91) and another user's, found by account (92).
void HandleCoinsChanged(Client& c, GameMessage& msg);
void HandleOtherCoinsChanged(Client& c, GameMessage& msg);

// The login and reconnect answers (18, 29).
void HandleLoginResult(Client& c, GameMessage& msg);
void HandleReconnectResult(Client& c, GameMessage& msg);

// Records of the props plug-in (44, 45, 46 and every code the client does not handle itself):
// handed to the plug-in while it is up, dropped otherwise.
void HandlePropMessage(Client& c, GameMessage& msg);
// The chat branch (19): the plug-in's own chat records go to the plug-in, every other one becomes
// a chat line. A failing step is skipped here instead of ending the client.
void HandleChat(Client& c, GameMessage& msg);

// The card play's and the table's handlings.
void HandleDealCard(Client& c, GameMessage& msg);     // 1
void HandleShowAceTurn(Client& c, GameMessage& msg);  // 2
void HandleShowAce(Client& c, GameMessage& msg);      // 3
void HandleSeatPlayed(Client& c, GameMessage& msg);   // 6
void HandleSettlement(Client& c, GameMessage& msg);   // 9
void HandleTableState(Client& c, GameMessage& msg);   // 16
void HandleUserInfo(Client& c, GameMessage& msg);     // 20
void HandleUserLeft(Client& c, GameMessage& msg);     // 21
void HandleLeaveNotice(Client& c, GameMessage& msg);  // 22
void HandleUserReady(Client& c, GameMessage& msg);    // 23
// One chat line from a received record: history, ticker, voice, blink.
void OnChatMessage(Client& c, GameMessage& msg);

}  // namespace kavo
