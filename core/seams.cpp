// Entry points of the client core whose behaviour is not built yet. Callers already call them at
// their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "core/leave.h"
#include "core/socks5.h"

namespace kavo {

void SendLeaveTable(Client&) {}
void ResetSession(Client&) {}
void ReconnectServer(Client&) {}
void ConnectToSock5Server(Client&, Socket&) {}
void HandleSocks5Reply(Client&, Socket&) {}

}  // namespace kavo
