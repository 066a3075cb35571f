// The wildcard choice window: its pages of readings, the pick that plays one (or is refused), and
// the cancel that leaves the cards raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardplay/own_play.h"
#include "cardplay/play_rules.h"
#include "tests/cardplay/play_fixture.h"
#include "ui/frm_select.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::PlayCard;
using testing::PlayWildCard;

constexpr std::uint8_t kOwnSeat = 4;
constexpr std::array<std::uint8_t, 2> kCheck = {0xA1, 0x5C};

class WildcardChoice : public testing::PlayTest {
 protected:
  WildcardChoice() {
    SeatedAt(kOwnSeat, kCheck);
  }
  frmSelect* Window() { return c().forms.frmSelect.IfLoaded(); }
  // Readings of three cards set by hand: reading k is the run starting at first + k.
  void OpenWithReadings(int count, int first = 3) {
    Deal({PlayCard(9, 1, 1), PlayCard(8, 1, 2), PlayWildCard(3, 4, 3)});
    TurnComes();
    for (int k = 0; k < 3; ++k) Raise(k);
    TableState& t = c().table;
    for (int k = 0; k < count; ++k) {
      t.g_Readings[k] = {};
      t.g_Readings[k][kReadingKind] = kKindRun;
      for (int i = 0; i < 3; ++i) t.g_Readings[k][kReadingFirstCard + i] = static_cast<std::int16_t>(first + k + i);
    }
    t.g_nReadingCount = static_cast<std::int16_t>(count);
    OpenWildcardChoice(c());
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (auto& label : Window()->lbSelect)
      if (label.Visible()) out.push_back(std::to_string(label.Index()) + ":" + label.Caption());
    return out;
  }
  std::vector<double> ShownTops() {
    std::vector<double> out;
    for (auto& label : Window()->lbSelect)
      if (label.Visible()) out.push_back(label.Top());
    return out;
  }
  int RaisedCount() {
    int n = 0;
    for (int k = 0; k < c().table.custom[0].count; ++k)
      n += m().cardImage0.At(c().table.custom[0].slots[k].imageIndex).Top() < c().table.g_nHandTop;
    return n;
  }
};

TEST_F(WildcardChoice, TwoReadingsOfARaisedRunAndAPickOfTheSecondSendsItWithWholeBytes) {
  Deal({PlayCard(6, 1, 0x21), PlayCard(7, 2, 0x22), PlayWildCard(12, 4, 0x93)});
  TurnComes();
  for (int k = 0; k < 3; ++k) Raise(k);
  PlaySelectedCards(c(), 0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->Visible());
  EXPECT_FALSE(m().Enabled());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0:567", "1:678"}));
  EXPECT_FALSE(Window()->lbNext.Visible() || Window()->lbNext.Enabled());
  EXPECT_TRUE(Window()->lbSelect.At(0).Enabled());
  // Centred over the table, topmost, of its designed size.
  EXPECT_DOUBLE_EQ(Window()->Left(), m().Left() + (m().Width() - Window()->Width()) / 2);
  EXPECT_DOUBLE_EQ(Window()->Top(), m().Top() + (m().Height() - Window()->Height()) / 2);
  EXPECT_TRUE(Window()->Topmost());
  EXPECT_EQ(Window()->Width(), 4170);
  EXPECT_TRUE(Queued().empty());

  Window()->lbSelect.OnClick(1);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(m().Enabled());
  ASSERT_EQ(Queued().size(), 1u);
  GameMessage want(msg::kPlay);
  want.SetSeatMask(kOwnSeat);
  want.SetSubCode(2);
  want[16] = 1;
  want[17] = 3;
  want[18] = kKindRun;
  want[20] = 0x21;
  want[21] = 0x22;
  want[22] = 0x93;
  want[40] = 0x84;  // the wildcard as an 8 of hearts
  want[41] = 12;
  want[42] = 1;
  want[43] = 0x93;
  want.SetCheckBytes(kCheck);
  EXPECT_EQ(Queued()[0], want);
  EXPECT_EQ(c().table.custom[0].count, 0);
}

TEST_F(WildcardChoice, PagesOfFourFiveAndNineReadings) {
  struct Case {
    int readings;
    bool next;
    std::vector<std::string> second;
    std::vector<double> secondTops;
  };
  const Case cases[] = {
      {4, true, {}, {}},
      {5, true, {"4:789"}, {600}},
      {9, true, {"4:789", "5:8910", "6:910J", "7:10JQ", "8:JQK"}, {168, 600, 1032, 1464, 1896}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.readings);
    OpenWithReadings(k.readings);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0:345", "1:456", "2:567", "3:678"}));
    EXPECT_EQ(ShownTops(), (std::vector<double>{600, 1032, 1464, 1896}));
    EXPECT_TRUE(Window()->lbNext.Visible() && Window()->lbNext.Enabled());
    EXPECT_EQ(Window()->lbNext.Caption(), "下一页");
    Window()->lbNext.OnClick();
    EXPECT_EQ(Window()->lbNext.Caption(), "上一页");
    EXPECT_EQ(Shown(), k.second);
    EXPECT_EQ(ShownTops(), k.secondTops);
    Window()->lbNext.OnClick();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0:345", "1:456", "2:567", "3:678"}));
    Window()->lbCancel.OnClick();
  }
}

TEST_F(WildcardChoice, CaptionsNameRanksAndSkipWhatIsNoRank) {
  std::array<std::int16_t, 32> row{};
  const std::int16_t ranks[] = {10, 11, 12, 13, 14, 15, 16, 17, 2, 18};
  for (int i = 0; i < 10; ++i) row[kReadingFirstCard + i] = ranks[i];
  EXPECT_EQ(ReadingCaption(row, 10), "10JQKA2小王大王");
  EXPECT_EQ(ReadingCaption(row, 3), "10JQ");
}

TEST_F(WildcardChoice, CancelLeavesTheCardsRaisedAndASecondPlayOpensItAgainFromScratch) {
  OpenWithReadings(9);
  Window()->lbNext.OnClick();
  Window()->lbCancel.OnClick();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(m().Enabled());
  EXPECT_EQ(RaisedCount(), 3);
  EXPECT_TRUE(c().sched.g_vTurnCountdown);
  EXPECT_TRUE(Queued().empty());
  OpenWithReadings(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0:345", "1:456"}));
  EXPECT_EQ(Window()->lbNext.Caption(), "下一页");
  EXPECT_FALSE(Window()->lbNext.Visible());
}

TEST_F(WildcardChoice, APickThatDoesNotBeatShowsTheNoticeAfterClosingAndTheCardsStayRaised) {
  c().table.g_vLastPlayType = kKindRun;
  c().table.g_nLastPlayCount = 3;
  for (int i = 0; i < 3; ++i) c().table.g_LastPlayCards[i] = (5 + i) << 8 | 1;
  OpenWithReadings(2, 3);  // 3-4-5 and 4-5-6 against 5-6-7
  Window()->lbSelect.OnClick(1);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(m().Enabled());
  ASSERT_TRUE(c().forms.ChuPai.IsLoaded());
  EXPECT_TRUE(c().forms.ChuPai->Visible());
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(RaisedCount(), 3);
}

TEST_F(WildcardChoice, APickWhileDisconnectedOrAfterThePlaySendsNothingAndKeepsTheCards) {
  for (bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "disconnected" : "cards may not go out");
    Connect();
    OpenWithReadings(2);
    if (offline) f.socket->Close();
    else c().game.g_bMayPlayCards = false;
    lbSelect_Click(c(), 1);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(m().Enabled());
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(c().table.custom[0].count, 3);
    EXPECT_EQ(RaisedCount(), 3);
  }
}

TEST_F(WildcardChoice, APickWithNothingRaisedPlaysNothing) {
  OpenWithReadings(2);
  for (int k = 0; k < 3; ++k) m().cardImage0.At(k).SetTop(c().table.g_nHandTop);
  lbSelect_Click(c(), 0);
  EXPECT_TRUE(Queued().empty());
  EXPECT_FALSE(c().forms.ChuPai.IsLoaded());
}

}  // namespace
}  // namespace kavo
