// The SOCKS5 client: connecting through the proxy and the handshake that runs in the socket's
// data events (RFC 1928, with the user name and password of RFC 1929).
#pragma once

#include <cstdint>
#include <vector>

namespace kavo {

class Client;
class Socket;

// ConnectToSock5Server pumps events until the connection to the proxy stands, but a proxy that
// never answers must not hold the client in that wait for ever: after this long it gives up, closes
// the socket and returns without starting the handshake. The client then stays unconnected at its
// "connecting" line until the lobby asks for a new connection or the reconnection window retries.
inline constexpr int kProxyConnectLimitMs = 30'000;

// Connects to the proxy and sends the greeting. Only the latest of several attempts (a new one may
// begin while an older one waits) goes on to the handshake.
void ConnectToSock5Server(Client& c, Socket& sock);
// Sends the request of step 1, 3 or 5 and moves step to the reply it awaits (2, 4 or 6).
void SendSocks5Step(Client& c, std::uint8_t& step, Socket& sock);
// Judges the reply awaited, once it is whole, and answers it: the next request, the login record
// at the end, or the step's message box and a closed socket.
void HandleSocks5Reply(Client& c, Socket& sock);
void ResetProxyBuffer(Client& c);

// The requests, as SendSocks5Step sends them.
std::vector<std::uint8_t> Socks5Greeting();
std::vector<std::uint8_t> Socks5Credentials(const Client& c);
std::vector<std::uint8_t> Socks5Connect(const Client& c);

}  // namespace kavo
