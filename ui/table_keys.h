// The table window's keys: F1 is the boss key (the popups go, the table and the lobby are
// minimised, automatic play takes over), F1 to F6 also go to the props plug-in, and on the table
// surface Esc toggles the leave confirmation and Alt then C shows the chat history. The window
// sees every key first (Form_KeyDown), then the chat box (Chat_KeyDown) or the table surface
// (Pic1_KeyDown, declared with the table's handlers) when it has the focus.
#pragma once

namespace kavo {

class Client;

void Form_KeyDown(Client& c, int keyCode, int shift);
void Chat_KeyDown(Client& c, int keyCode, int shift);

}  // namespace kavo
