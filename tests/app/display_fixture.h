// The built client on a real X display: a virtual X server of the test's own, the client started
// on it as the lobby starts it, and xdotool to press its keys and click its buttons.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/support/xvfb.h"

namespace kavo::testing {

// The X server is the test's own; without one the test is skipped.
class DisplayTest : public BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    xvfb_ = std::make_unique<Xvfb>();
    if (xvfb_->Display().empty()) GTEST_SKIP() << xvfb_->Why();
    ASSERT_FALSE(Xvfb::Find("xdotool").empty()) << "xdotool is missing: scripts/setup installs it";
  }

  // The lobby stand-in (a process of its own, as in real use) under the title, and the client on
  // the display at the game server, its login received; null (the test failed) otherwise.
  std::unique_ptr<ChildProcess> StartAtServer(const std::string& lobbyTitle, int limitMs) {
    lobby = std::make_unique<testpeer::LobbyPeerProcess>(KAVO_LOBBY_PEER, lobbyTitle);
    EXPECT_TRUE(lobby->Ready());
    if (!lobby->Ready()) return nullptr;
    auto client = StartClientOn(DirectLine(server.Port(), lobbyTitle));
    const bool login = server.WaitForRecords(1, std::chrono::milliseconds(limitMs)).size() == 1;
    EXPECT_TRUE(login) << client->Stderr();
    return login ? std::move(client) : nullptr;
  }

  std::unique_ptr<ChildProcess> StartClientOn(const std::string& line) {
    return std::make_unique<ChildProcess>(KAVO_BINARY, std::vector<std::string>{line},
                                          std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "xcb"},
                                                                             {"KAVO_RUNTIME_DIR", runtime_},
                                                                             {"XDG_RUNTIME_DIR", dir_},
                                                                             {"DISPLAY", xvfb_->Display()},
                                                                             {"WAYLAND_DISPLAY", ""}});
  }

  // Runs a shell command on the display; its standard output, or nothing when it failed.
  std::optional<std::string> OnDisplay(const std::string& command) const {
    const std::string line = "DISPLAY=" + xvfb_->Display() + " " + command + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    if (::pclose(pipe) != 0) return std::nullopt;
    return out;
  }

  // Gives the client's table window the keyboard: the front end may replace a window while it
  // comes up, so the search is repeated until the one found takes the focus. Its window id, or
  // nothing when no window of the client came up within limitMs.
  std::optional<std::string> FocusWindowOf(const ChildProcess& client, int limitMs) const {
    for (int waited = 0; waited < limitMs; waited += 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const auto found = OnDisplay("xdotool search --onlyvisible --pid " + std::to_string(client.Pid()));
      if (!found || found->empty()) continue;
      const std::string id = found->substr(0, found->find('\n'));
      if (OnDisplay("xdotool windowfocus --sync " + id)) return id;
    }
    return std::nullopt;
  }

  void TearDown() override {
    lobby.reset();
    xvfb_.reset();
    BinaryTest::TearDown();
  }

  peers::GameServerPeer server;
  std::unique_ptr<testpeer::LobbyPeerProcess> lobby;

 private:
  std::unique_ptr<Xvfb> xvfb_;
};

}  // namespace kavo::testing
