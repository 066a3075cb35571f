// The table's toolbar (send, chat history, start, sound settings, hide, score board, history
// board, rules, leave), whose one handler AnNiu_Click is declared with the table's handlers, and
// the steps of it that the keys share.
#pragma once

namespace kavo {

class Client;

// setbankstate(2) to the props plug-in while it is up: a window of the table opens over its views.
void TellPluginTableWindow(Client& c);
// The leave button's toggle (without its word to the plug-in): hides the confirmation when it is
// showing, else centres it, picks its message for the moment and shows it.
void ToggleLeaveConfirmation(Client& c);

}  // namespace kavo
