// Every test gets a runtime folder of its own (so tests may run side by side) and finds the
// environment as it was when it ends.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/winmsg/record.h"
#include "platform/winmsg/socket_name.h"
#include "platform/winmsg/window.h"

namespace kavo::winmsg {

class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) {
    for (auto& n : names) {
      const char* v = ::getenv(n.c_str());
      saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  ~EnvGuard() {
    for (auto& [n, v] : saved_) {
      if (v)
        ::setenv(n.c_str(), v->c_str(), 1);
      else
        ::unsetenv(n.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class WinmsgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kavo-wm-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ::setenv("KAVO_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::string PathOf(const std::string& title) const { return SocketPathFor(dir_, title); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

  EnvGuard env_{{"KAVO_RUNTIME_DIR", "XDG_RUNTIME_DIR"}};
  std::string dir_;
};

// A plain client socket, for talking to a window byte by byte. -1 when the connect failed.
inline int RawConnect(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A listening socket bound at path, and nothing behind it.
inline int RawListen(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline std::vector<std::uint8_t> Le(std::uint64_t v, int bytes) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}

// The 24 bytes of a record, written out field by field as the contract describes them.
inline std::vector<std::uint8_t> RecordBytes(std::uint32_t kind, std::uint32_t msg, std::uint64_t w, std::uint64_t l) {
  std::vector<std::uint8_t> out = Le(kind, 4);
  for (auto part : {Le(msg, 4), Le(w, 8), Le(l, 8)}) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// What a window procedure was called with.
struct Seen {
  Delivery how;
  std::uint32_t msg;
  std::uint64_t wParam;
  std::uint64_t lParam;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// A procedure that records every message and answers `result`.
inline WndProcFn Recorder(std::vector<Seen>& into, std::int64_t result = 0) {
  return [&into, result](Window& w, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
    into.push_back({w.CurrentDelivery(), msg, wParam, lParam});
    return result;
  };
}

// Pumps loop until cond holds, at most limitMs of real time.
inline bool PumpUntilReal(Loop& loop, const std::function<bool()>& cond, int limitMs = 3000) {
  for (int waited = 0; waited < limitMs; waited += 2) {
    loop.DoEvents();
    if (cond()) return true;
    ::usleep(2000);
  }
  return cond();
}

// Whether the other end of fd has closed (what is left unread counts as open).
inline bool ClosedByPeer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char c;
  ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

}  // namespace kavo::winmsg
