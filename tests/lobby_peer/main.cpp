// kavo_lobby_peer <title>: the lobby stand-in as a program of its own. Prints "ready <title>" once
// its window can be found, one line per message that reaches it, and the answers to the commands
// it reads from standard input (see peer_console.h). Ends on "quit" or when its input closes.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/loop/loop.h"
#include "platform/process/runtime_dir.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/lobby_peer/peer_console.h"

namespace {

void PrintLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kavo_lobby_peer <window title>\n", stderr);
    return 2;
  }
  kavo::PollLoop loop;
  kavo::winmsg::Bus bus(loop);
  kavo::testpeer::LobbyPeer peer(bus, argv[1]);
  if (!peer.window().Listening()) {
    // The usual cause is the window folder: it must be a real folder of this user's, closed to others.
    PrintLine("error cannot listen: the runtime folder " + kavo::RuntimeDirPath() +
              " must be this user's own folder with no access for group or others (mode 0700)");
    return 1;
  }
  peer.OnMessage = [](const kavo::testpeer::PeerMessage& m) { PrintLine(kavo::testpeer::DescribeMessage(m)); };
  kavo::testpeer::PeerConsole console(peer, PrintLine);

  std::string pending;
  loop.WatchFd(STDIN_FILENO, kavo::kFdRead, [&](short) {
    char buf[4096];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      loop.Quit();
      return;
    }
    pending.append(buf, static_cast<std::size_t>(n));
    for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!console.Execute(line)) {
        loop.Quit();
        return;
      }
    }
  });
  PrintLine("ready " + peer.window().Title());
  loop.Run();
  return 0;
}
