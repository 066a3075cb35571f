// Unix-socket plumbing shared by the window (listening side) and the senders: descriptors that close
// themselves, connects and transfers with a time limit, binding that takes over a stale socket file
// but never a live one, and the identity of the process at the other end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kavo::winmsg {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.Release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) Reset(o.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

std::int64_t MonotonicMs();
// The deadline of a wait of ms milliseconds from now. The clock reads whole milliseconds, so the true
// start may lie up to one later than it reads: one more keeps a wait from ending before its limit.
std::int64_t DeadlineAfter(int ms);

// Identity of a file, so that we only ever remove the file we looked at (or made).
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};
std::optional<FileId> FileIdOf(const std::string& path);
// Removes path only if it is still the file `id` names.
void RemoveIfSame(const std::string& path, const FileId& id);

enum class ConnectResult {
  Connected,
  Busy,     // a listener is there but its queue stayed full for the whole limit
  Refused,  // the file exists and nobody listens: a stale socket
  Missing,  // no such file
  Failed,   // anything else (no access, path too long, ...)
};
struct Connection {
  ConnectResult result = ConnectResult::Failed;
  UniqueFd fd;  // non-blocking; valid when Connected
};
Connection ConnectUnix(const std::string& path, int limitMs);

// Non-blocking descriptors, a monotonic deadline. Writes never raise SIGPIPE.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::int64_t deadlineMs);
// Reads until the buffer is full, the other side closes or the deadline passes; returns the count.
std::size_t ReadUpTo(int fd, std::span<std::uint8_t> buffer, std::int64_t deadlineMs);

// A non-blocking listening socket at path. A stale file there is removed first; a live listener is
// left alone (invalid result). *bound receives the identity of the file we made.
UniqueFd ListenUnix(const std::string& path, FileId* bound);

struct PeerIdentity {
  pid_t pid = 0;
  uid_t uid = 0;
};
// The process at the other end (for a connected client socket: the one that listens).
std::optional<PeerIdentity> PeerOf(int fd);

}  // namespace kavo::winmsg
