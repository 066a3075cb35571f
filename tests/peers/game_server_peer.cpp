/*
 * Runs a one-client-at-a-time TCP server on loopback, with a thread of its own that does all the
 * socket work once the constructor is done. The test's side never touches the client socket: it
 * queues commands, wakes the thread through an eventfd, and waits on changed_ for the counters and
 * buffers to move. Incoming bytes are kept raw and also cut into fixed-size records. The mutex
 * guards what both sides share, while clientFd_ belongs to the thread alone until the destructor
 * has joined it.
 */
#include "tests/peers/game_server_peer.h"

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
#include <string>
#include <utility>

namespace kavo::peers {

namespace {

constexpr int kWritePollMs = 100;  // how often a blocked write looks whether the peer is stopping
// Bounds the final read at 64 buffers of 16 KiB, 1 MiB in all, so a client that keeps sending
// cannot hold up the drop.
constexpr int kDrainReadsAtDrop = 64;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("game server peer: " + what + ": " + std::strerror(errno));
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Asks the kernel for the port, because binding to port 0 lets it choose a free one.
std::uint16_t BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) < 0) Fail("getsockname");
  return ntohs(a.sin_port);
}

}  // namespace

GameServerPeer::GameServerPeer(GameServerPeerOptions options) : receiveBufferBytes_(options.receiveBufferBytes) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) Fail("socket");
  // Lets a new peer bind a fixed port while connections of an earlier one are still in TIME_WAIT.
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (receiveBufferBytes_ > 0)  // set before listen, so accepted connections start with it
    ::setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes_, sizeof receiveBufferBytes_);
  sockaddr_in a = Loopback(options.port);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
    ::close(listenFd_);
    // A constructor that throws gets no destructor call, so each failing step closes what was
    // opened before it.
    Fail("bind to port " + std::to_string(options.port));
  }
  if (::listen(listenFd_, 8) < 0) {
    ::close(listenFd_);
    Fail("listen");
  }
  port_ = BoundPort(listenFd_);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    ::close(listenFd_);
    Fail("eventfd");
  }
  // Started last, because Run uses both descriptors at once.
  thread_ = std::thread([this] { Run(); });
}

GameServerPeer::~GameServerPeer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // The thread may be asleep in poll without a timeout and would not see stop_ by itself. The
  // descriptors are closed only after the join, since the thread uses them until then. Commands
  // still queued are dropped.
  Wake();
  thread_.join();
  if (clientFd_ >= 0) ::close(clientFd_);
  ::close(listenFd_);
  ::close(wakeFd_);
}

// ---- the test's side ----------------------------------------------------------------------------

bool GameServerPeer::WaitForClient(std::chrono::milliseconds timeout, int nth) {
  std::unique_lock<std::mutex> lock(mutex_);
  // nth counts from 1 over the peer's whole life, so an earlier client satisfies 1 at once;
  // waiting for a reconnect takes 2.
  return changed_.wait_for(lock, timeout, [&] { return accepted_ >= nth; });
}

bool GameServerPeer::WaitForDisconnect(std::chrono::milliseconds timeout, int nth) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return disconnected_ >= nth; });
}

int GameServerPeer::ClientsAccepted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accepted_;
}

bool GameServerPeer::ClientConnected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connected_;
}

std::vector<Record> GameServerPeer::WaitForRecords(std::size_t n, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The result of the wait is not used: after a timeout the caller gets the records there are,
  // possibly fewer than n.
  changed_.wait_for(lock, timeout, [&] { return records_.size() >= n; });
  return records_;
}

std::optional<Record> GameServerPeer::WaitForRecord(std::size_t index, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Also ends once the client has gone, as no more records can come from it, which spares a test
  // the full timeout. Its last records are not missed, because DisconnectClient absorbs them
  // before it clears connected_.
  changed_.wait_for(lock, timeout, [&] { return records_.size() > index || (accepted_ > 0 && !connected_); });
  if (records_.size() > index) return records_[index];
  return std::nullopt;
}

std::vector<Record> GameServerPeer::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

bool GameServerPeer::WaitForBytes(std::size_t n, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return received_.size() >= n; });
}

std::vector<std::uint8_t> GameServerPeer::ReceivedBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// Copies the bytes and returns at once; the thread writes them later, after the commands queued
// before.
void GameServerPeer::Send(std::span<const std::uint8_t> bytes) {
  Command c;
  c.chunks.emplace_back(bytes.begin(), bytes.end());
  Enqueue(std::move(c));
}

void GameServerPeer::SendSplit(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& chunkSizes,
                               std::chrono::milliseconds gap) {
  Command c;
  c.gap = gap;
  std::size_t at = 0;
  for (std::size_t size : chunkSizes) {
    // Cuts the bytes at the given sizes: 10 bytes with {3, 4} go out as 3, 4 and 3, and with {8,
    // 8} as 8 and 2. A size of 0 ends the cutting, and the remainder follows as one chunk.
    const std::size_t n = std::min(size, bytes.size() - at);
    if (n == 0) break;
    c.chunks.emplace_back(bytes.begin() + at, bytes.begin() + at + n);
    at += n;
  }
  if (at < bytes.size()) c.chunks.emplace_back(bytes.begin() + at, bytes.end());
  Enqueue(std::move(c));
}

void GameServerPeer::SendGlued(std::span<const Record> records) {
  Command c;
  c.chunks.emplace_back();
  // Joins all records in one chunk, so they are handed to send together instead of one by one.
  for (const Record& r : records) c.chunks.back().insert(c.chunks.back().end(), r.begin(), r.end());
  Enqueue(std::move(c));
}

void GameServerPeer::DropClient() {
  Command c;
  // The drop goes through the same queue, so sends queued earlier are carried out before the
  // connection closes.
  c.drop = true;
  Enqueue(std::move(c));
}

bool GameServerPeer::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Idle means each command has been carried out or given up, not that the client has read the
  // bytes. A send waiting for a client keeps this from becoming true.
  return changed_.wait_for(lock, timeout, [&] { return done_ == queued_; });
}

void GameServerPeer::PauseReading(bool paused) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only reading stops; accepting and sending go on. Unread bytes pile up in the kernel's
    // buffers until the client's own writes block. A client that leaves in the meantime is not
    // noticed by reading until the pause ends.
    paused_ = paused;
  }
  Wake();
}

void GameServerPeer::Enqueue(Command command) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The push and the count share one lock, so WaitIdle cannot see a command that is not counted
    // yet.
    commands_.push_back(std::move(command));
    ++queued_;
  }
  Wake();
}

void GameServerPeer::Wake() {
  const std::uint64_t one = 1;
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// ---- the peer's thread --------------------------------------------------------------------------

bool GameServerPeer::Stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stop_;
}

void GameServerPeer::Run() {
  for (;;) {
    bool paused;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      paused = paused_;
    }
    // Commands go before polling, and the loop returns here until none can run. That way a wake-up
    // that covered several commands loses none of them.
    if (RunNextCommand()) continue;

    // poll ignores a descriptor of -1, which is how a paused client is left out. While a client is
    // connected the listening socket is not watched, so a second one waits in the backlog.
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, POLLIN, 0}};
    if (clientFd_ < 0)
      fds[1].fd = listenFd_;
    else if (!paused)
      fds[1].fd = clientFd_;
    if (::poll(fds, 2, -1) < 0) continue;  // EINTR
    if (fds[0].revents) {
      // Reading sets the eventfd back to zero; without it poll would return at once forever.
      std::uint64_t count;
      while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
      }
    }
    if (fds[1].revents) {
      if (clientFd_ < 0)
        Accept();
      else
        ReadClient();
    }
  }
}

bool GameServerPeer::RunNextCommand() {
  Command command;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (commands_.empty()) return false;
    if (!commands_.front().drop && clientFd_ < 0) return false;  // a send waits for a client
    // Taken out under the lock but run without it, so the test's side can go on reading records
    // during a slow write.
    command = std::move(commands_.front());
    commands_.pop_front();
  }
  if (command.drop) {
    DisconnectClient();
  } else {
    for (std::size_t i = 0; i < command.chunks.size() && clientFd_ >= 0; ++i) {
      // The gap lies between chunks, not before the first one.
      if (i > 0 && command.gap.count() > 0) std::this_thread::sleep_for(command.gap);
      if (!WriteAll(command.chunks[i])) break;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted even when the client left halfway; otherwise WaitIdle would run into its timeout.
  ++done_;
  changed_.notify_all();
  return true;
}

void GameServerPeer::Accept() {
  const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  clientFd_ = fd;
  std::lock_guard<std::mutex> lock(mutex_);
  ++accepted_;
  connected_ = true;
  // A new client starts on a record boundary, while records_ and received_ carry on across
  // clients.
  partial_.clear();
  changed_.notify_all();
}

void GameServerPeer::ReadClient() {
  std::uint8_t buffer[16 * 1024];
  const ssize_t n = ::recv(clientFd_, buffer, sizeof buffer, 0);
  // The socket does not block, so having nothing to read is no error. An end of stream or any
  // other failure counts as the client leaving.
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (n <= 0) {
    DisconnectClient();
    return;
  }
  Absorb(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
}

void GameServerPeer::Absorb(std::span<const std::uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  received_.insert(received_.end(), bytes.begin(), bytes.end());
  partial_.insert(partial_.end(), bytes.begin(), bytes.end());
  std::size_t at = 0;
  // Moves every whole record out and keeps the rest for the next read: two and a half records in
  // partial_ give two entries in records_ and leave the half behind.
  for (; partial_.size() - at >= kRecordSize; at += kRecordSize) {
    Record r;
    std::copy_n(partial_.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, r.begin());
    records_.push_back(r);
  }
  partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(at));
  changed_.notify_all();
}

bool GameServerPeer::WriteAll(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error here rather than a SIGPIPE
    // that would end the process.
    const ssize_t n = ::send(clientFd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n >= 0) {
      at += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      DisconnectClient();
      return false;
    }
    // Reached only when the socket's buffer is full. This poll does not watch the wake descriptor,
    // so its timeout is what brings the loop back to see stop_.
    if (Stopping()) return false;
    pollfd p{clientFd_, POLLOUT, 0};
    ::poll(&p, 1, kWritePollMs);
  }
  return true;
}

void GameServerPeer::DisconnectClient() {
  // A drop without a client changes nothing and does not count as a disconnect.
  if (clientFd_ < 0) return;
  // Whatever the client sent before the drop is still recorded, and reading it first lets the
  // close be a clean end of stream rather than a reset.
  for (int i = 0; i < kDrainReadsAtDrop; ++i) {
    std::uint8_t buffer[16 * 1024];
    const ssize_t n = ::recv(clientFd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    Absorb(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
  }
  ::close(clientFd_);
  clientFd_ = -1;
  std::lock_guard<std::mutex> lock(mutex_);
  ++disconnected_;
  connected_ = false;
  partial_.clear();
  changed_.notify_all();
}

// Binds to a port the kernel picks and closes it without ever listening, so connecting to it is
// refused as long as nothing else takes that port.
std::uint16_t ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  sockaddr_in a = Loopback(0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
    ::close(fd);
    Fail("bind");
  }
  const std::uint16_t port = BoundPort(fd);
  ::close(fd);
  return port;
}

}  // namespace kavo::peers
