// The four Settlement records of a hand through the dispatcher, and the board they build: what
// records 1 to 3 clear, the fourth's hand-off (at once, or to the plug-in), a fifth that changes
// nothing, each position's settlement lines as text, the plug-in's lines and colours, repeated
// seats, and two hands on the History board and in the file of past hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/props_task.h"
#include "platform/text/gbk.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "tests/cardplay/hand_fixture.h"
#include "tests/core/dispatch_fixture.h"
#include "tests/support/wave_files.h"

namespace kavo {
namespace {

using namespace testing::cards;
using Lines = std::vector<std::string>;

constexpr std::uint8_t kOwnSeat = 4;  // display positions: mask 4 → 0, 8 → 1, 1 → 2, 2 → 3

// Amounts are unsigned sizes. The sign on the board comes from the result byte, so a loss of 200
// is result 2 with 200 in final, not a negative number.
struct Result {
  std::uint8_t mask;
  std::uint8_t place = 0;
  std::uint8_t result = 0;  // 1 won, 2 lost
  std::uint64_t total = 0;
  std::uint64_t final = 0;
};

// Writes the lowest byte first: 600 is 0x258, so in the final amount byte 71 becomes 0x58 and byte
// 72 becomes 0x02.
void SetU64(GameMessage& m, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) m[static_cast<long long>(at) + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The check parameter is the first of the two check bytes. A test that gives one record its own
// value can later tell from g_CheckBytes that this record was taken in.
GameMessage Settlement(const Result& r, std::uint8_t check = 0x90) {
  GameMessage m = testing::Record(msg::kSettlement, {check, 0x09});
  m.SetSeatMask(r.mask);
  // The stake is written highest byte first, unlike the amounts and the cards. It comes out as
  // "房间底金：100金币".
  m.SetU32be(8, 100);
  m[15] = 1;
  m[60] = r.place;
  m[62] = r.result;
  SetU64(m, 63, r.total);
  SetU64(m, 71, r.final);
  // The greeting travels as GBK, two bytes a character, so these four characters fill bytes 116 to
  // 123. Every record carries it, but the board shows it only for a winner.
  const std::string text = Utf8ToGbk("恭喜发财");
  for (std::size_t i = 0; i < text.size(); ++i) m[116 + static_cast<long long>(i)] = static_cast<std::uint8_t>(text[i]);
  return m;
}

// A hand of four: position 1 won 600 of 1200, the others lost 200 each.
std::vector<GameMessage> Hand() {
  // The order is that of arrival, not of positions: hand[0] is position 1, hand[1] the user at
  // position 0, hand[2] position 2 and hand[3] position 3. Tests that change single records rely
  // on this.
  return {Settlement({8, 1, 1, 1200, 600}), Settlement({4, 2, 2, 400, 200}), Settlement({1, 3, 2, 400, 200}),
          Settlement({2, 4, 2, 400, 200})};
}

class SettlementTest : public testing::DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ResetTable(c());
    // The user's own mask anchors the display positions. Position numbers expected in the tests
    // below hold only with this seat.
    c().table.custom[0].seatMask = kOwnSeat;
    // Each seat's slot k shows card image k, as the deal leaves it.
    for (auto& seat : c().table.custom)
      for (int k = 0; k < kHandSlots; ++k) seat.slots[static_cast<std::size_t>(k)].imageIndex = static_cast<std::int16_t>(k);
    // The starting coins behind the later sums: a win of 600 leaves 1600, a loss of 200 leaves
    // 800.
    for (int p = 0; p < 4; ++p) c().game.g_Users[static_cast<std::size_t>(p)].coins = 1000;
  }
  MainForm& m() { return c().Main(); }
  Score& board() { return *c().forms.Score; }
  Hero& hero() { return *c().forms.Hero; }
  // A failed ASSERT here leaves only this helper, not the test that called it, so the checks after
  // a Deliver still run and may fail as a consequence.
  void Deliver(const std::vector<GameMessage>& records) {
    for (const GameMessage& r : records) ASSERT_FALSE(Dispatch(r));
  }
};

TEST_F(SettlementTest, RecordsOneToThreeClearTheBoardAndTheFourthBuildsItAtOnce) {
  // Both states take the direct way, where the fourth record builds the board itself; state 1 in
  // the next test hands over to the plug-in instead.
  for (std::int16_t state : {0, -1}) {
    SCOPED_TRACE(state);
    FreshClient();
    PluginState(state);
    // State holds two lists for each position: p is the upper list with the settlement lines and p
    // + 4 the lower one with the final amount. Old text in all eight shows that none is missed.
    for (int i = 0; i < 8; ++i) board().State.At(i).AddItem("old");
    m().Speak.At(0).SetVisible(true);
    // Index 2 must be hidden by the records while index 0 stays, so both start visible.
    m().Speak.At(2).SetVisible(true);
    m().Number.SetVisible(true);
    const std::vector<GameMessage> hand = Hand();
    for (int r = 0; r < 3; ++r) {
      ASSERT_FALSE(Dispatch(hand[static_cast<std::size_t>(r)]));
      for (int i = 0; i < 8; ++i) EXPECT_EQ(board().State.At(i).ListCount(), 0) << r << " " << i;
      EXPECT_FALSE(m().Number.Visible());
      EXPECT_FALSE(m().Time_Img.Visible());
      EXPECT_FALSE(m().Speak.At(2).Visible());
      EXPECT_TRUE(m().Speak.At(0).Visible());
      EXPECT_TRUE(c().game.g_bSettlementStarted);
      EXPECT_TRUE(c().sched.g_bPropHold129 && c().sched.g_bPropHold386);
      // No History row may appear before the fourth record, otherwise one hand would be entered
      // more than once.
      EXPECT_EQ(hero().Num.ListCount(), 0);
    }
    ASSERT_FALSE(Dispatch(hand[3]));
    EXPECT_EQ(hero().Num.Items(), Lines{"           1"});
    EXPECT_TRUE(board().Visible());
    EXPECT_FALSE(c().props.g_bEndPending);
    EXPECT_FALSE(c().game.g_bSettlementStarted);
    // 2 marks a hand settled directly; a hand handed to the plug-in has 1 here.
    EXPECT_EQ(c().props.g_nPropSettleState, 2);
    for (const SeatRecord& seat : c().table.custom) EXPECT_EQ(seat.count, 0);
    EXPECT_TRUE(plugin->Named("InitShowEnd").empty());

    // A fifth record settles nothing again.
    const Lines upper = board().State.At(1).Items();
    // Taken after the fourth record, so it is 1600. Settling the win a second time would make it
    // 2200 and the session total 1200.
    const double coins = c().game.g_Users[1].coins;
    // The changed check byte 0x95 proves that the fifth record was still received: its check bytes
    // are kept although nothing is settled.
    ASSERT_FALSE(Dispatch(Settlement({8, 1, 1, 1200, 600}, 0x95)));
    EXPECT_EQ(hero().Num.ListCount(), 1);
    EXPECT_EQ(board().State.At(1).Items(), upper);
    EXPECT_EQ(c().game.g_Users[1].coins, coins);
    EXPECT_EQ(c().game.g_dblSessionTotal[1], 600);
    EXPECT_FALSE(c().game.g_bSettlementStarted);
    EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{0x95, 0x09}));
  }
}

TEST_F(SettlementTest, WithThePlugInUpTheFourthEmptiesItsArraysAndAsksItOnce) {
  PluginState(1);
  // Leftovers as from an earlier hand. They have to be gone before the plug-in answers, or they
  // would be counted and shown with this hand.
  c().props.g_dblPropBonus = {1, 2, 3, 4};
  c().props.g_sPropScoreLines = {"a", "b", "c", "d"};
  c().props.g_sRewardInfo[1][2] = "chest";
  Deliver(Hand());
  EXPECT_EQ(c().props.g_dblPropBonus, (std::array<double, 4>{}));
  EXPECT_EQ(c().props.g_sPropScoreLines, (std::array<std::string, 4>{}));
  EXPECT_EQ(c().props.g_sRewardInfo[1][2], "");
  EXPECT_EQ(plugin->Named("InitShowEnd").size(), 1u);
  EXPECT_TRUE(c().props.g_bEndPending);
  EXPECT_EQ(c().props.g_nPropSettleState, 1);
  EXPECT_EQ(hero().Num.ListCount(), 0);
  // A fifth while the plug-in is awaited: nothing.
  c().props.g_sPropScoreLines[0] = "kept";
  // The marker survives only if a late record does not empty the arrays again, which would throw
  // away lines the plug-in has already given. The count also stays at 4.
  ASSERT_FALSE(Dispatch(Settlement({8})));
  EXPECT_EQ(plugin->Named("InitShowEnd").size(), 1u);
  EXPECT_EQ(c().props.g_sPropScoreLines[0], "kept");
  EXPECT_EQ(c().game.g_nEndRecordCount, 4);
}

// Position 1's whole upper list for one record, the other three ordinary.
TEST_F(SettlementTest, APositionsSettlementLinesReadAsTheBoardSpellsThem) {
  const Lines winHead = {"房间底金：100金币", "          "};
  // The change is made to hand[0], so upper is compared with State 1, lower with State 5 and grade
  // with the History column of position 1.
  struct Case {
    const char* what;
    std::function<void(GameMessage&)> change;
    std::int32_t wealth;
    Lines upper;
    Lines lower;
    std::string grade;
  };
  const std::vector<Case> cases = {
      {"a plain win", [](GameMessage&) {}, 0,
       {"房间底金：100金币", "          ", "名次：第一名", "          ", "    ", "    ", "    ", "    ", "    ", "",
        "总分：1200金币", "---------------", "", "恭喜发财", "", "最终分: 600金币"},
       {"  600金币"}, "600"},
      {"a lost draw with both aces, every multiplier, capped, nothing to pay",
       [](GameMessage& r) {
         r[60] = 4;
         r[62] = 2;
         // A zero amount has no minus sign even with result 2: the lines read "总分： 0金币" and "最终分:
         // 0金币", and the grade is "0".
         SetU64(r, 63, 0);
         SetU64(r, 71, 0);
         r[85] = 1;
         // Both ace bytes name seat 8, the record's own: byte 83 directly, byte 84 as 0x18 & 0x0F
         // = 8. That gives "双暗尖"; the next case sets only byte 84 and gets "暗尖方".
         r[83] = 8;
         r[84] = 0x18;  // the low four bits name the seat
         r[61] = 2;
         // The multiplier is printed as it stands, 3 giving "一打三： ×3倍". In the plain win, where
         // these bytes are left alone, the multiplier lines are blanks.
         r[80] = 3;
         r[82] = 2;
         r[156] = 1;
       },
       0,
       {"房间底金：100金币", "          ", "名次：第四名", "    ", "   平局    ", "    ", "双暗尖", "    ", "亮牌： ×2倍",
        "一打三： ×3倍", "捉两家： ×2倍", "    ", "封顶", "总分： 0金币", "---------------", "", "", "", "最终分: 0金币"},
       {"  0金币"}, "0"},
      {"a loss of 30 of 50 with one ace, place 3",
       [](GameMessage& r) {
         r[60] = 3;
         r[62] = 2;
         // The two minus signs are spelled differently: "总分：- 50金币" has a blank after the sign,
         // "最终分: -30金币" has none.
         SetU64(r, 63, 50);
         SetU64(r, 71, 30);
         r[84] = 8;
       },
       0,
       {"房间底金：100金币", "          ", "名次：第三名", "    ", "暗尖方", "    ", "    ", "    ", "    ", "",
        "总分：- 50金币", "---------------", "", "", "", "最终分: -30金币"},
       {"  -30金币"}, "-30"},
      {"neither won nor lost, place 7",
       [](GameMessage& r) {
         // A place outside 1 to 4 has no name and adds no line, and a result of 0 adds none
         // either, so this list has 14 lines where the plain win has 16. The amounts still get a
         // minus: only result 1 shows them as a gain.
         r[60] = 7;
         r[62] = 0;
         SetU64(r, 63, 5);
         SetU64(r, 71, 5);
       },
       0,
       {"房间底金：100金币", "          ", "    ", "    ", "    ", "    ", "    ", "", "总分：- 5金币",
        "---------------", "", "", "", "最终分: -5金币"},
       {"  -5金币"}, "-5"},
      {"wealth, subtotal plus", [](GameMessage& r) { r[111] = 1, SetU64(r, 103, 40); }, 2,
       {"房间底金：100金币", "          ", "名次：第一名", "          ", "    ", "    ", "    ", "    ", "    ",
        "小计： 40金币", "财富加倍 ×2倍", "", "总分：1200金币", "---------------", "", "恭喜发财", "", "最终分: 600金币"},
       {"  600金币"}, "600"},
      {"wealth, subtotal minus", [](GameMessage& r) { r[111] = 2, SetU64(r, 103, 40); }, 2,
       {"房间底金：100金币", "          ", "名次：第一名", "          ", "    ", "    ", "    ", "    ", "    ",
        "小计：-40金币", "财富加倍 ×2倍", "", "总分：1200金币", "---------------", "", "恭喜发财", "", "最终分: 600金币"},
       {"  600金币"}, "600"},
      {"wealth, sign 3", [](GameMessage& r) { r[111] = 3, SetU64(r, 103, 40); }, 2,
       {"房间底金：100金币", "          ", "名次：第一名", "          ", "    ", "    ", "    ", "    ", "    ",
        "小计：0", "财富加倍 ×2倍", "", "总分：1200金币", "---------------", "", "恭喜发财", "", "最终分: 600金币"},
       {"  600金币"}, "600"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // History columns grow by one entry a hand, so each case needs a new client for its Grade list
    // to hold exactly one.
    FreshClient();
    c().game.isWealthMutiple = k.wealth;
    // The text is set in every case, yet the subtotal and wealth lines appear only where
    // isWealthMutiple is 2. The subtotal's sign is byte 111: 1 gives " 40", 2 gives "-40", and 3
    // gives "0" although the amount is still 40.
    c().game.g_sWealthText = "2倍";
    std::vector<GameMessage> hand = Hand();
    k.change(hand[0]);
    Deliver(hand);
    EXPECT_EQ(board().State.At(1).Items(), k.upper);
    EXPECT_EQ(board().State.At(5).Items(), k.lower);
    EXPECT_EQ(hero().Grade.At(1).Items(), Lines{k.grade});
  }
}

TEST_F(SettlementTest, CoinsWinsLossesLevelAndTheCoinUnit) {
  std::vector<GameMessage> hand = Hand();
  // Byte 79 is the level. 40 is named "第四十级", while 0 and 41 lie outside the names and leave the
  // old caption in place.
  hand[0][79] = 40;
  hand[1][79] = 0;
  hand[2][79] = 41;
  hand[2][15] = 0;       // gold bars
  // The coins stop at 0 instead of going to -4000, but the running total still records the whole
  // -5000.
  SetU64(hand[3], 71, 5000);  // more than the seat has
  // Position 1 ends with 1000 + 600 + 7 = 1607 coins and 607 on the lower list, in Grade and in
  // the total. The bonus outlives the fourth record here because only the plug-in's way empties
  // the array at that point.
  c().props.g_dblPropBonus = {0, 7, 0, 0};  // a winner's bonus counts, but not in its final line
  m().Level.At(0).SetCaption("旧");
  m().Level.At(2).SetCaption("旧");
  Deliver(hand);
  const auto& u = c().game.g_Users;
  EXPECT_EQ(u[1].coins, 1607);
  EXPECT_EQ(u[1].winCount, 1);
  EXPECT_EQ(u[0].coins, 800);
  EXPECT_EQ(u[0].lossCount, 1);
  EXPECT_EQ(u[3].coins, 0);
  EXPECT_EQ(m().Cash.At(1).Caption(), "1607金币");
  EXPECT_EQ(m().Cash.At(2).Caption(), "800金条");
  EXPECT_EQ(m().Cash.At(3).Caption(), "0金币");
  EXPECT_EQ(m().Level.At(1).Caption(), "第四十级");
  EXPECT_EQ(m().Level.At(0).Caption(), "旧");
  EXPECT_EQ(m().Level.At(2).Caption(), "旧");
  EXPECT_EQ(board().State.At(5).Items(), Lines{"  607金币"});
  EXPECT_EQ(board().State.At(1).Items().back(), "最终分: 600金币");
  EXPECT_EQ(hero().Grade.At(1).Items(), Lines{"607"});
  EXPECT_EQ(hero().sunScore.At(1).Caption(), "607");
  EXPECT_EQ(hero().sunScore.At(3).Caption(), "-5000");
  // A bonus is used once: a later direct board does not add it again.
  EXPECT_EQ(c().props.g_dblPropBonus, (std::array<double, 4>{}));
}

TEST_F(SettlementTest, TheOtherSeatsCardsTurnFaceUpSortedAndTheCountsAreZeroAfterwards) {
  std::vector<GameMessage> hand = Hand();
  // Deliberately out of order: the slots must end up as 14, 9, 5, highest first, which is left[1],
  // left[2], left[0].
  const std::vector<std::int32_t> left = {Card(5, H), Card(14, S, false, 0x9C), Card(9, D)};
  hand[0][16] = 3;
  // Byte 16 is the count and card k starts at byte 17 + 4k, lowest byte first, so the third card
  // here starts at byte 25.
  for (std::size_t k = 0; k < left.size(); ++k) hand[0].SetU32le(17 + 4 * k, static_cast<std::uint32_t>(left[k]));
  hand[2][16] = 200;  // position 2: the eleven cards the record carries
  // Fourteen cards reach byte 72 and so overwrite this record's place, result and total; that is
  // why the test checks no amounts for position 2.
  for (std::size_t k = 0; k < 14; ++k) hand[2].SetU32le(17 + 4 * k, static_cast<std::uint32_t>(Card(3 + static_cast<int>(k), C)));
  m().cardImage1.At(7).SetVisible(true);
  // Entry 0 names image 7, which settlement must hide. With three cards left only images 0 to 2
  // are shown again, so 7 stays hidden.
  c().table.g_CurPlayImg[1][0] = 7;  // the play shown for position 1
  c().table.g_CurPlayImg[1][27] = 1;
  hand[1][16] = 2;  // the user's own record reveals nothing
  Deliver(hand);
  EXPECT_FALSE(m().cardImage1.At(7).Visible());
  const auto& seat = c().table.custom[1];
  EXPECT_EQ(seat.slots[0].value, left[1]);
  EXPECT_EQ(seat.slots[1].value, left[2]);
  EXPECT_EQ(seat.slots[2].value, left[0]);
  // Slot k shows on image k because SetUp gave each slot that imageIndex; sorting moves the values
  // and leaves the images where they are.
  for (int k = 0; k < 3; ++k) {
    const forms::Image& img = m().cardImage1.At(k);
    EXPECT_TRUE(img.Visible()) << k;
    EXPECT_TRUE(testing::ShowsCard(c(), img, seat.slots[static_cast<std::size_t>(k)].value)) << k;
    EXPECT_DOUBLE_EQ(img.Width(), 86);
  }
  for (int k = 0; k < 11; ++k) EXPECT_TRUE(m().cardImage2.At(k).Visible()) << k;
  // The values start at 3, so the eleven cards read are 3 to 13 and the highest comes first. A 16
  // here would mean that cards past the eleventh were read.
  EXPECT_EQ(c().table.custom[2].slots[0].value, Card(13, C));
  EXPECT_FALSE(m().cardImage2.At(11).Visible());
  // Only the counts are reset. The slot values checked above are still there after settlement.
  for (const SeatRecord& s : c().table.custom) EXPECT_EQ(s.count, 0);
  EXPECT_EQ(LobbyRestores(), 0);
}

TEST_F(SettlementTest, PlugInLinesTakeTheirColoursAndTheUpperListsEndLevel) {
  // In state 1 the fourth record only asks the plug-in and empties its arrays. The answer is
  // therefore filled in after Deliver, and ShowHandSettlement is called by hand to build the
  // board.
  PluginState(1);
  Deliver(Hand());
  // The plug-in answered: position 0 three lines (an unreadable colour keeps the one before, an
  // out-of-range one is not taken), position 2 one short line; 1 and 3 none.
  c().props.g_sPropScoreLines = {"奖励00000255|短|其他99999999", "", "x", ""};
  c().props.g_dblPropBonus = {0, 5, 0, 0};
  c().props.g_sRewardInfo[0][1] = "r";
  ShowHandSettlement(c());
  const Lines& p0 = board().State.At(0).Items();
  // Stops the test on a short list, since end() - 4 would otherwise point before its beginning.
  ASSERT_GE(p0.size(), 4u);
  // Lines are parted by "|" and the last eight digits of a line are its colour. They are cut from
  // the text even when the colour is refused, as with 99999999, so 255 from the first line remains
  // the list's colour.
  EXPECT_EQ(Lines(p0.end() - 4, p0.end()), (Lines{"奖励", "短", "其他", ""}));
  EXPECT_EQ(board().State.At(0).ForeColor(), 255);
  EXPECT_EQ(board().State.At(1).ForeColor(), 0);
  const Lines& p2 = board().State.At(2).Items();
  ASSERT_GE(p2.size(), 4u);
  EXPECT_EQ(Lines(p2.end() - 4, p2.end()), (Lines{"x", "", "", ""}));
  // Position 0 has the most lines, and the others are filled up with empty ones to its length, as
  // position 2 shows with three after its "x".
  for (int i = 1; i < 4; ++i) EXPECT_EQ(board().State.At(i).ListCount(), board().State.At(0).ListCount()) << i;
  EXPECT_EQ(c().props.g_sPropScoreLines, (std::array<std::string, 4>{}));
  EXPECT_EQ(c().props.g_sRewardInfo[0][1], "");
  EXPECT_EQ(board().State.At(5).Items(), Lines{"  605金币"});
  EXPECT_EQ(c().props.g_dblPropBonus, (std::array<double, 4>{}));
}

TEST_F(SettlementTest, ARepeatedSeatCountsOnceFromItsLaterRecord) {
  std::vector<GameMessage> hand = Hand();
  // Only the later record may count: 1000 - 70 = 930 coins and no win. Settling both would leave
  // 1530.
  hand[3] = Settlement({8, 2, 2, 70, 70});  // position 1 again; position 3 has none
  m().imgYqkuang.At(2).SetVisible(true);
  // Row 3 belongs to the fourth record, whose seat here is position 1. Looking the frame up by
  // position would leave image 2 visible.
  c().table.g_WildFrameImg[3][0] = 2;  // frames are hidden by record number
  c().table.g_WildFrameImg[3][5] = 1;
  Deliver(hand);
  EXPECT_EQ(board().State.At(5).Items(), Lines{"  -70金币"});
  EXPECT_EQ(board().State.At(1).Items().back(), "最终分: -70金币");
  EXPECT_EQ(hero().Grade.At(1).Items(), Lines{"-70"});
  // A position without a record still gets an empty entry, which keeps its column level with the
  // row numbers in Num. Its coins do not change.
  EXPECT_EQ(hero().Grade.At(3).Items(), Lines{""});
  EXPECT_EQ(board().State.At(3).Items(), Lines{"房间底金：100金币"});
  EXPECT_EQ(c().game.g_Users[1].coins, 930);
  EXPECT_EQ(c().game.g_Users[1].winCount, 0);
  EXPECT_EQ(c().game.g_Users[3].coins, 1000);
  EXPECT_FALSE(m().imgYqkuang.At(2).Visible());
}

TEST_F(SettlementTest, TwoHandsGiveTwoHistoryRowsWithRunningTotalsAndBothBoardsInTheFile) {
  c().game.g_SeatNames = {SeatName{"东方", "1"}, SeatName{"西门", ""}, SeatName{"南宫", "3"}, SeatName{"北堂", "x"}};
  Deliver(Hand());
  // A copy, because the second hand replaces the board's lists and this text is needed again for
  // the comparison with the file.
  const Lines first = board().State.At(1).Items();
  // The next deal starts the count again.
  c().game.g_nEndRecordCount = 0;
  std::vector<GameMessage> second = Hand();
  // Position 1 now loses 150 and position 0 wins 450, so the running totals become 600 - 150 = 450
  // and -200 + 450 = 250.
  second[0] = Settlement({8, 2, 2, 300, 150});
  second[1] = Settlement({4, 1, 1, 900, 450});
  Deliver(second);
  EXPECT_EQ(hero().Num.Items(), (Lines{"           1", "           2"}));
  EXPECT_EQ(hero().Grade.At(1).Items(), (Lines{"600", "-150"}));
  EXPECT_EQ(hero().Grade.At(0).Items(), (Lines{"-200", "450"}));
  EXPECT_EQ(hero().sunScore.At(1).Caption(), "450");
  EXPECT_EQ(hero().sunScore.At(0).Caption(), "250");
  EXPECT_EQ(board().ID.At(0).Caption(), "东方");
  // The board must show the second hand by now, otherwise the match after LoadHandRecord would
  // prove nothing about the file.
  ASSERT_NE(board().State.At(1).Items(), first);
  LoadHandRecord(c(), 1);
  Lines restored = first;  // the file gives a line of blanks back as one blank
  for (std::string& line : restored)
    if (line.find_first_not_of(' ') == std::string::npos) line = " ";
  EXPECT_EQ(board().State.At(1).Items(), restored);
  EXPECT_EQ(board().ID.At(3).Caption(), "北堂");
}

TEST_F(SettlementTest, TheSystemLinesAndTheReadyClock) {
  // At scale 1 the clock's place can be compared with plain numbers, 470 and 100.
  c().settings.g_sngScaleX = c().settings.g_sngScaleY = 1.0f;
  c().game.g_bInGame = true;
  Deliver(Hand());
  EXPECT_EQ(m().Sysmsg.At(0).Items(), Lines{"请点击【继续】按钮继续游戏！"});
  EXPECT_EQ(m().Sysmsg.At(1).Items(), Lines{"游戏将在15秒内开始"});
  EXPECT_FALSE(c().game.g_bInGame);
  EXPECT_TRUE(c().sched.g_vReadyCountdown);
  EXPECT_EQ(c().sched.g_nCountdown, 15);
  EXPECT_EQ(m().Number.Caption(), "15");
  // 65280 is 0x00FF00, pure green.
  EXPECT_EQ(m().Number.ForeColor(), 65280);
  EXPECT_TRUE(m().Time_Img.Visible());
  EXPECT_DOUBLE_EQ(m().Time_Img.Left(), 470);
  EXPECT_DOUBLE_EQ(m().Time_Img.Top(), 100);
  EXPECT_TRUE(c().game.g_bFirstDealCard);

  // A spectator in fast silent mode: the lines, no clock, the board filled but not shown.
  FreshClient();
  // A new client, so the missing clock and the hidden board cannot be left from the first half.
  // The lists are still filled, which separates building the board from showing it.
  c().session.g_bSpectator = true;
  c().session.g_bFastSilent = true;
  Deliver(Hand());
  EXPECT_EQ(m().Sysmsg.At(1).Items(), Lines{"游戏将在15秒内开始"});
  EXPECT_FALSE(c().sched.g_vReadyCountdown);
  EXPECT_FALSE(board().Visible());
  EXPECT_GT(board().State.At(1).ListCount(), 0);
}

TEST_F(SettlementTest, TheEndSoundPlaysOnceAtFullVolumeWithEffectsOn) {
  const std::string lost = ProgramFile(c(), "\\..\\common\\pk\\sys150.wav");
  const std::string won = ProgramFile(c(), "\\..\\common\\pk\\sys121.wav");
  testing::WriteWave(lost, testing::Tone(400, 440));
  testing::WriteWave(won, testing::Tone(400, 660));
  struct Case {
    bool effects;
    double ownHandScore;  // nothing fills it: only the first case is what a table meets
    std::vector<std::string> heard;
  };
  // The hand is the same in all three cases and the user loses 200 in it, so the sound follows
  // g_dblSeatHandScore[0] and not the records: 0 plays the lost sound, 50 the won one. Volume 0 in
  // the log is full volume.
  const Case cases[] = {
      {true, 0, {"load " + lost, "play " + lost + " once", "volume " + lost + " 0"}},
      {true, 50, {"load " + won, "play " + won + " once", "volume " + won + " 0"}},
      {false, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.heard));
    FreshClient();
    InitSound(c());
    c().settings.g_bEffectsOn = k.effects;
    c().table.g_dblSeatHandScore[0] = k.ownHandScore;
    // Emptied after InitSound, so that the log holds only what the hand itself causes.
    f.sound.log.clear();
    Deliver(Hand());
    EXPECT_EQ(f.sound.log, k.heard);
  }
}

TEST_F(SettlementTest, ACloseAskedForWhileThePlugInWasAwaitedComesAfterTheBoard) {
  for (bool pluginStays : {true, false}) {
    SCOPED_TRACE(pluginStays);
    FreshClient();
    PluginState(1);
    plugin->calls.clear();
    Deliver(Hand());
    // The close can be put off only while the settlement is waiting, so the rest of the test makes
    // sense only in this state.
    ASSERT_EQ(c().props.g_nPropSettleState, 1);
    // The table's leave notice finds the settlement waiting for the plug-in and leaves it open.
    ASSERT_FALSE(Dispatch(testing::Record(msg::kLeaveNotice)));
    ASSERT_TRUE(c().props.g_bPropCloseDeferred);
    EXPECT_EQ(PluginClosed(0), 0);
    // The plug-in goes away by itself before the task runs. The board must still be built, but no
    // close may be sent to a plug-in that is no longer up.
    if (!pluginStays) c().props.Prop_GameDllState = 0;
    // The props task shows the board (the plug-in sent no end-of-hand message) and then closes it.
    RunPropsTask(c());
    EXPECT_EQ(hero().Num.Items(), Lines{"           1"});
    EXPECT_EQ(PluginClosed(0), pluginStays ? 1 : 0);
    EXPECT_EQ(c().props.Prop_GameDllState, 0);
    // Still 1 and not the 2 of the direct way: building the board from the props task does not
    // change how the hand was marked.
    EXPECT_EQ(c().props.g_nPropSettleState, 1);
  }
}

}  // namespace
}  // namespace kavo
