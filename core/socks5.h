// The SOCKS5 client: connecting through the proxy and the handshake that runs in the socket's
// data events.
#pragma once

#include <cstdint>

namespace kavo {

class Client;
class Socket;

// ConnectToSock5Server pumps events until the connection to the proxy stands, but a proxy that
// never answers must not hold the client in that wait for ever: after this long it gives up, closes
// the socket and returns without starting the handshake. The client then stays unconnected at its
// "connecting" line until the lobby asks for a new connection or the reconnection window retries.
inline constexpr int kProxyConnectLimitMs = 30'000;

void ConnectToSock5Server(Client& c, Socket& sock);
void HandleSocks5Reply(Client& c, Socket& sock);

}  // namespace kavo
