// A whole hand to its end, in process: the scripted game server on loopback plays
// tests/peers/scripts/settle_hand.txt (the login answer, four users, the deal, three plays and the
// four Settlement records, one of them in pieces) to the client on the virtual loop with the real
// socket. The board is built and kept in the file of past hands, and once the ready clock has
// counted 15 down to 0 the server gets the client's Ready, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/client.h"
#include "tests/core/in_process_client.h"
#include "tests/support/peer_scripts.h"

namespace kavo {
namespace {

constexpr const char* kLobby = "云杉棋苑";

class SettlementEndToEnd : public testing::InProcessClient {
 protected:
  SettlementEndToEnd() : InProcessClient(kLobby) {}
  void SetUp() override {
    Start("acc$key$127.0.0.1$" + std::to_string(server.Port()) + "$Room$0$$0$$$0$" + kLobby + "$$0$0$");
    script.emplace(server, testing::ReadScript(KAVO_SETTLE_HAND));
  }
  void TearDown() override { script.reset(); }

  std::optional<testing::ScriptRun> script;
};

TEST_F(SettlementEndToEnd, TheBoardIsBuiltKeptAndTheReadyClockSendsReady) {
  ASSERT_TRUE(RunUntil([&] { return c().game.g_nHandNo == 1; }));
  const std::int32_t settled = loop.Now();

  // The board, the user's own record among it (the one that came in pieces).
  const Score& board = *c().forms.Score;
  EXPECT_TRUE(board.Visible());
  const auto upper = board.State.At(0).Items();
  EXPECT_NE(std::find(upper.begin(), upper.end(), "名次：第三名"), upper.end());
  EXPECT_EQ(board.State.At(4).Items(), std::vector<std::string>{"  -400金币"});
  EXPECT_EQ(board.ID.At(2).Caption(), "老王");
  EXPECT_EQ(c().forms.Hero->Grade.At(3).Items(), std::vector<std::string>{"400"});
  EXPECT_EQ(c().Main().Cash.At(0).Caption(), "23200金币");
  EXPECT_EQ(c().Main().Number.Caption(), "15");
  std::ifstream file(f.process.AppPath() + "/info.yq");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("[juNum:1]"), std::string::npos) << text.str();

  // Nothing goes to the server while the clock runs: the keep-alive stopped at the first card.
  const std::size_t before = server.Records().size();
  for (const peers::Record& r : server.Records()) EXPECT_NE(r[3], 16);
  ASSERT_TRUE(RunUntil([&] { return server.Records().size() > before; }));
  const std::int32_t elapsed = loop.Now() - settled;
  EXPECT_GE(elapsed, 15'000);
  EXPECT_LE(elapsed, 16'500);
  // The user sits at seat 1.
  EXPECT_EQ(server.Records().back(), testing::ReadyAfter(KAVO_SETTLE_HAND, 1));
  EXPECT_EQ(server.Records().size(), before + 1);
  EXPECT_FALSE(c().Main().Number.Visible());
}

}  // namespace
}  // namespace kavo
