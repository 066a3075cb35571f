/*
 * Runs a small SOCKS5 proxy inside the test process: an acceptor thread takes each connection and
 * starts a thread that goes through Handshake and then into Forward or WaitForClientClose. The
 * options stay unchanged once the threads run, while handshakes_ and stop_ are shared and guarded
 * by mutex_. A connection thread finds its record by index, because the vector may move its
 * elements when another client arrives. Reads wait in short poll slices and the acceptor also
 * watches an eventfd, which lets the destructor stop and join them.
 */
#include "tests/peers/socks5_proxy_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kavo::peers {
namespace {

constexpr int kPollMs = 50;  // how often a blocked connection looks whether the peer is stopping
constexpr auto kClientCloseWait = std::chrono::seconds(5);

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("socks5 proxy peer: " + what + ": " + std::strerror(errno));
}

sockaddr_in Address(std::uint32_t hostOrder, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(hostOrder);
  return a;
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error return; without it SIGPIPE could end the whole test process.
bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

// An object whose constructor throws gets no destructor call, so the failure paths after the first
// socket close it by hand.
Socks5ProxyPeer::Socks5ProxyPeer(Socks5PeerOptions options) : options_(std::move(options)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) Fail("socket");
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = Address(INADDR_LOOPBACK, 0);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 || ::listen(listenFd_, 8) < 0) {
    ::close(listenFd_);
    Fail("bind and listen");
  }
  // The bind asked for port 0, so the kernel chose one; getsockname reads it back for Port().
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    ::close(listenFd_);
    Fail("eventfd");
  }
  // The thread starts last because AcceptLoop uses both descriptors at once.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The order matters: stop_ is set before the wake-up, so the acceptor sees it when poll returns.
// The acceptor is joined before connections_ is walked, since it is the thread that appends there,
// and the descriptors close once nobody uses them.
Socks5ProxyPeer::~Socks5ProxyPeer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  const std::uint64_t one = 1;
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  ::close(listenFd_);
  ::close(wakeFd_);
}

int Socks5ProxyPeer::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(handshakes_.size());
}

std::vector<Socks5Handshake> Socks5ProxyPeer::Handshakes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handshakes_;
}

// The predicate runs with mutex_ held, so it must not call Connections or Handshakes on this peer:
// the mutex is not recursive.
bool Socks5ProxyPeer::WaitFor(const std::function<bool(const std::vector<Socks5Handshake>&)>& done,
                              std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return done(handshakes_); });
}

bool Socks5ProxyPeer::Stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stop_;
}

// Changes one record under the lock and wakes WaitFor. The index stays valid because records are
// appended and not removed; callers must not hold mutex_.
template <typename F>
void Socks5ProxyPeer::Update(std::size_t index, F change) {
  std::lock_guard<std::mutex> lock(mutex_);
  change(handshakes_[index]);
  changed_.notify_all();
}

void Socks5ProxyPeer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (Stopping()) return;
    if (!(fds[1].revents & POLLIN)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The record exists before its thread starts, so Serve can use the index at once, and a
      // client that sends nothing is counted too.
      index = handshakes_.size();
      handshakes_.emplace_back();
      changed_.notify_all();
    }
    connections_.emplace_back([this, fd, index] { Serve(fd, index); });
  }
}

// Reads exactly n bytes, giving up when the client leaves or the peer stops.
bool Socks5ProxyPeer::ReadExact(int fd, std::uint8_t* out, std::size_t n) {
  // With n of 0 this succeeds without touching the socket, as for an empty password. The stop
  // check follows each poll, so a silent client delays the shutdown by about one slice.
  while (n > 0) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, kPollMs);
    if (Stopping()) return false;
    if (r <= 0) continue;
    const ssize_t got = ::recv(fd, out, n, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// One reply, cut as the test asked.
bool Socks5ProxyPeer::Reply(int fd, const std::vector<std::uint8_t>& bytes) {
  // With chunks {1, 3}, a reply of 10 bytes leaves as 1, 3 and 6. A size of 0 ends the cutting,
  // and the rest goes in one piece.
  std::size_t at = 0;
  for (std::size_t size : options_.chunks) {
    const std::size_t n = std::min(size, bytes.size() - at);
    if (n == 0) break;
    if (!WriteAll(fd, bytes.data() + at, n)) return false;
    at += n;
    std::this_thread::sleep_for(options_.gap);
  }
  return at >= bytes.size() || WriteAll(fd, bytes.data() + at, bytes.size() - at);
}

// After a failed handshake the socket stays open for a while, so that the client's own close can
// be recorded. Bytes that still arrive are dropped, and a receive error counts as a close.
void Socks5ProxyPeer::WaitForClientClose(int fd, std::size_t index) {
  const auto deadline = std::chrono::steady_clock::now() + kClientCloseWait;
  while (std::chrono::steady_clock::now() < deadline && !Stopping()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    std::uint8_t b[256];
    const ssize_t got = ::recv(fd, b, sizeof b, 0);
    if (got <= 0) {
      Update(index, [](Socks5Handshake& h) { h.clientClosed = true; });
      return;
    }
  }
}

// Returns true only when a successful CONNECT reply went out whole. Each request is recorded
// before it is answered, so a test whose client has the reply finds the request in Handshakes().
bool Socks5ProxyPeer::Handshake(int fd, std::size_t index, std::uint32_t& address, std::uint16_t& port) {
  const Socks5PeerOptions& o = options_;
  std::uint8_t head[2];
  if (!ReadExact(fd, head, 2)) return false;
  std::vector<std::uint8_t> greeting(head, head + 2);
  greeting.resize(2 + head[1]);
  if (!ReadExact(fd, greeting.data() + 2, head[1])) return false;
  Update(index, [&](Socks5Handshake& h) { h.greeting = greeting; });
  if (!Reply(fd, {o.methodVersion, o.method}) || o.methodVersion != 5) return false;
  if (o.method != 0x00 && o.method != 0x02) return false;

  if (o.method == 0x02) {
    std::vector<std::uint8_t> request(2);
    if (!ReadExact(fd, request.data(), 2)) return false;
    const std::size_t ulen = request[1];
    // The name's length is needed to find the password's. For "ab" and "xyz", the buffer grows
    // from 2 to 5 bytes, byte 4 gives 3, and the password is read at offset 5 into a buffer of 8.
    request.resize(2 + ulen + 1);
    if (!ReadExact(fd, request.data() + 2, ulen + 1)) return false;
    const std::size_t plen = request.back();
    request.resize(request.size() + plen);
    if (!ReadExact(fd, request.data() + 3 + ulen, plen)) return false;
    Update(index, [&](Socks5Handshake& h) { h.credentials = request; });
    const std::string user(request.begin() + 2, request.begin() + 2 + static_cast<std::ptrdiff_t>(ulen));
    const std::string password(request.end() - static_cast<std::ptrdiff_t>(plen), request.end());
    const bool accepted = request[0] == 1 && user == o.user && password == o.password;
    std::vector<std::uint8_t> answer = o.authReply;
    if (answer.empty()) answer = {1, static_cast<std::uint8_t>(accepted ? 0 : 1)};
    if (!Reply(fd, answer)) return false;
    // The answer actually sent decides, not the comparison: a scripted 01 00 goes on to CONNECT
    // even with a wrong password.
    if (!(answer.size() >= 2 && answer[0] == 1 && answer[1] == 0)) return false;
  }

  std::vector<std::uint8_t> connect(10);
  if (!ReadExact(fd, connect.data(), connect.size())) return false;
  Update(index, [&](Socks5Handshake& h) { h.connect = connect; });
  // Both values are big-endian on the wire and kept in host order: port bytes 1F 90 become 8080.
  address = (std::uint32_t{connect[4]} << 24) | (std::uint32_t{connect[5]} << 16) | (std::uint32_t{connect[6]} << 8) |
            connect[7];
  port = static_cast<std::uint16_t>((connect[8] << 8) | connect[9]);

  std::vector<std::uint8_t> answer{o.connectVersion, o.connectCode, 0, o.boundType};
  switch (o.boundType) {
    case 1: answer.insert(answer.end(), {127, 0, 0, 1}); break;
    case 3: {
      const std::string name = "proxy.local";
      answer.push_back(static_cast<std::uint8_t>(name.size()));
      answer.insert(answer.end(), name.begin(), name.end());
      break;
    }
    case 4: answer.insert(answer.end(), 16, 0); answer.back() = 1; break;
    default: answer.insert(answer.end(), {1, 2, 3, 4}); break;
  }
  answer.push_back(static_cast<std::uint8_t>(o.boundPort >> 8));
  answer.push_back(static_cast<std::uint8_t>(o.boundPort & 0xFF));
  const bool success = o.connectVersion == 5 && o.connectCode == 0;
  if (success) answer.insert(answer.end(), o.behindConnectReply.begin(), o.behindConnectReply.end());
  return Reply(fd, answer) && success;
}

void Socks5ProxyPeer::Serve(int fd, std::size_t index) {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  if (Handshake(fd, index, address, port)) {
    // The override changes only where bytes go; the record keeps the address the client asked for.
    if (options_.forwardPort != 0) {
      address = INADDR_LOOPBACK;
      port = options_.forwardPort;
    }
    Forward(fd, address, port, index);
  } else {
    WaitForClientClose(fd, index);
  }
  ::close(fd);
}

void Socks5ProxyPeer::Forward(int client, std::uint32_t address, std::uint16_t port, std::size_t index) {
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Address(address, port);
  if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
    if (server >= 0) ::close(server);
    return;
  }
  Update(index, [](Socks5Handshake& h) { h.forwarding = true; });
  for (;;) {
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    const int r = ::poll(fds, 2, kPollMs);
    if (Stopping()) break;
    if (r <= 0) continue;
    bool open = true;
    // Index 1 - i is the opposite side. Hang-up events lead to recv as well, so a close on either
    // side ends both directions, but clientClosed is set only for side 0.
    for (int i = 0; i < 2 && open; ++i) {
      if (!fds[i].revents) continue;
      std::uint8_t buffer[16 * 1024];
      const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      open = got > 0 && WriteAll(fds[1 - i].fd, buffer, static_cast<std::size_t>(got));
      if (got <= 0 && i == 0) Update(index, [](Socks5Handshake& h) { h.clientClosed = true; });
    }
    if (!open) break;
  }
  ::close(server);
}

}  // namespace kavo::peers
