// The turn's buttons (play, hint, pass), the hand's buttons (sort, previous trick, lower all) and
// the call buttons: what each press raises, sends and takes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cardplay/hand_order.h"
#include "cardplay/own_play.h"
#include "cardplay/play_rules.h"
#include "tests/cardplay/hand_fixture.h"
#include "tests/cardplay/play_fixture.h"
#include "ui/illegal_play_notice.h"
#include "ui/play_buttons.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::PlayCard;
using testing::PlayWildCard;

// Used as a seat mask, not an index: the same value goes into SetSeatMask when an expected message
// is built.
constexpr std::uint8_t kOwnSeat = 4;
constexpr std::array<std::uint8_t, 2> kCheck = {0xA1, 0x5C};

// Seats the player with a known mask and known check bytes, so that tests can compare whole queued
// messages. The index given to Operation_Click picks the button: 0 play, 1 hint, 2 pass, 3 sort, 4
// previous trick, 5 lower all.
class PlayButtons : public testing::PlayTest {
 protected:
  PlayButtons() {
    SeatedAt(kOwnSeat, kCheck);
    c().settings.g_bEffectsOn = false;
  }
  // Which hand slots stand above the resting line.
  std::vector<int> RaisedSlots() {
    // Top grows downwards, so a raised card has the smaller Top; a card exactly on the line is not
    // counted. Slots are walked upwards, so the expected lists must be in ascending order.
    std::vector<int> out;
    for (int k = 0; k < c().table.custom[0].count; ++k)
      if (m().cardImage0.At(c().table.custom[0].slots[k].imageIndex).Top() < c().table.g_nHandTop) out.push_back(k);
    return out;
  }
  // The pass that should be queued: the program's own record with this fixture's check bytes
  // filled in, ready to compare whole with Queued().
  GameMessage Pass() {
    GameMessage pass = PassRecord(c());
    pass.SetCheckBytes(kCheck);
    return pass;
  }
};

// Against a single 9 the hand Q, J, 10, 6 gives three rows, the lowest first: the 10 in slot 2,
// the J in slot 1, the Q in slot 0. The fourth press wraps round to slot 2. The 6 in slot 3 is
// raised before each press and must never appear in the result.
TEST_F(PlayButtons, FourHintPressesOverThreeRowsRaiseRowsZeroOneTwoZeroEachLoweringFirst) {
  Deal({PlayCard(12, 1, 1), PlayCard(11, 2, 2), PlayCard(10, 4, 3), PlayCard(6, 8, 4)});
  TurnComes();
  LastPlay(kKindSingle, {9});
  std::vector<std::vector<int>> seen;
  for (int press = 0; press < 4; ++press) {
    Raise(3);  // the user's own choice goes back down too
    Operation_Click(c(), 1);
    seen.push_back(RaisedSlots());
    for (int k : seen.back()) {
      forms::Image& card = m().cardImage0.At(c().table.custom[0].slots[k].imageIndex);
      EXPECT_DOUBLE_EQ(card.Top(), c().table.g_nHandTop - card.Height() / 5);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{2}, {1}, {0}, {2}}));
  // Still 3 after four presses: it counts the rows found, not the presses made.
  EXPECT_EQ(c().table.g_nHintCount, 3);
  EXPECT_TRUE(Queued().empty());
}

// The hint and the play button are checked as a pair: the slots the hint raised stay raised, and
// pressing play then either queues one message or shows the notice. In the last case two 10s and
// two wildcards make the four, and the ace in slot 0 stays down.
TEST_F(PlayButtons, HintRowsRaiseTheCardsTheyCountedAndThePlayButtonTakesThem) {
  struct Case {
    const char* what;
    int kind;
    std::vector<int> last;
    std::vector<std::int32_t> hand;  // sorted highest first, as the deal leaves it
    std::vector<int> raised;
    bool accepted = true;  // 出牌 sends what the hint raised
  };
  const Case cases[] = {
      // The search offers a natural and a wildcard as a pair, which the play rules do not take.
      {"a pair row of one natural 9 takes the wildcard, not the king", kKindPair, {8, 8},
       {PlayCard(13, 1, 1), PlayCard(9, 2, 2), PlayWildCard(3, 4, 3)}, {1, 2}, false},
      {"a pair of 9s takes both 9s, no wildcard", kKindPair, {8, 8},
       {PlayCard(13, 1, 1), PlayCard(9, 2, 2), PlayCard(9, 4, 3), PlayWildCard(3, 4, 4)}, {1, 2}},
      {"a triple raises three", kKindTriple, {6, 6, 6},
       {PlayCard(10, 1, 1), PlayCard(10, 2, 2), PlayCard(10, 4, 3), PlayCard(4, 4, 4)}, {0, 1, 2}},
      {"a four raises four", kKindFour, {6, 6, 6, 6},
       {PlayCard(14, 1, 1), PlayCard(10, 2, 2), PlayCard(10, 4, 3), PlayWildCard(3, 4, 4), PlayWildCard(3, 8, 5)},
       {1, 2, 3, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Deal(k.hand);
    TurnComes();
    LastPlay(k.kind, k.last);
    Operation_Click(c(), 1);
    EXPECT_EQ(RaisedSlots(), k.raised);
    Operation_Click(c(), 0);
    EXPECT_EQ(Queued().size(), k.accepted ? 1u : 0u);
    // IsLoaded is asked first, so the form's visibility is read only when the form exists.
    EXPECT_EQ(c().forms.ChuPai.IsLoaded() && c().forms.ChuPai->Visible(), !k.accepted);
    // Moving the read index up to the write index empties the queue, and the notice is hidden, so
    // neither result carries over into the next case.
    c().net.g_lSendRead = c().net.g_lSendWrite;
    HideIllegalPlayNotice(c());
  }
}

// Neither the 6 nor the 5 beats a single 14, so the hint itself queues the pass. Slot 0 is raised
// beforehand to show that passing also lowers the hand, and the countdown must return to the
// turn's 15 seconds.
TEST_F(PlayButtons, AHintWithNothingToFollowPassesWithAllThePassesEffects) {
  Deal({PlayCard(6, 1, 1), PlayCard(5, 2, 2)});
  TurnComes();
  LastPlay(kKindSingle, {14});
  Raise(0);
  c().session.g_nTurnSeconds = 15;
  Operation_Click(c(), 1);
  EXPECT_EQ(Queued(), (std::vector<GameMessage>{Pass()}));
  EXPECT_TRUE(RaisedSlots().empty());
  EXPECT_FALSE(c().sched.g_vTurnCountdown);
  EXPECT_EQ(c().sched.g_nCountdown, 15);
  EXPECT_FALSE(m().Number.Visible());
  EXPECT_FALSE(m().Time_Img.Visible());
  EXPECT_FALSE(c().game.g_bMayPlayCards);
  EXPECT_TRUE(c().game.g_bMyTurn);  // until the server moves the turn
  // Resource numbers of the normal pictures, by button: 178 for button 0, 181 for button 1, 184
  // for button 2.
  const int normal[] = {178, 181, 184};
  for (int i = 0; i <= 2; ++i) {
    EXPECT_FALSE(m().Operation.At(i).Visible()) << i;
    EXPECT_FALSE(m().Operation.At(i).Enabled()) << i;
    EXPECT_TRUE(Shows(m().Operation.At(i), Resource(normal[i]))) << i;
  }
}

// With no play to follow, the hint lowers the 9 the user raised and lifts the pair of 5s in slots
// 1 and 2.
TEST_F(PlayButtons, AHintOnAFreeLeadSuggestsAndNeverPasses) {
  Deal({PlayCard(9, 1, 1), PlayCard(5, 2, 2), PlayCard(5, 4, 3)});
  TurnComes();
  LastPlay(0, {});
  Raise(0);
  Operation_Click(c(), 1);
  EXPECT_EQ(RaisedSlots(), (std::vector<int>{1, 2}));
  // The lead suggestion lifts by a fixed 20, whereas a hint that follows a play lifts by a fifth
  // of the card's height.
  EXPECT_EQ(m().cardImage0.At(1).Top(), c().table.g_nHandTop - 20);
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(m().Operation.At(0).Visible());
}

// Out of turn, the pass button still resets the clock to 15 and hides its pictures, but queues
// nothing, keeps the buttons and leaves the raised card up.
TEST_F(PlayButtons, APassOutOfTurnOnlyStopsTheClockAndNothingWorksBeforeTheLogin) {
  Deal({PlayCard(6, 1, 1)});
  TurnComes();
  c().game.g_bMyTurn = false;
  c().session.g_nTurnSeconds = 15;
  Raise(0);
  Operation_Click(c(), 2);
  EXPECT_TRUE(Queued().empty());
  EXPECT_FALSE(c().sched.g_vTurnCountdown);
  EXPECT_EQ(c().sched.g_nCountdown, 15);
  EXPECT_FALSE(m().Number.Visible());
  EXPECT_FALSE(m().Time_Img.Visible());
  EXPECT_TRUE(m().Operation.At(2).Visible() && m().Operation.At(2).Enabled());
  EXPECT_EQ(RaisedSlots(), (std::vector<int>{0}));

  // The countdown runs again here, so a press that slipped past the login check would show. Slot 0
  // is still raised from above, which also proves that button 5 lowered nothing.
  TurnComes();
  c().game.g_bLoggedIn = false;
  for (int i = 0; i <= 5; ++i) Operation_Click(c(), i);
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(c().sched.g_vTurnCountdown);
  EXPECT_EQ(RaisedSlots(), (std::vector<int>{0}));
}

// The notice goes whatever the index, even for 6, which is none of the six buttons, and even when
// the player is not on turn.
TEST_F(PlayButtons, AnyPressHidesTheIllegalPlayNotice) {
  Deal({PlayCard(6, 1, 1)});
  for (int i = 0; i <= 6; ++i) {
    ShowIllegalPlayNotice(c());
    c().game.g_bMyTurn = false;
    Operation_Click(c(), i);
    EXPECT_FALSE(c().forms.ChuPai->Visible()) << i;
  }
}

TEST_F(PlayButtons, TheSortButtonAlternatesTheTwoArrangementsFirstTheFirst) {
  // Four black 9s: the second arrangement puts them before the king.
  const std::vector<std::int32_t> hand = {PlayCard(13, 1, 1), PlayCard(9, 8, 2), PlayCard(9, 2, 3),
                                          PlayCard(9, 8, 4), PlayCard(9, 2, 5), PlayCard(3, 8, 6)};
  // The hand as the user sees it: the cards from left to right.
  auto values = [&] {
    // Sorted by the pictures' Left rather than by slot number, since the order on the screen is
    // what is being compared.
    std::vector<std::pair<double, std::int32_t>> byLeft;
    for (int k = 0; k < c().table.custom[0].count; ++k) {
      const CardSlot& slot = c().table.custom[0].slots[k];
      byLeft.emplace_back(m().cardImage0.At(slot.imageIndex).Left(), slot.value);
    }
    std::sort(byLeft.begin(), byLeft.end());
    std::vector<std::int32_t> v;
    for (const auto& [left, value] : byLeft) v.push_back(value);
    return v;
  };
  // The arrangements called in turn on the same hand, first the first.
  const auto n = static_cast<std::int16_t>(hand.size());
  // The expected orders come from calling the arrangements directly, one after the other on the
  // same cards, because the button also works on the hand as its previous press left it.
  Deal(hand);
  std::vector<std::vector<std::int32_t>> want;
  ArrangeHandAlt1(c(), 0, n, 0, 0);
  want.push_back(values());
  ArrangeHandAlt2(c(), 0, n, 0, 0);
  want.push_back(values());
  ArrangeHandAlt1(c(), 0, n, 0, 0);
  want.push_back(values());
  // If both arrangements gave the same order, the comparison below could not tell whether the
  // button alternates.
  ASSERT_NE(want[0], want[1]);
  Deal(hand);
  c().game.g_bInGame = true;
  // True selects the first arrangement. The three presses take the flag from true to false, true
  // and false again, so the last check below, with no hand in play, would find true if that press
  // had still switched it.
  c().game.g_bAltArrange = true;  // as the hand's first card leaves it
  std::vector<std::vector<std::int32_t>> seen;
  for (int press = 0; press < 3; ++press) {
    Operation_Click(c(), 3);
    seen.push_back(values());
  }
  EXPECT_EQ(seen, want);
  c().game.g_bInGame = false;
  Operation_Click(c(), 3);
  EXPECT_FALSE(c().game.g_bAltArrange);  // no hand: nothing
}

// No turn is set up here: lowering the cards does not depend on it.
TEST_F(PlayButtons, TheLowerButtonLowersEveryRaisedCard) {
  Deal({PlayCard(13, 1, 1), PlayCard(9, 2, 2), PlayCard(5, 2, 3)});
  Raise(0);
  Raise(2);
  Operation_Click(c(), 5);
  EXPECT_TRUE(RaisedSlots().empty());
}

// Each row lists image indices from element 0 on, with their number in element 27. The timer's
// handler is called directly, so the test does not wait the three seconds.
TEST_F(PlayButtons, ThePreviousTrickShowsForThreeSecondsThenTheCurrentPlaysComeBack) {
  Deal({PlayCard(13, 1, 1)});
  TableState& t = c().table;
  auto& left = m().cardImage1;
  // Position 1's play now: images 4 and 5; before it: 1 and 2. Position 2 has none.
  t.g_CurPlayImg[1] = {};
  t.g_CurPlayImg[1][0] = 4;
  t.g_CurPlayImg[1][1] = 5;
  t.g_CurPlayImg[1][27] = 2;
  t.g_PrevPlayImg[1] = {};
  t.g_PrevPlayImg[1][0] = 1;
  t.g_PrevPlayImg[1][1] = 2;
  t.g_PrevPlayImg[1][27] = 2;
  // A count of 0 marks a position without a play, so there is nothing of it to hide or show.
  t.g_CurPlayImg[2][27] = 0;
  t.g_PrevPlayImg[2][27] = 0;
  for (int k : {4, 5}) left.At(k).SetVisible(true);
  c().game.g_bInGame = true;
  Operation_Click(c(), 4);
  EXPECT_FALSE(left.At(4).Visible() || left.At(5).Visible());
  EXPECT_TRUE(left.At(1).Visible() && left.At(2).Visible());
  EXPECT_TRUE(m().Timerformer.Enabled());
  EXPECT_FALSE(t.g_bPrevTrickIdle);
  // Hidden by hand as a probe: a second press that started the view again would make this image
  // visible. It is shown again afterwards so that the timer's hiding of it is really tested.
  left.At(1).SetVisible(false);
  Operation_Click(c(), 4);  // a view runs: nothing
  EXPECT_FALSE(left.At(1).Visible());
  left.At(1).SetVisible(true);

  Timerformer_Timer(c());
  EXPECT_FALSE(m().Timerformer.Enabled());
  EXPECT_TRUE(t.g_bPrevTrickIdle);
  EXPECT_FALSE(left.At(1).Visible() || left.At(2).Visible());
  EXPECT_TRUE(left.At(4).Visible() && left.At(5).Visible());
  // Being visible is not enough: the returning cards must also overlap in the order they were
  // played.
  EXPECT_TRUE(testing::StackedInOrder({&left.At(4), &left.At(5)}));
}

// ---- Call buttons ----------------------------------------------------------------------------

TEST_F(PlayButtons, TheCallButtonsAnswerShowOrGiveUpOnceAndGoAway) {
  struct Case {
    const char* what;
    int index;
    std::int32_t lastDealt;
    std::array<std::uint8_t, 3> bytes;  // 11, 12, 13
  };
  const Case cases[] = {
      {"show with the ace of spades", 0, PlayCard(14, 8, 0x30), {1, 14, 8}},
      {"show with the ace of clubs", 0, PlayCard(14, 2, 0x30), {1, 14, 2}},
      {"show without an ace", 0, PlayCard(13, 8, 0x30), {1, 0, 0}},
      {"give up with the ace", 1, PlayCard(14, 8, 0x30), {2, 0, 0}},
      {"another index answers nothing", 3, PlayCard(14, 8, 0x30), {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c().net.g_lSendRead = c().net.g_lSendWrite;
    c().table.g_lLastDealtCard = k.lastDealt;
    c().game.g_bBidding = true;
    // The previous case took the buttons and the clock away, so they are put back; otherwise the
    // checks that they vanish would pass without the click doing anything.
    for (int i = 0; i <= 1; ++i) {
      m().jiaoPai.At(i).SetEnabled(true);
      m().jiaoPai.At(i).SetVisible(true);
    }
    m().Number.SetVisible(true);
    m().Time_Img.SetVisible(true);
    jiaoPai_Click(c(), k.index);
    GameMessage want(msg::kShowAce);
    want.SetSeatMask(kOwnSeat);
    want[11] = k.bytes[0];
    want[12] = k.bytes[1];
    want[13] = k.bytes[2];
    want.SetCheckBytes(kCheck);
    EXPECT_EQ(Queued(), (std::vector<GameMessage>{want}));
    for (int i = 0; i <= 1; ++i) EXPECT_FALSE(m().jiaoPai.At(i).Visible() || m().jiaoPai.At(i).Enabled()) << i;
    EXPECT_FALSE(c().game.g_bBidding);
    EXPECT_FALSE(m().Number.Visible() || m().Time_Img.Visible());
  }
}

}  // namespace
}  // namespace kavo
