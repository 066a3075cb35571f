// The built program with props on (field 14 = 1) against the scripted game server, its own plug-in
// library beside it in a program folder of the test's own: the plug-in starts with the account
// after the user's seating message, a record it hands over reaches the game server byte for byte,
// and closing the table window tells it the program is ending.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/peers/hex.h"
#include "tests/support/peer_scripts.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kLobby = "云杉棋苑";

class PropsBinary : public testing::BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    log_ = dir_ + "/gadrel.log";
    setenv("KAVO_REGISTRY_DIR", (dir_ + "/registry").c_str(), 1);
    setenv("KAVO_GADREL_LOG", log_.c_str(), 1);
    setenv("KAVO_GADREL_SCRIPT", (dir_ + "/gadrel.txt").c_str(), 1);
  }
  void TearDown() override {
    script_.reset();
    lobby_.reset();
    for (const char* name : {"KAVO_REGISTRY_DIR", "KAVO_GADREL_LOG", "KAVO_GADREL_SCRIPT"}) unsetenv(name);
    BinaryTest::TearDown();
  }
  // The lobby, the scripted seating, and the program in a folder of its own with the plug-in
  // library beside it, props on (field 14 = 1), with this script for the plug-in.
  std::unique_ptr<testing::ChildProcess> Start(const std::string& pluginScript) {
    std::ofstream(dir_ + "/gadrel.txt") << pluginScript;
    lobby_ = std::make_unique<testpeer::LobbyPeerProcess>(KAVO_LOBBY_PEER, kLobby);
    EXPECT_TRUE(lobby_->Ready());
    script_ = std::make_unique<testing::ScriptRun>(server_, testing::ReadScript(KAVO_PROPS_SEATING));
    const std::string program = ProgramInOwnFolder(KAVO_SOUND_DIR);
    const std::filesystem::path tools = std::filesystem::path(program).parent_path() / "plugin/tools";
    std::filesystem::create_directories(tools);
    std::filesystem::copy_file(KAVO_GADREL_LIBRARY, tools / "Gadrel.dll");
    return StartClient("try1$key$127.0.0.1$" + std::to_string(server_.Port()) + "$Room$0$$0$$$0$" + kLobby + "$$1$0$",
                       program);
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool WaitForLog(const std::string& start, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      for (const std::string& line : Log())
        if (line.starts_with(start)) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  std::string log_;
  peers::GameServerPeer server_;
  std::unique_ptr<testpeer::LobbyPeerProcess> lobby_;
  std::unique_ptr<testing::ScriptRun> script_;
};

TEST_F(PropsBinary, ThePlugInStartsWithTheAccountHandsARecordToTheServerAndHearsTheEnd) {
  // The plug-in's record: code 45 with a text and its own check bytes.
  peers::Record handed{};
  handed[3] = 45;
  for (std::size_t i = 0; i < 5; ++i) handed[16 + i] = static_cast<std::uint8_t>("props"[i]);
  handed[260] = 0xEE;
  handed[261] = 0xDD;
  auto client = Start("output record " + peers::ToHex(handed) + "\n");

  ASSERT_TRUE(WaitForLog("SetUserinfo(", 20s)) << client->Stderr();
  const std::vector<std::string> started = Log();
  ASSERT_GE(started.size(), 3u);
  EXPECT_TRUE(started[0].starts_with("Initdll(\"try1\", ***, \"DLL\", ")) << started[0];
  EXPECT_TRUE(started[0].ends_with(", \"tessaplay\", Object, Missing, Missing, Missing, Missing, Missing, Missing, Missing, 1, 0)") ||
              started[0].ends_with(", \"tessaplay\", Object, Missing, Missing, Missing, Missing, Missing, Missing, Missing, 2, 0)"))
      << started[0];
  EXPECT_TRUE(started[1].starts_with("GetBaoInfo(")) << started[1];
  EXPECT_TRUE(started[2].starts_with("SetUserinfo(")) << started[2];
  EXPECT_NE(started[2].find("\"try1\""), std::string::npos) << started[2];
  for (const std::string& line : started) EXPECT_EQ(line.find("\"key\""), std::string::npos) << line;

  // The record, exactly as the plug-in made it.
  const auto until = Clock::now() + 10s;
  bool reached = false;
  while (!reached && Clock::now() < until) {
    for (const peers::Record& r : server_.Records()) reached = reached || r == handed;
    if (!reached) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(reached) << client->Stderr();

  // Closing the table window: the plug-in hears the program end.
  lobby_->Command("post 逐星牌 0x10 0 0");
  ASSERT_TRUE(WaitForLog("InitExit(", 10s)) << client->Stderr();
  EXPECT_EQ(Log().back(), "InitExit(1)");
  const auto gone = Clock::now() + 10s;
  while (client->Running() && Clock::now() < gone) std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(client->Running());
}

// A plug-in method that raises while the scheduler polls it ends the program with the error's number
// on standard error and a failing exit, not an abort.
TEST_F(PropsBinary, APlugInFailingDuringThePollEndsTheProgramWithTheErrorsNumber) {
  auto client = Start("fail CheckSendBuff 1234\n");
  const std::optional<int> code = client->Wait(20'000);
  ASSERT_TRUE(code) << client->Stderr();
  EXPECT_EQ(*code, 1) << client->Stderr();
  EXPECT_TRUE(WaitForLog("CheckSendBuff(", 1s));
  EXPECT_NE(client->Stderr().find("run-time error 1234"), std::string::npos) << client->Stderr();
}

}  // namespace
}  // namespace kavo
