// The chat box at the foot of the table: a line typed there goes out as a chat record with Enter,
// at most once per 800 ms, or with the toolbar's send button; a click on another player's portrait
// makes it a private remark to that player, and Backspace into the remark's prefix makes it public
// again.
#pragma once

#include <string>

namespace kavo {

class Client;

void Chat_KeyPress(Client& c, int& keyAscii);
void Chat_Change(Client& c);
void Chat_GotFocus(Client& c);
void Chat_LostFocus(Client& c);
// The toolbar's send button: the box's line without the rate limit or the spectator test.
void SendChatFromButton(Client& c);
// The end of the pause after an Enter-send.
void TimerChat_Timer(Client& c);

// Queues the chat record for body (the box text without the prefix for a private remark, or the
// whole line for a public one) as the box and the quick replies send it: a private remark goes to
// g_nChatTarget's seat, a public line carries the own nickname and "说道： " in front. False when
// nothing was queued (an empty text).
bool QueueChatLine(Client& c, const std::string& body, bool privateRemark);

}  // namespace kavo
