// The login answer end to end: the scripted game server on loopback answers the login record, and
// the lobby stand-in hears what the client tells it. The built program shows what leaves it (the
// lobby's messages, the keep-alive records, its end); the table's ticker is seen on the same client
// run in this process with the real socket on the virtual loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/client.h"
#include "core/lobby_link.h"
#include "platform/net/tcp_socket.h"
#include "platform/sound/recording_device.h"
#include "platform/winmsg/messages.h"
#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/core/in_process_client.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLimitMs = 20'000;
constexpr const char* kLobby = "云杉棋苑";
const std::string kConnect = "got post 0x16 0x0 0x0";
const std::string kStatus = "got post 0x303 0x0 0x0";
const std::string kRestore = "got send 0x112 0xf120 0x0";

std::string Line(int port) {
  return "acc$key$127.0.0.1$" + std::to_string(port) + "$Room$0$$0$$$0$" + kLobby + "$$0$0$";
}

peers::Record LoginAnswer(std::uint8_t subCode) {
  peers::Record r{};
  r[3] = 18;
  r[11] = 20;
  r[15] = subCode;
  const std::string address = "http://ads.example/table";
  std::copy(address.begin(), address.end(), r.begin() + 16);
  r[260] = 0x12;
  r[261] = 0x34;
  return r;
}

class LoginEndToEnd : public testing::BinaryTest {
 protected:
  std::unique_ptr<testing::ChildProcess> StartClient(int port) { return BinaryTest::StartClient(Line(port)); }

  // Lines the lobby heard, up to and including the first that equals `until`.
  static std::vector<std::string> ReadUntil(testpeer::LobbyPeerProcess& lobby, const std::string& until) {
    std::vector<std::string> lines;
    while (auto line = lobby.ReadLine(nullptr, kLimitMs)) {
      lines.push_back(*line);
      if (*line == until) break;
    }
    return lines;
  }
};

TEST_F(LoginEndToEnd, TheProgramAcceptedTellsTheLobbyAndKeepsTheLinkAliveEveryFiveSeconds) {
  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  auto client = StartClient(server.Port());
  ASSERT_EQ(server.WaitForRecords(1, std::chrono::milliseconds(kLimitMs)).size(), 1u) << client->Stderr();
  // The login task's own status comes with the login record.
  ASSERT_EQ(ReadUntil(lobby, kStatus).back(), kStatus) << client->Stderr();

  const peers::Record answer = LoginAnswer(1);
  server.Send(answer);
  const auto answered = Clock::now();
  // The accepted login's status.
  EXPECT_EQ(ReadUntil(lobby, kStatus).back(), kStatus) << client->Stderr();

  std::vector<Clock::duration> arrivals;
  for (std::size_t n = 2; n <= 3; ++n) {
    const auto records = server.WaitForRecords(n, 8s);
    ASSERT_EQ(records.size(), n) << client->Stderr();
    arrivals.push_back(Clock::now() - answered);
    const peers::Record& keepAlive = records.back();
    peers::Record expected{};
    expected[3] = 24;
    expected[260] = 0x12;  // the check bytes of the answer
    expected[261] = 0x34;
    EXPECT_EQ(keepAlive, expected);
  }
  using std::chrono::milliseconds;
  EXPECT_GT(arrivals[0], milliseconds(4500));
  EXPECT_LT(arrivals[0], milliseconds(6000));
  EXPECT_GT(arrivals[1] - arrivals[0], milliseconds(4500));
  EXPECT_LT(arrivals[1] - arrivals[0], milliseconds(5500));
  EXPECT_TRUE(client->Running()) << client->Stderr();
}

TEST_F(LoginEndToEnd, TheProgramRefusedTellsTheLobbyRestoresItAndEnds) {
  for (std::uint8_t subCode : {2, 0}) {
    SCOPED_TRACE("sub-code " + std::to_string(subCode));
    testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
    ASSERT_TRUE(lobby.Ready());
    peers::GameServerPeer server;
    auto client = StartClient(server.Port());
    ASSERT_EQ(server.WaitForRecords(1, std::chrono::milliseconds(kLimitMs)).size(), 1u) << client->Stderr();
    ASSERT_EQ(ReadUntil(lobby, kStatus).back(), kStatus) << client->Stderr();

    server.Send(LoginAnswer(subCode));
    EXPECT_EQ(client->Wait(kLimitMs), 0) << client->Stderr();
    // What the lobby heard after the login went out; a marker it posts to itself closes the list.
    lobby.Command(std::string("post ") + kLobby + " 0x7fff 0 0");
    const auto heard = ReadUntil(lobby, "got post 0x7fff 0x0 0x0");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), kConnect), 1) << ::testing::PrintToString(heard);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), kRestore), 1) << ::testing::PrintToString(heard);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), kStatus), 0) << ::testing::PrintToString(heard);
    EXPECT_EQ(server.Records().size(), 1u);  // nothing after the login record
  }
}

// The same client in this process: the real socket and the game server on loopback, the loop
// virtual, the lobby stand-in on the client's own bus.
class LoginInProcess : public testing::InProcessClient {
 protected:
  LoginInProcess() : InProcessClient(kLobby) {}
  void SetUp() override { Start(Line(server.Port())); }

  int LobbyGot(std::uint32_t msg) const {
    return static_cast<int>(std::count_if(lobby.Received().begin(), lobby.Received().end(),
                                          [&](const testpeer::PeerMessage& m) { return m.msg == msg; }));
  }
};

TEST_F(LoginInProcess, TheGreetingReachesTheTickerAndTheKeepAliveRunsOnTheVirtualClock) {
  ASSERT_TRUE(RunUntil([&] { return server.Records().size() == 1; }));
  server.Send(LoginAnswer(1));
  ASSERT_TRUE(RunUntil([&] { return c().game.g_bLoggedIn; }, 1));
  const std::int64_t answeredAt = loop.MonoMs();

  MainForm& m = c().Main();
  EXPECT_EQ(m.Sysmsg.At(0).Items(), std::vector<std::string>{"连接服务器成功！"});
  EXPECT_EQ(m.Sysmsg.At(1).Items(), std::vector<std::string>{"欢迎进入云杉棋苑！"});
  EXPECT_EQ(c().session.g_nTurnSeconds, 20);
  EXPECT_EQ(c().game.g_sWaitPageUrl, "http://ads.example/table.gamead");
  EXPECT_TRUE(m.WebBrowser1.Visible());
  loop.RunPending();
  EXPECT_EQ(LobbyGot(LobbyMsgStatus), 2);  // the login going out, then its acceptance

  // Keep-alive records at 5 s and 10 s of virtual time after the answer, none before.
  for (int k = 1; k <= 2; ++k) {
    ASSERT_TRUE(RunUntil([&] { return loop.MonoMs() >= answeredAt + 5000 * k - 60; }, 10));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server.Records().size(), static_cast<std::size_t>(k)) << "a keep-alive came early";
    // The record leaves on the first scheduler tick after it is due; past that tick virtual time
    // stands still, so a slow loopback on a busy machine cannot push the clock beyond the limit.
    ASSERT_TRUE(RunUntil([&] {
      return server.Records().size() == static_cast<std::size_t>(k) + 1 || loop.MonoMs() >= answeredAt + 5000 * k + 60;
    }, 10));
    ASSERT_TRUE(RunUntil([&] { return server.Records().size() == static_cast<std::size_t>(k) + 1; }, 0));
    EXPECT_LE(loop.MonoMs(), answeredAt + 5000 * k + 100);
    EXPECT_EQ(server.Records().back()[3], 24);
  }
}

}  // namespace
}  // namespace kavo
