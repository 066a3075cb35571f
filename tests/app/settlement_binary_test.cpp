// A whole hand to its end with the built program, run from a program folder of the test's own: the
// scripted game server plays tests/peers/scripts/settle_hand.txt to it, and 15 to 18 seconds after
// the fourth Settlement record (when the board has been kept beside the program) its Ready comes,
// byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/support/peer_scripts.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kLobby = "云杉棋苑";

using SettlementBinary = testing::BinaryTest;

TEST_F(SettlementBinary, TheReadyClockSendsReadyAfterTheBoardIsKeptBesideTheProgram) {
  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  testing::ScriptRun script(server, testing::ReadScript(KAVO_SETTLE_HAND));
  const std::string program = ProgramInOwnFolder(KAVO_SOUND_DIR);
  auto client = StartClient(DirectLine(server.Port(), kLobby), program);

  // The board is kept in the file of past hands when the fourth record has come.
  const std::string pastHands = std::filesystem::path(program).parent_path() / "info.yq";
  const auto started = Clock::now();
  while (!std::filesystem::exists(pastHands) && Clock::now() - started < 30s) std::this_thread::sleep_for(20ms);
  const auto settled = Clock::now();
  ASSERT_TRUE(std::filesystem::exists(pastHands)) << client->Stderr();
  std::size_t seen = server.Records().size();
  for (const peers::Record& r : server.Records()) EXPECT_NE(r[3], 16) << "a Ready before the clock ran out";

  const auto records = server.WaitForRecords(seen + 1, 20s);
  const auto readied = Clock::now();
  ASSERT_EQ(records.size(), seen + 1) << client->Stderr();
  EXPECT_EQ(records.back(), testing::ReadyAfter(KAVO_SETTLE_HAND, 1));  // the user sits at seat 1
  EXPECT_GE(readied - settled, 15s);
  EXPECT_LE(readied - settled, 18s);
  std::ifstream file(pastHands);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("juNum:1"), std::string::npos) << text.str();
  EXPECT_TRUE(client->Running()) << client->Stderr();
}

}  // namespace
}  // namespace kavo
