// Entry points of the client core whose behaviour is not built yet. Callers already call them at
// their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "core/handlings.h"
#include "core/leave.h"
#include "core/socks5.h"

namespace kavo {

void SendLeaveTable(Client& c) { c.seams.Called("SendLeaveTable"); }
void ResetSession(Client& c) { c.seams.Called("ResetSession"); }
void ReconnectServer(Client&) {}
void ConnectToSock5Server(Client& c, Socket&) { c.seams.Called("ConnectToSock5Server"); }
void HandleSocks5Reply(Client&, Socket&) {}

void HandleDealCard(Client&, GameMessage&) {}
void HandleShowAceTurn(Client&, GameMessage&) {}
void HandleShowAce(Client&, GameMessage&) {}
void HandleSeatPlayed(Client&, GameMessage&) {}
void HandleSettlement(Client&, GameMessage&) {}
void HandleTableState(Client&, GameMessage&) {}
void HandleUserInfo(Client&, GameMessage&) {}
void HandleUserLeft(Client&, GameMessage&) {}
void HandleLeaveNotice(Client&, GameMessage&) {}
void HandleUserReady(Client&, GameMessage&) {}
void OnChatMessage(Client&, GameMessage&) {}

}  // namespace kavo
