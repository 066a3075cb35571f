// The built client on a real X display (Xvfb): with its table window restored by the lobby, a line
// typed on the keyboard (xdotool) and Enter reach the game server byte for byte.
#include <gtest/gtest.h>
#include <stdio.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

constexpr int kLimitMs = 20'000;
constexpr const char* kLobby = "云杉棋苑";

std::optional<std::string> InPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string file = dir + "/" + program;
    if (::access(file.c_str(), X_OK) == 0) return file;
  }
  return std::nullopt;
}

// Runs a shell command on the display; its standard output, or nothing when it failed.
std::optional<std::string> OnDisplay(int display, const std::string& command) {
  const std::string line = "DISPLAY=:" + std::to_string(display) + " " + command + " 2>/dev/null";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

class ChatOnDisplay : public testing::BinaryTest {
 protected:
  // A virtual X server of its own on a free display number; false (with why) when none starts.
  bool StartXvfb(std::string& why) {
    const auto xvfb = InPath("Xvfb");
    if (!xvfb) {
      why = "Xvfb is not installed";
      return false;
    }
    for (int n = 140 + ::getpid() % 200; n < 400; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      auto server = std::make_unique<testing::ChildProcess>(
          *xvfb, std::vector<std::string>{":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
          std::map<std::string, std::string>{});
      for (int waited = 0; waited < 5000 && server->Running() && !std::filesystem::exists(socket); waited += 20)
        std::this_thread::sleep_for(20ms);
      if (server->Running() && std::filesystem::exists(socket)) {
        xvfb_ = std::move(server);
        display_ = n;
        return true;
      }
      why = "Xvfb did not start: " + server->Stderr();
    }
    if (why.empty()) why = "no free display number";
    return false;
  }

  std::unique_ptr<testing::ChildProcess> StartClientOn(const std::string& line) {
    return std::make_unique<testing::ChildProcess>(KAVO_BINARY, std::vector<std::string>{line},
                                                   std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "xcb"},
                                                                                      {"KAVO_RUNTIME_DIR", runtime_},
                                                                                      {"XDG_RUNTIME_DIR", dir_},
                                                                                      {"DISPLAY", ":" + std::to_string(display_)},
                                                                                      {"WAYLAND_DISPLAY", ""}});
  }

  void TearDown() override {
    // Asked to end, the server takes its socket and lock files with it.
    if (xvfb_ && xvfb_->Running()) {
      ::kill(xvfb_->Pid(), SIGTERM);
      xvfb_->Wait(5000);
    }
    BinaryTest::TearDown();
  }

  std::unique_ptr<testing::ChildProcess> xvfb_;
  int display_ = 0;
};

TEST_F(ChatOnDisplay, ALineTypedInTheChatBoxReachesTheServer) {
  std::string why;
  if (!StartXvfb(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(InPath("xdotool")) << "xdotool is missing: scripts/setup installs it";

  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  auto client = StartClientOn(DirectLine(server.Port(), kLobby));
  ASSERT_EQ(server.WaitForRecords(1, std::chrono::milliseconds(kLimitMs)).size(), 1u) << client->Stderr();

  // The lobby restores the table window, as it does when the player comes back to it.
  lobby.Command("post 逐星牌 0x112 0xf120 0");
  // The window takes the keyboard: the front end may replace a window while it comes up, so the
  // search is repeated until the one found takes the focus.
  bool focused = false;
  for (int waited = 0; waited < kLimitMs && !focused; waited += 200) {
    std::this_thread::sleep_for(200ms);
    const auto found = OnDisplay(display_, "xdotool search --onlyvisible --pid " + std::to_string(client->Pid()));
    if (!found || found->empty()) continue;
    const std::string id = found->substr(0, found->find('\n'));
    focused = OnDisplay(display_, "xdotool windowfocus --sync " + id).has_value();
  }
  ASSERT_TRUE(focused) << "the table window was not shown\n" << client->Stderr();
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(OnDisplay(display_, "xdotool type --delay 30 'hello 1'"));
  ASSERT_TRUE(OnDisplay(display_, "xdotool key Return"));

  const auto records = server.WaitForRecords(2, std::chrono::milliseconds(kLimitMs));
  ASSERT_EQ(records.size(), 2u) << client->Stderr();
  // No seat and no nickname are known yet: the line is "说道： " and the text.
  peers::Record chat{};
  chat[3] = 19;
  const std::string line = "\xCB\xB5\xB5\xC0\xA3\xBA hello 1";  // 说道： in GBK
  std::copy(line.begin(), line.end(), chat.begin() + 16);
  EXPECT_EQ(records[1], chat);
  EXPECT_TRUE(client->Running()) << client->Stderr();
}

}  // namespace
}  // namespace kavo
