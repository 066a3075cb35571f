// The built program in the command line's automatic mode at the test table: two whole hands with
// three computer players, from the login to the second hand's settlement. The table checks every
// record the program sends (its fixed bytes, its seat and the check bytes) and counts its cards, so
// a clean report means the program kept to the protocol and the rules all the way through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/peers/test_table.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLobby = "云杉棋苑";

struct Case {
  const char* name;
  std::uint64_t seed;
  int userWilds;  // wildcards the seed deals the user in the first hand, which the user leads
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << ", seed " << c.seed; }

class TableBinary : public testing::BinaryTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TableBinary, TwoWholeHandsInAutomaticMode) {
  const Case& k = GetParam();
  peers::TestTableOptions o;
  o.seed = k.seed;
  o.cardsPerSeat = 3;  // short hands: the program's own clocks set the pace
  o.think = 50ms;
  o.firstDeal = 300ms;
  o.turnSeconds = 2;
  o.hands = 2;
  o.userPatience = 30s;

  // What the seed deals: the user leads the first hand, holding the wildcards the case is about.
  const peers::TableDeal deal = peers::DealHands(o.seed, 1, o.cardsPerSeat);
  ASSERT_EQ(deal.firstLeader, 0);
  const auto wilds = std::count_if(deal.hands[0].begin(), deal.hands[0].end(), [](const peers::TableCard& c) { return c.wild; });
  ASSERT_EQ(wilds, k.userWilds);

  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  std::ostringstream log;
  peers::TestTable table(server, o, log);
  std::thread run([&] { table.Run(); });
  auto client = StartClient("acc$key$127.0.0.1$" + std::to_string(server.Port()) + "$Room$0$$0$$$1$" + kLobby +
                            "$Kavo$0$0$");

  const auto deadline = std::chrono::steady_clock::now() + 150s;
  while (table.Report().handsSettled < 2 && std::chrono::steady_clock::now() < deadline && client->Running())
    std::this_thread::sleep_for(100ms);
  // The program is still at the table after the second settlement: it never took the error path.
  const bool running = client->Running();
  client->Kill();
  table.Stop();
  run.join();
  const peers::TestTableReport report = table.Report();
  SCOPED_TRACE(log.str());
  EXPECT_TRUE(running) << client->Stderr();

  EXPECT_EQ(report.handsDealt, 2);
  EXPECT_EQ(report.handsSettled, 2);
  EXPECT_EQ(report.userCalls, 2);
  EXPECT_GE(report.tricks, 2);
  EXPECT_GE(report.userPlays, 1);  // at least its first lead
  EXPECT_GE(report.userPasses, 1);
  // Its first lead is its lowest group, here with the wildcard read as its own rank.
  if (k.userWilds > 0) {
    EXPECT_GE(report.userWildPlays, 1);
  }
  // The Ready comes from the settlement board's ready clock: fifteen seconds after the board.
  ASSERT_EQ(report.readySeconds.size(), 1u);
  EXPECT_GE(report.readySeconds[0], 14.5);
  EXPECT_LT(report.readySeconds[0], 25.0);  // (a loaded machine may run the clock late)
  EXPECT_TRUE(report.problems.empty());
  // Every record counted above was checked, and the login before them.
  EXPECT_GT(report.recordsChecked, report.userCalls + report.userPlays + report.userPasses + report.userReadies);

  // The lobby saw its window restored once, at the start, and never again.
  int restores = 0;
  while (std::optional<std::string> line = lobby.ReadLine(nullptr, 200))
    if (line->find("0x112 0xf120") != std::string::npos) ++restores;
  EXPECT_EQ(restores, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TableBinary,
                         ::testing::Values(Case{"NaturalLead", 14, 0}, Case{"WildTripleLead", 805, 1}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kavo
