#include "platform/net/tcp_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace kavo {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Sent bytes leave the front of the queue only once this many have gone, so that a trickle of
// small records does not move the whole queue each time.
constexpr std::size_t kCompactAfter = 64 * 1024;
// Unread bytes at close make the kernel reset the connection and drop what it has not sent yet, so
// Close reads them away first; this bounds the effort for a peer that keeps sending.
constexpr int kDrainReadsAtClose = 16;

struct ErrorInfo {
  int number;
  std::string description;
};

ErrorInfo FromErrno(int err) {
  switch (err) {
    case ECONNREFUSED:
      return {kSocketErrConnectionRefused, "Connection refused"};
    case ETIMEDOUT:
      return {kSocketErrTimedOut, "Connection timed out"};
    case ENETUNREACH:
    case ENETDOWN:
      return {kSocketErrNetworkUnreachable, "Network is unreachable"};
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return {kSocketErrHostUnreachable, "Host is unreachable"};
    case ECONNRESET:
    case EPIPE:
      return {kSocketErrConnectionReset, "Connection reset by the remote side"};
    case EADDRNOTAVAIL:
      return {kSocketErrAddressNotAvailable, "Address not available"};
    case ENOBUFS:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
      return {kSocketErrNoBufferSpace, "No buffer space available"};
    default:
      return {kSocketErrConnectionAborted,
              "Connection aborted: " + std::error_code(err, std::generic_category()).message()};
  }
}

ErrorInfo FromLookupError(int eaiError) {
  if (eaiError == EAI_AGAIN) return {kSocketErrHostNotFoundTryAgain, "Host not found, try again"};
  return {kSocketErrHostNotFound, "Host not found"};
}

}  // namespace

TcpSocket::TcpSocket(Loop& loop) : loop_(loop), readBuffer_(kReadChunk) {}

TcpSocket::~TcpSocket() { Release(); }

void TcpSocket::StartConnect() {
  Release();
  lastConnectErrno_ = ECONNREFUSED;
  const int port = RemotePort();
  if (port < 1 || port > 65535) {
    SetState(kSocketConnecting);
    FailLater(kSocketErrAddressNotAvailable, "Address not available");
    return;
  }
  if (auto numeric = net::NumericAddresses(RemoteHost(), port)) {
    candidates_ = std::move(*numeric);
    SetState(kSocketConnecting);
    ConnectNextCandidate();
    return;
  }
  SetState(kSocketResolvingHost);
  lookup_ = net::HostLookup::Start(RemoteHost(), port);
  if (!lookup_) {
    FailLater(kSocketErrNoBufferSpace, "No buffer space available");
    return;
  }
  lookupWatch_ = loop_.WatchFd(lookup_->ReadyFd(), kFdRead, [this](short) { OnLookupReady(); });
}

void TcpSocket::OnLookupReady() {
  net::HostLookup::Answer answer = lookup_->Take();
  loop_.UnwatchFd(lookupWatch_);
  lookupWatch_ = 0;
  lookup_.reset();
  if (answer.error != 0) {
    ErrorInfo e = FromLookupError(answer.error);
    RaiseError(e.number, std::move(e.description));
    return;
  }
  // The control's State 5 (host resolved) lasts only until the next line; no event can see it.
  candidates_ = std::move(answer.addresses);
  SetState(kSocketConnecting);
  ConnectNextCandidate();
}

void TcpSocket::ConnectNextCandidate() {
  // A name such as "localhost" may give an IPv6 address first where only IPv4 listens: a refusal
  // moves on to the next address, and only the last one's failure is reported.
  while (nextCandidate_ < candidates_.size()) {
    const net::SocketAddress& address = candidates_[nextCandidate_++];
    int fd = ::socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
      lastConnectErrno_ = errno;
      continue;
    }
    // Records go out whole; holding one back until the last is acknowledged only adds delay.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length);
    // EINTR leaves a non-blocking connect going on, as EINPROGRESS does.
    if (rc == 0 || errno == EINPROGRESS || errno == EINTR) {
      fd_ = fd;
      // Writable means the connect has ended, either way; FinishConnect asks which.
      watch_ = loop_.WatchFd(fd_, kFdWrite, [this](short revents) { OnSocketReady(revents); });
      return;
    }
    lastConnectErrno_ = errno;
    ::close(fd);
  }
  ErrorInfo e = FromErrno(lastConnectErrno_);
  FailLater(e.number, std::move(e.description));
}

void TcpSocket::FinishConnect() {
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
  if (err == 0) {
    loop_.SetFdEvents(watch_, kFdRead);
    RaiseConnect();
    return;
  }
  lastConnectErrno_ = err;
  CloseDescriptor();
  ConnectNextCandidate();
}

void TcpSocket::OnSocketReady(short revents) {
  if (State() == kSocketConnecting) {
    FinishConnect();
    return;
  }
  if (State() != kSocketConnected) return;
  const Epoch epoch = CurrentEpoch();
  // Reading comes first: bytes the peer sent before a reset are still handed on.
  if (revents & (kFdRead | kFdHangUp | kFdError)) {
    ReadOnce();
    if (!epoch.Current() || State() != kSocketConnected) return;
  }
  if (revents & kFdWrite) {
    if (const int err = Flush()) {
      CloseDescriptor();
      ErrorInfo e = FromErrno(err);
      RaiseError(e.number, std::move(e.description));
    }
  }
}

void TcpSocket::ReadOnce() {
  ssize_t n;
  do {
    n = ::recv(fd_, readBuffer_.data(), readBuffer_.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    // Copied into the socket before the handler runs, so a handler that pumps the loop (and reads
    // again into readBuffer_) loses nothing.
    RaiseDataArrival(std::span<const std::uint8_t>(readBuffer_.data(), static_cast<std::size_t>(n)));
    return;
  }
  if (n == 0) {
    // The peer may only have closed its sending side: what is queued is still handed to the kernel.
    Flush();
    CloseDescriptor();
    RaiseClose();
    return;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) return;
  const int err = errno;
  CloseDescriptor();
  ErrorInfo e = FromErrno(err);
  RaiseError(e.number, std::move(e.description));
}

void TcpSocket::Transmit(std::span<const std::uint8_t> bytes) {
  const bool writeWatched = !outgoing_.empty();
  outgoing_.insert(outgoing_.end(), bytes.begin(), bytes.end());
  if (writeWatched) return;  // these bytes follow the queued ones on the next writable turn
  // Usually the kernel takes everything at once and no write watch is needed. A failure is left to
  // the loop's next turn, which reports it as the Error event instead of inside SendData.
  if (Flush() != 0) WatchWrites(true);
}

int TcpSocket::Flush() {
  while (outgoingSent_ < outgoing_.size()) {
    const ssize_t n = ::send(fd_, outgoing_.data() + outgoingSent_, outgoing_.size() - outgoingSent_, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return errno;
    }
    outgoingSent_ += static_cast<std::size_t>(n);
  }
  if (outgoingSent_ == outgoing_.size()) {
    outgoing_.clear();
    outgoingSent_ = 0;
  } else if (outgoingSent_ >= kCompactAfter) {
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(outgoingSent_));
    outgoingSent_ = 0;
  }
  WatchWrites(!outgoing_.empty());
  return 0;
}

void TcpSocket::WatchWrites(bool on) {
  if (watch_) loop_.SetFdEvents(watch_, static_cast<short>(kFdRead | (on ? kFdWrite : 0)));
}

void TcpSocket::CloseDescriptor() {
  if (watch_) loop_.UnwatchFd(watch_);
  watch_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TcpSocket::FailLater(int number, std::string description) {
  const Epoch epoch = CurrentEpoch();
  loop_.Post([this, epoch, number, description = std::move(description)] {
    if (epoch.Current()) RaiseError(number, description);
  });
}

void TcpSocket::Release() {
  if (lookup_) {
    // The worker goes on to its end on its own; its answer lands in a lookup nobody watches.
    loop_.UnwatchFd(lookupWatch_);
    lookupWatch_ = 0;
    lookup_.reset();
  }
  if (fd_ >= 0 && State() == kSocketConnected) {
    Flush();
    for (int i = 0; i < kDrainReadsAtClose; ++i) {
      const ssize_t n = ::recv(fd_, readBuffer_.data(), readBuffer_.size(), 0);
      if (n > 0 || (n < 0 && errno == EINTR)) continue;
      break;
    }
  }
  CloseDescriptor();
  outgoing_.clear();
  outgoingSent_ = 0;
  candidates_.clear();
  nextCandidate_ = 0;
}

}  // namespace kavo
