// The SOCKS5 client: connecting through the proxy and the handshake that runs in the socket's
// data events.
#pragma once

#include <cstdint>

namespace kavo {

class Client;
class Socket;

void ConnectToSock5Server(Client& c, Socket& sock);
void HandleSocks5Reply(Client& c, Socket& sock);

}  // namespace kavo
