// Leaving the table, the session reset, and the reconnection that the reconnection window drives.
#pragma once

namespace kavo {

class Client;

void SendLeaveTable(Client& c);
void ResetSession(Client& c);
void ReconnectServer(Client& c);

}  // namespace kavo
