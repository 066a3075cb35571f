// The built client on a real X display (Xvfb): with its table window restored by the lobby, a line
// typed on the keyboard (xdotool) and Enter reach the game server byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "tests/app/display_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

constexpr int kLimitMs = 20'000;
constexpr const char* kLobby = "云杉棋苑";

using ChatOnDisplay = testing::DisplayTest;

TEST_F(ChatOnDisplay, ALineTypedInTheChatBoxReachesTheServer) {
  auto client = StartAtServer(kLobby, kLimitMs);
  ASSERT_TRUE(client);

  // The lobby restores the table window, as it does when the player comes back to it.
  lobby->Command("post 逐星牌 0x112 0xf120 0");
  ASSERT_TRUE(FocusWindowOf(*client, kLimitMs)) << "the table window was not shown\n" << client->Stderr();
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(OnDisplay("xdotool type --delay 30 'hello 1'"));
  ASSERT_TRUE(OnDisplay("xdotool key Return"));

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
