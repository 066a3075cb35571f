#include "platform/winmsg/socket_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/loop/loop.h"

namespace kavo::winmsg {
namespace {

bool AddressFor(const std::string& path, sockaddr_un& addr) {
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

UniqueFd NewStreamSocket() {
  return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

int RemainingMs(std::int64_t deadlineMs) {
  return static_cast<int>(std::clamp<std::int64_t>(deadlineMs - MonotonicMs(), 0, 1'000'000));
}

// Waits for `events` on fd until the deadline; false when the time ran out or the wait failed.
bool WaitFor(int fd, short events, std::int64_t deadlineMs) {
  for (;;) {
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, RemainingMs(deadlineMs));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

void SleepMs(int ms) {
  timespec ts{ms / 1000, (ms % 1000) * 1'000'000L};
  while (::nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

}  // namespace

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

std::int64_t MonotonicMs() { return RealMonotonicMs(); }

std::int64_t DeadlineAfter(int ms) { return MonotonicMs() + std::max(0, ms) + 1; }

std::optional<FileId> FileIdOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

void RemoveIfSame(const std::string& path, const FileId& id) {
  auto now = FileIdOf(path);
  if (now && *now == id) ::unlink(path.c_str());
}

Connection ConnectUnix(const std::string& path, int limitMs) {
  Connection c;
  sockaddr_un addr{};
  if (!AddressFor(path, addr)) return c;
  const std::int64_t deadline = DeadlineAfter(limitMs);
  for (;;) {
    UniqueFd fd = NewStreamSocket();
    if (!fd.Valid()) return c;
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      c.result = ConnectResult::Connected;
      c.fd = std::move(fd);
      return c;
    }
    switch (errno) {
      case ECONNREFUSED: c.result = ConnectResult::Refused; return c;
      case ENOENT: c.result = ConnectResult::Missing; return c;
      case EAGAIN:
        // A non-blocking Unix connect does not complete later: the listener's queue is full, so
        // try again until the limit.
        if (MonotonicMs() >= deadline) {
          c.result = ConnectResult::Busy;
          return c;
        }
        SleepMs(5);
        continue;
      case EINTR: continue;
      default: c.result = ConnectResult::Failed; return c;
    }
  }
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::int64_t deadlineMs) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadlineMs)) return false;
      continue;
    }
    return false;
  }
  return true;
}

std::size_t ReadUpTo(int fd, std::span<std::uint8_t> buffer, std::int64_t deadlineMs) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::recv(fd, buffer.data() + done, buffer.size() - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFor(fd, POLLIN, deadlineMs)) break;
      continue;
    }
    break;
  }
  return done;
}

UniqueFd ListenUnix(const std::string& path, FileId* bound) {
  sockaddr_un addr{};
  if (!AddressFor(path, addr)) return {};
  UniqueFd fd = NewStreamSocket();
  if (!fd.Valid()) return {};
  auto bindIt = [&] { return ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0; };
  if (!bindIt()) {
    if (errno != EADDRINUSE) return {};
    // Someone's file is in the way: take it over only when nobody answers on it.
    auto before = FileIdOf(path);
    Connection probe = ConnectUnix(path, 0);
    if (probe.result != ConnectResult::Refused || !before) return {};
    RemoveIfSame(path, *before);
    if (!bindIt()) return {};
  }
  auto id = FileIdOf(path);
  if (!id || ::listen(fd.Get(), SOMAXCONN) != 0) {
    if (id) RemoveIfSame(path, *id);
    return {};
  }
  if (bound) *bound = *id;
  return fd;
}

std::optional<PeerIdentity> PeerOf(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return std::nullopt;
  return PeerIdentity{cred.pid, cred.uid};
}

}  // namespace kavo::winmsg
