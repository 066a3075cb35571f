// The built client as the lobby starts it: offscreen, in a runtime folder of its own, against the
// scripted game server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/support/wave_files.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;

constexpr int kLimitMs = 20'000;

using KavoBinary = testing::BinaryTest;

// The files a running process has mapped: its program and the libraries it has loaded.
std::string MappedFiles(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str();
}

TEST_F(KavoBinary, EmptyCommandLineIsRefused) {
  auto client = StartClient("");
  ASSERT_TRUE(client->Started());
  EXPECT_EQ(client->Wait(kLimitMs), 0);
  EXPECT_NE(client->Stderr().find("本游戏需从游戏大厅中启动！"), std::string::npos) << client->Stderr();
}

TEST_F(KavoBinary, SecondCopyIsRefusedWhileOneRuns) {
  peers::GameServerPeer server;
  auto first = StartClient(DirectLine(server.Port()));
  // Connected: the first copy is past its instance test and holds the lock.
  ASSERT_TRUE(server.WaitForClient(std::chrono::milliseconds(kLimitMs))) << first->Stderr();

  auto second = StartClient(DirectLine(server.Port()));
  EXPECT_EQ(second->Wait(kLimitMs), 0);
  EXPECT_NE(second->Stderr().find("逐星牌已经运行！"), std::string::npos) << second->Stderr();
  EXPECT_EQ(server.ClientsAccepted(), 1);
  EXPECT_TRUE(first->Running());
}

// The fixture gives the client no sound device, so this is also the run without one.
TEST_F(KavoBinary, DirectLineRestoresTheLobbyConnectsAndLogsIn) {
  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, "LOBBY");
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  auto client = StartClient(DirectLine(server.Port(), "LOBBY"));
  EXPECT_TRUE(lobby.WaitForLine("got send 0x112 0xf120 0x0", nullptr, kLimitMs)) << client->Stderr();
  ASSERT_TRUE(server.WaitForClient(std::chrono::milliseconds(kLimitMs))) << client->Stderr();

  // The scheduler's login task sends the login record once the socket stands.
  const auto records = server.WaitForRecords(1, std::chrono::milliseconds(kLimitMs));
  ASSERT_EQ(records.size(), 1u) << client->Stderr();
  EXPECT_EQ(records[0], DirectLineLogin());
  EXPECT_TRUE(client->Running());
  // Without a device no sound is decoded, so the decoder's library (and its codecs) never loads.
  EXPECT_EQ(MappedFiles(client->Pid()).find("libsndfile"), std::string::npos);
}

TEST_F(KavoBinary, TheBackgroundLoopPlaysFromStartUp) {
  const std::vector<float> loop = testing::ReadSamples(std::string(KAVO_SOUND_DIR) + "/music/majiang.wav");
  ASSERT_GT(loop.size(), 22050u);
  const std::string out = UseWaveWriter();
  peers::GameServerPeer server;
  const auto started = std::chrono::steady_clock::now();
  auto client = StartClient(DirectLine(server.Port()));
  // Half a second of the loop, sample for sample, within 3 seconds of the start.
  constexpr std::size_t kWanted = 11025;
  std::size_t matched = 0;
  while (std::chrono::steady_clock::now() - started < 3s) {
    const std::vector<float> heard = testing::ReadSamples(out);
    std::size_t start = 0;
    while (start < heard.size() && heard[start] == 0.0f) ++start;
    matched = 0;
    while (start + matched < heard.size() && matched < loop.size() && heard[start + matched] == loop[matched]) ++matched;
    if (matched >= kWanted) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_GE(matched, kWanted) << client->Stderr();
  EXPECT_NE(MappedFiles(client->Pid()).find("libsndfile"), std::string::npos);
  // The sound does not hold up the start: the login record goes out as before.
  const auto records = server.WaitForRecords(1, std::chrono::milliseconds(kLimitMs));
  ASSERT_EQ(records.size(), 1u) << client->Stderr();
  EXPECT_EQ(records[0], DirectLineLogin());
}

}  // namespace
}  // namespace kavo
