// Runs kavo_lobby_peer as a child process and talks to it through its standard input and output,
// for tests that need the lobby to be a different process from the client (as it is in real use).
// The child inherits the environment, so it shares the test's runtime folder.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/loop/loop.h"

namespace kavo::testpeer {

class LobbyPeerProcess {
 public:
  // Starts the program with the title and waits (at most limitMs) until it reports "ready".
  LobbyPeerProcess(const std::string& executable, const std::string& title, int limitMs = 5000);
  // Closes its input, which ends it; kills it if it does not end soon.
  ~LobbyPeerProcess();
  LobbyPeerProcess(const LobbyPeerProcess&) = delete;
  LobbyPeerProcess& operator=(const LobbyPeerProcess&) = delete;

  bool Ready() const { return ready_; }
  pid_t Pid() const { return pid_; }

  // Sends one command line (see peer_console.h).
  void Command(std::string_view line);
  // The next line it prints. While waiting, pump (when given) runs DoEvents, so the peer can reach
  // windows of this process; virtual time is not moved.
  std::optional<std::string> ReadLine(Loop* pump = nullptr, int limitMs = 5000);
  // Reads until a line equals `line`; false when it did not come within limitMs.
  bool WaitForLine(const std::string& line, Loop* pump = nullptr, int limitMs = 5000);
  // Ends it at once with SIGKILL, as a crash would: its socket file stays behind.
  void Kill();

 private:
  void Reap(int limitMs);

  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string buffered_;
  bool ready_ = false;
};

}  // namespace kavo::testpeer
