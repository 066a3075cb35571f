// The built client on a real X display (Xvfb) at a table of four (the local test table's login
// answer and users): a click on Start sends Ready byte for byte, and F1 then has the lobby
// minimised once more after the table's own restore did.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/display_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/support/peer_scripts.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

constexpr int kLimitMs = 20'000;
constexpr const char* kLobby = "云杉棋苑";
constexpr const char* kMinimised = "got send 0x112 0xf020 0x0";
// The Start button's middle in the window: the table lies 8 pixels in and 20 down inside the
// painted frame (the screen is larger than the table), the button at 718, 699 of the table, 55 x 31.
constexpr int kStartX = 8 + 718 + 27, kStartY = 20 + 699 + 15;

using ToolbarOnDisplay = testing::DisplayTest;

// Every line the lobby printed so far (it waits a little for the last ones).
std::vector<std::string> Drain(testpeer::LobbyPeerProcess& lobby) {
  std::vector<std::string> lines;
  while (auto line = lobby.ReadLine(nullptr, 500)) lines.push_back(*line);
  return lines;
}

TEST_F(ToolbarOnDisplay, AClickOnStartSendsReadyAndF1MinimisesTheLobby) {
  auto client = StartAtServer(kLobby, kLimitMs);
  ASSERT_TRUE(client);

  // The login accepted and the four users: the fourth restores the table, which minimises the lobby.
  const std::vector<peers::Record> table = testing::ScriptRecords(KAVO_TRY_TABLE);
  ASSERT_GE(table.size(), 5u);
  for (int i = 0; i < 5; ++i) server.Send(table[static_cast<std::size_t>(i)]);
  ASSERT_TRUE(lobby->WaitForLine(kMinimised, nullptr, kLimitMs)) << client->Stderr();
  // The restore makes the window topmost and back, which the front end may do with a new window.
  std::this_thread::sleep_for(500ms);
  Drain(*lobby);
  const auto window = FocusWindowOf(*client, kLimitMs);
  ASSERT_TRUE(window) << "the table window was not shown\n" << client->Stderr();

  ASSERT_TRUE(OnDisplay("xdotool mousemove --window " + *window + " " + std::to_string(kStartX) + " " +
                                      std::to_string(kStartY)));
  ASSERT_TRUE(OnDisplay("xdotool click 1"));
  const auto records = server.WaitForRecords(2, std::chrono::milliseconds(kLimitMs));
  ASSERT_EQ(records.size(), 2u) << client->Stderr();
  // The user sits at seat 1; the check bytes are those of the last record the server sent.
  peers::Record ready{};
  ready[3] = 16;
  ready[6] = 1;
  ready[15] = 1;
  ready[260] = table[4][260];
  ready[261] = table[4][261];
  EXPECT_EQ(records[1], ready);

  // A second click gives nothing more.
  ASSERT_TRUE(OnDisplay("xdotool click 1"));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(server.Records().size(), 2u);

  EXPECT_TRUE(Drain(*lobby).empty());
  ASSERT_TRUE(OnDisplay("xdotool key F1"));
  EXPECT_TRUE(lobby->WaitForLine(kMinimised, nullptr, kLimitMs)) << client->Stderr();
  EXPECT_TRUE(client->Running()) << client->Stderr();
}

}  // namespace
}  // namespace kavo
