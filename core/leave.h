// Leaving the table, the session reset, and the reconnection that the reconnection window drives.
#pragma once

#include <string>

#include "core/game_message.h"

namespace kavo {

class Client;

namespace forms {
class Form;
}

// Tells the server that the user leaves (while connected), stops the scheduler and waits a moment
// for the record to go out.
void SendLeaveTable(Client& c);
// Back to the idle state between tables: disconnected, scheduler stopped, seats, boards and lists
// empty, the file of past hands gone, the plug-in closed, no reconnection running.
void ResetSession(Client& c);
// The own coins ran out: the other seats are emptied and the connection closed, and the must-leave
// notice (its text already set by the caller) comes up over the table.
void LeaveTable(Client& c);
// Turns buf (the stored login record) into the reconnect record and connects again, directly or
// through the proxy.
void ReconnectServer(Client& c, GameMessage& buf);
// True when the file at path exists under exactly that name (case included).
bool FileExists(const std::string& path, const std::string& name);

// The table goes back to the lobby: minimised, the lobby restored, the session and the table reset.
void HandTableBackToLobby(Client& c);

// Back to the lobby when it is still there (the table minimised, the lobby restored); without it
// the client has nothing to return to and ends.
void ReturnToLobby(Client& c);
// The table is left for the lobby: the session, the hands and the table reset, then ReturnToLobby.
void ResetAndReturnToLobby(Client& c);

// Centres a window over the table window, top first.
void CentreOverTableWindow(Client& c, forms::Form& w);

// Makes a notice topmost (size kept), centres it over the table window and shows it.
void ShowNoticeOverTable(Client& c, forms::Form& notice);

}  // namespace kavo
