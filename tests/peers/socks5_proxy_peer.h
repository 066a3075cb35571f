// A scripted SOCKS5 proxy on loopback for tests: it answers the greeting with the method a test
// asks for, checks the user name and password, answers CONNECT with success (with any type of bound
// address) or a refusal, can cut every reply into chunks, records each handshake it saw, and then
// forwards both ways between the client and the game server peer. Each connection runs on a thread
// of its own, so a client that reconnects is served while the old connection winds down.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo::peers {

struct Socks5PeerOptions {
  // The method reply: version and method (0x00 none, 0x02 user name and password, 0xFF no method
  // acceptable, or anything else a broken proxy might send).
  std::uint8_t methodVersion = 5;
  std::uint8_t method = 0x00;
  // What method 0x02 accepts; anything else is answered 01 01.
  std::string user;
  std::string password;
  // When not empty, sent in place of the proxy's own answer to the user name and password.
  std::vector<std::uint8_t> authReply;
  // The CONNECT reply: its version, its code (0 success, anything else a refusal) and the type of
  // the bound address it names (1 IPv4, 3 a name, 4 IPv6, or any other).
  std::uint8_t connectVersion = 5;
  std::uint8_t connectCode = 0;
  std::uint8_t boundType = 1;
  std::uint16_t boundPort = 40000;
  // Bytes sent in the same write behind a successful CONNECT reply, as if the game server had
  // spoken first.
  std::vector<std::uint8_t> behindConnectReply;
  // Each reply is cut into chunks of these sizes (the rest goes last), with a pause between.
  std::vector<std::size_t> chunks;
  std::chrono::milliseconds gap{5};
  // The game server to forward to on 127.0.0.1; 0: the IPv4 address and port the client asked for.
  std::uint16_t forwardPort = 0;
};

// What one connection brought, in its order.
struct Socks5Handshake {
  std::vector<std::uint8_t> greeting;     // version, count, methods
  std::vector<std::uint8_t> credentials;  // empty when the method was not 0x02 or nothing came
  std::vector<std::uint8_t> connect;      // the CONNECT request
  bool forwarding = false;                // the CONNECT succeeded and bytes flow to the server
  bool clientClosed = false;              // the client closed its side (after a refusal, say)
};

class Socks5ProxyPeer {
 public:
  // Listens on 127.0.0.1 at an ephemeral port; throws std::runtime_error when it cannot.
  explicit Socks5ProxyPeer(Socks5PeerOptions options = {});
  ~Socks5ProxyPeer();
  Socks5ProxyPeer(const Socks5ProxyPeer&) = delete;
  Socks5ProxyPeer& operator=(const Socks5ProxyPeer&) = delete;

  std::uint16_t Port() const { return port_; }
  int Connections() const;
  std::vector<Socks5Handshake> Handshakes() const;
  // Waits until done(handshakes so far) holds; returns whether it did in time.
  bool WaitFor(const std::function<bool(const std::vector<Socks5Handshake>&)>& done,
               std::chrono::milliseconds timeout);

 private:
  void AcceptLoop();
  void Serve(int fd, std::size_t index);
  bool Handshake(int fd, std::size_t index, std::uint32_t& address, std::uint16_t& port);
  void Forward(int client, std::uint32_t address, std::uint16_t port, std::size_t index);
  bool ReadExact(int fd, std::uint8_t* out, std::size_t n);
  bool Reply(int fd, const std::vector<std::uint8_t>& bytes);
  void WaitForClientClose(int fd, std::size_t index);
  template <typename F>
  void Update(std::size_t index, F change);
  bool Stopping() const;

  Socks5PeerOptions options_;
  std::uint16_t port_ = 0;
  int listenFd_ = -1;
  int wakeFd_ = -1;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::vector<Socks5Handshake> handshakes_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace kavo::peers
