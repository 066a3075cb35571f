// The own play end to end: the client in this process with the real socket on the virtual loop,
// logged in by the scripted game server on loopback; the test gives it a hand and the turn (the
// deal and the turn records have their own tests), a right press on a raised card plays, and the
// server receives the Play record byte for byte.
#include <gtest/gtest.h>

#include "tests/cardplay/play_fixture.h"
#include "tests/core/in_process_client.h"

namespace kavo {
namespace {

constexpr const char* kLobby = "云杉棋苑";
constexpr std::uint8_t kOwnSeat = 8;

class OwnPlayEndToEnd : public testing::InProcessClient {
 protected:
  OwnPlayEndToEnd() : InProcessClient(kLobby) {}
  void SetUp() override {
    Start("acc$key$127.0.0.1$" + std::to_string(server.Port()) + "$Room$0$$0$$$0$" + kLobby + "$$0$0$");
  }
};

TEST_F(OwnPlayEndToEnd, ARightPressOnARaisedCardSendsThePlay) {
  ASSERT_TRUE(RunUntil([&] { return server.Records().size() == 1; }));  // the login
  peers::Record accepted{};
  accepted[3] = 18;
  accepted[11] = 20;
  accepted[15] = 1;
  accepted[260] = 0x6C;
  accepted[261] = 0x01;
  server.Send(accepted);
  ASSERT_TRUE(RunUntil([&] { return c().game.g_bLoggedIn; }));

  // A hand of three: a pair of jacks and a wildcard; the turn is the user's with a pair of 9s to
  // beat.
  c().table.custom[0].seatMask = kOwnSeat;
  testing::DealOwnCards(c(), {0x1A000B02, 0x1B000B08, 0x2C010E04});
  c().table.g_vLastPlayType = 2;
  c().table.g_nLastPlayCount = 2;
  c().table.g_LastPlayCards[0] = 9 << 8 | 1;
  c().game.g_bMyTurn = true;
  c().game.g_bMayPlayCards = true;

  MainForm& m = c().Main();
  const double pic1Left = m.Pic1.Left() / 15, pic1Top = m.Pic1.Top() / 15;
  auto press = [&](int slot, int button) {
    const forms::Image& card = m.cardImage0.At(c().table.custom[0].slots[slot].imageIndex);
    const double x = pic1Left + card.Left() + 5, y = pic1Top + card.Top() + 10;
    ASSERT_EQ(m.HitTest(x, y), &card);
    desktop.MouseDown(m, x, y, button, 0);
    desktop.MouseUp(m, x, y, button, 0);
  };
  press(0, 1);
  press(1, 1);
  press(1, 2);
  ASSERT_TRUE(RunUntil([&] { return server.Records().size() == 2; }));

  peers::Record play{};
  play[3] = 7;
  play[6] = kOwnSeat;
  play[15] = 2;
  play[17] = 2;
  play[18] = 2;
  play[20] = 0x0A;
  play[21] = 0x0B;
  play[260] = 0x6C;
  play[261] = 0x01;
  EXPECT_EQ(server.Records()[1], play);
  EXPECT_EQ(c().table.custom[0].count, 1);
}

}  // namespace
}  // namespace kavo
