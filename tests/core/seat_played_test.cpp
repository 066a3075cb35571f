// The turn record (6) at a full table: the trick end with its blocking pause, the user's turn and
// its buttons, the clock at the seat that acts next, the pass and special-play bubbles, the turn
// clock; and on the running scheduler, what the clock does when the time runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/scheduler.h"
#include "ui/table_handlers.h"
#include "tests/cardplay/hand_fixture.h"
#include "tests/core/trick_fixture.h"

namespace kavo {
namespace {

using testing::PlayedCard;
using testing::Turn;
using SeatPlayedTest = testing::TrickTest;

Turn Next(std::uint8_t seat, std::uint8_t next, std::uint8_t trick) {
  Turn t;
  t.seat = seat;
  t.next = next;
  t.trick = trick;
  return t;
}

TEST_F(SeatPlayedTest, TheUsersTurnByTrickState) {
  struct Case {
    std::uint8_t trick;
    bool cleared;           // the trick ended: the table is cleared, the next play is a free lead
    bool play, hint, pass;  // the buttons shown
    bool mustLead;
  };
  for (Case k : {Case{0, false, true, true, true, false}, {1, true, true, true, false, true},
                 {9, true, true, true, false, true}, {10, true, false, false, false, false},
                 {11, false, false, false, false, false}, {5, false, true, true, true, false}}) {
    SCOPED_TRACE("byte 15 = " + std::to_string(k.trick));
    // The right seat's play of two cards is on the table; the hint state is from an earlier turn.
    Turn before;
    before.seat = 8;
    before.next = 4;
    before.kind = 2;
    before.cards = {{1, 7}, {2, 7}};
    ASSERT_FALSE(Play(before));
    ASSERT_TRUE(m().cardImage3.At(c().table.g_CurPlayImg[3][0]).Visible());
    for (int i = 0; i <= 2; ++i) m().Operation.At(i).SetVisible(false);
    c().table.g_nHintCount = 3;
    c().table.g_nHintCursor = 2;
    c().table.g_bHintsReady = true;
    c().game.g_bMyTurn = false;
    const std::int64_t before500 = f.loop.MonoMs();

    // The left seat passes and the user is next.
    Turn pass = Next(2, 1, k.trick);
    pass.count = 0;
    ASSERT_FALSE(Play(pass));
    EXPECT_EQ(f.loop.MonoMs() - before500, k.cleared ? 500 : 0);
    EXPECT_EQ(m().cardImage3.At(c().table.g_CurPlayImg[3][0]).Visible(), !k.cleared);
    EXPECT_EQ(c().table.g_vLastPlayType, k.cleared ? 0 : 2);
    EXPECT_EQ(m().Operation.At(0).Visible(), k.play);
    EXPECT_EQ(m().Operation.At(1).Visible(), k.hint);
    EXPECT_EQ(m().Operation.At(2).Visible(), k.pass);
    if (k.play) {
      EXPECT_TRUE(m().Operation.At(0).Enabled());
      EXPECT_EQ(m().Operation.At(2).Enabled(), k.pass);
    }
    EXPECT_EQ(c().game.g_bMustLead, k.mustLead);
    const bool hintsReset = k.trick < 10;
    EXPECT_EQ(c().table.g_nHintCount, hintsReset ? 0 : 3);
    EXPECT_EQ(c().table.g_nHintCursor, hintsReset ? 0 : 2);
    EXPECT_EQ(c().table.g_bHintsReady, !hintsReset);
    // Whatever the buttons, the turn is the user's and the clock acts for them.
    EXPECT_TRUE(c().game.g_bMyTurn);
    EXPECT_TRUE(c().game.g_bMayPlayCards);
    EXPECT_TRUE(c().game.g_bTimeoutActs);
  }
}

TEST_F(SeatPlayedTest, TheTrickEndBlocksForHalfASecondBeforeTheTableIsCleared) {
  Turn play;
  play.seat = 4;
  play.next = 8;
  play.cards = {{4, 12, 9}};  // a wildcard with its frame
  ASSERT_FALSE(Play(play));
  ASSERT_TRUE(m().imgYqkuang.At(0).Visible());
  // A timer due during the pause does not run: the pause blocks the thread.
  bool timerRan = false;
  forms::Timer probe(m(), "probe");
  probe.SetInterval(100);
  probe.OnTimer = [&] {
    timerRan = true;
    probe.SetEnabled(false);
  };
  probe.SetEnabled(true);
  const std::int64_t start = f.loop.MonoMs();
  ASSERT_FALSE(Play(Next(8, 1, 1)));
  EXPECT_EQ(f.loop.MonoMs() - start, 500);
  EXPECT_FALSE(timerRan);
  EXPECT_FALSE(m().cardImage2.At(0).Visible());
  EXPECT_FALSE(m().imgYqkuang.At(0).Visible());
  f.loop.RunPending();
  f.loop.Advance(1);
  EXPECT_TRUE(timerRan);
}

TEST_F(SeatPlayedTest, TheTurnClockStartsOnEveryRecordWithItsSeconds) {
  struct Case {
    std::uint8_t seconds;
    bool fast;
    int shown;
  };
  for (Case k : {Case{0, false, 20}, {1, false, 20}, {2, false, 2}, {30, false, 30}, {255, false, 255},
                 {30, true, 1}}) {
    SCOPED_TRACE(std::to_string(k.seconds) + (k.fast ? " fast" : ""));
    c().session.g_bFastSilent = k.fast;
    c().sched.g_vTurnCountdown = false;
    c().sched.g_vTurnTick = 7;
    m().Number.SetVisible(false);
    m().Time_Img.SetVisible(false);
    Turn t = Next(2, 4, 0);
    t.seconds = k.seconds;
    ASSERT_FALSE(Play(t));
    EXPECT_TRUE(c().sched.g_vTurnCountdown);
    EXPECT_EQ(c().sched.g_vTurnTick, 0);
    EXPECT_EQ(c().sched.g_nCountdown, k.shown);
    EXPECT_EQ(m().Number.Caption(), std::to_string(k.shown));
    EXPECT_EQ(m().Number.ForeColor(), 65280u);
    EXPECT_TRUE(m().Number.Visible());
    EXPECT_TRUE(m().Time_Img.Visible());
    const auto& stack = m().Pic1.Children();  // front last
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[stack.size() - 2], &m().Time_Img);
    EXPECT_EQ(stack.back(), &m().Number);
  }
}

// The clock by the seat whose turn it is, at both scales.
class ClockPlaceTest : public SeatPlayedTest, public ::testing::WithParamInterface<float> {};

TEST_P(ClockPlaceTest, TheClockStandsByTheNextSeat) {
  const double s = GetParam();
  c().settings.g_sngScaleX = GetParam();
  c().settings.g_sngScaleY = GetParam();
  const double w = m().Time_Img.Width();
  struct Case {
    std::uint8_t next;
    double left, top;
  };
  for (Case k : {Case{1, 800 * s, 550 * s}, {2, 0.2 * w, 210 * s}, {4, 470 * s, 100 * s}, {8, 1024 * s - 1.2 * w, 210 * s}}) {
    SCOPED_TRACE("next seat " + std::to_string(k.next));
    ASSERT_FALSE(Play(Next(k.next == 1 ? 8 : 1, k.next, 11)));
    EXPECT_DOUBLE_EQ(m().Time_Img.Left(), k.left);
    EXPECT_DOUBLE_EQ(m().Time_Img.Top(), k.top);
    EXPECT_DOUBLE_EQ(m().Number.Left(), k.left + 48 * s);
    EXPECT_DOUBLE_EQ(m().Number.Top(), k.top + 5 * s);
    EXPECT_EQ(c().game.g_bTimeoutActs, k.next == 1);
  }
  // No next seat: the clock stays where it was, restarted and shown; nobody's turn comes.
  c().game.g_bMyTurn = false;
  c().game.g_bTimeoutActs = true;
  c().table.custom[0].seatMask = 0;  // also while the own seat is not known
  Turn none = Next(2, 0, 0);
  none.seconds = 9;
  ASSERT_FALSE(Play(none));
  EXPECT_DOUBLE_EQ(m().Time_Img.Left(), 1024 * s - 1.2 * w);
  EXPECT_EQ(c().sched.g_nCountdown, 9);
  EXPECT_TRUE(m().Time_Img.Visible());
  EXPECT_FALSE(c().game.g_bMyTurn);
  EXPECT_TRUE(c().game.g_bTimeoutActs);
  EXPECT_FALSE(m().Operation.At(0).Visible());
}

INSTANTIATE_TEST_SUITE_P(BothScales, ClockPlaceTest, ::testing::Values(1.0f, 0.78125f));

TEST_F(SeatPlayedTest, PassBubblesShowAfterTheFirstPassOfAHand) {
  // The first pass after the table reset shows nothing.
  ASSERT_TRUE(c().game.g_bSkipPassBubble);
  Turn pass = Next(2, 4, 0);
  pass.count = 0;
  ASSERT_FALSE(Play(pass));
  EXPECT_FALSE(m().Speak.At(1).Visible());
  EXPECT_FALSE(c().game.g_bSkipPassBubble);

  struct Case {
    std::uint8_t seat;
    int position;
    int picture;
  };
  for (Case k : {Case{2, 1, 232}, {4, 2, 235}, {8, 3, 238}}) {
    SCOPED_TRACE(k.position);
    Turn t = Next(k.seat, 0, 0);  // no next seat: the passer's bubble stays
    t.count = 0;
    ASSERT_FALSE(Play(t));
    EXPECT_TRUE(m().Speak.At(k.position).Visible());
    EXPECT_TRUE(testing::ShowsResource(m().Speak.At(k.position), k.picture));
    EXPECT_EQ(c().table.g_nLastPlayerPos, k.position);
    if (k.position > 1) {
      EXPECT_FALSE(m().Speak.At(k.position - 1).Visible());  // the bubble before it went
    }
  }
  // With a next seat, the bubble of the seat before goes when the next one is another.
  Turn t = Next(2, 4, 0);
  t.count = 0;
  ASSERT_FALSE(Play(t));
  EXPECT_FALSE(m().Speak.At(3).Visible());
  EXPECT_TRUE(m().Speak.At(1).Visible());
}

TEST_F(SeatPlayedTest, APassAndTheTurnTakeOnlyAShortPlayOffTheTable) {
  struct Case {
    std::int16_t cards;
    std::uint8_t seat, next;  // the top seat passes, or the turn comes to it
    bool hidden;
  };
  for (Case k : {Case{1, 4, 8, true}, {10, 4, 8, true}, {11, 4, 8, false}, {1, 2, 4, true}, {10, 2, 4, true},
                 {11, 2, 4, false}}) {
    SCOPED_TRACE(std::to_string(k.cards) + " cards, seat " + std::to_string(k.seat));
    auto& play = c().table.g_CurPlayImg[2];
    for (int j = 0; j < k.cards; ++j) play[j] = static_cast<std::int16_t>(j);
    play[27] = k.cards;
    m().cardImage2.At(0).SetVisible(true);
    Turn pass = Next(k.seat, k.next, 0);
    pass.count = 0;
    ASSERT_FALSE(Play(pass));
    EXPECT_EQ(!m().cardImage2.At(0).Visible(), k.hidden);
  }
}

TEST_F(SeatPlayedTest, ThePassOfTheUserShowsNoBubbleButTakesTheUsersPlayAway) {
  c().game.g_bSkipPassBubble = false;
  // The user's own play, laid out by the own play at images 3 and 4.
  c().table.g_CurPlayImg[0][0] = 3;
  c().table.g_CurPlayImg[0][1] = 4;
  c().table.g_CurPlayImg[0][27] = 2;
  m().cardImage0.At(3).SetVisible(true);
  m().cardImage0.At(4).SetVisible(true);
  Turn pass = Next(1, 2, 0);
  pass.count = 0;
  ASSERT_FALSE(Play(pass));
  EXPECT_FALSE(m().cardImage0.At(3).Visible());
  EXPECT_FALSE(m().cardImage0.At(4).Visible());
  EXPECT_FALSE(m().Speak.At(0).Visible());
}

TEST_F(SeatPlayedTest, TheUsersTurnMovesItsPlayToThePreviousOne) {
  c().table.g_PrevPlayImg[0] = {};
  c().table.g_PrevPlayImg[0][0] = 1;
  c().table.g_PrevPlayImg[0][27] = 1;
  c().table.g_CurPlayImg[0][0] = 5;
  c().table.g_CurPlayImg[0][1] = 20;  // names no image: passed over
  c().table.g_CurPlayImg[0][27] = 2;
  for (int i : {1, 5}) m().cardImage0.At(i).SetVisible(true);
  ASSERT_FALSE(Play(Next(8, 1, 0)));
  EXPECT_FALSE(m().cardImage0.At(1).Visible());
  EXPECT_FALSE(m().cardImage0.At(5).Visible());
  EXPECT_EQ(c().table.g_PrevPlayImg[0][27], 2);
  EXPECT_EQ(c().table.g_PrevPlayImg[0][0], 5);
  EXPECT_EQ(c().table.g_PrevPlayImg[0][1], 0);  // not copied
}

TEST_F(SeatPlayedTest, ASpecialPlayShowsAnEmptyBubbleDuringThePumpingWait) {
  // The bubble still holds a pass picture from earlier in the hand.
  c().game.g_bSkipPassBubble = false;
  Turn pass = Next(4, 0, 0);
  pass.count = 0;
  ASSERT_FALSE(Play(pass));
  ASSERT_TRUE(m().Speak.At(2).Picture());

  bool seenDuringWait = false;
  bool seenEmpty = false;
  forms::Timer probe(m(), "probe");
  probe.SetInterval(100);
  probe.OnTimer = [&] {
    seenDuringWait = m().Speak.At(2).Visible();
    seenEmpty = !m().Speak.At(2).Picture();
    probe.SetEnabled(false);
  };
  probe.SetEnabled(true);
  Turn special = Next(4, 8, 0);
  special.kind = 11;
  special.cards = {{1, 5}, {2, 5}, {4, 5}, {8, 5}};
  const std::int64_t start = f.loop.MonoMs();
  ASSERT_FALSE(Play(special));
  EXPECT_GE(f.loop.MonoMs() - start, 300);
  EXPECT_TRUE(seenDuringWait);
  EXPECT_TRUE(seenEmpty);
  EXPECT_TRUE(m().Speak.At(2).Stretch());
  // The next seat differs from the player: its bubble is hidden again at once.
  EXPECT_FALSE(m().Speak.At(2).Visible());
  EXPECT_EQ(c().table.g_nLastPlayerPos, 3);
}

// ---- On the running scheduler ----------------------------------------------------------------

class TurnClockTest : public SeatPlayedTest {
 protected:
  void SetUp() override {
    SeatPlayedTest::SetUp();
    c().game.g_bLoggedIn = true;
    f.socket->AcceptConnect();
    f.loop.Advance(200);  // the login record goes
    seamCalls.clear();
  }
  void Deliver(const Turn& t) {
    const GameMessage m = t.Record();
    f.socket->Deliver(std::span<const std::uint8_t>(m.data(), kRecordSize));
    f.loop.Advance(100);  // dispatched
  }
  int Count(const char* name) const { return static_cast<int>(std::count(seamCalls.begin(), seamCalls.end(), name)); }
};

TEST_F(TurnClockTest, AMustLeadOfTwoSecondsLeadsWhenTheTimeRunsOut) {
  Turn lead = Next(8, 1, 1);
  lead.count = 0;
  lead.seconds = 2;
  Deliver(lead);
  ASSERT_TRUE(c().game.g_bMustLead);
  const std::size_t sentBefore = f.socket->Sent().size();
  f.loop.Advance(2000);
  EXPECT_EQ(f.socket->Sent().size(), sentBefore);
  f.loop.Advance(1000);
  EXPECT_FALSE(c().game.g_bMyTurn);
  EXPECT_FALSE(m().Time_Img.Visible());
  // The suggested lead, the lowest card from the 5s up, went out as the user's Play.
  f.loop.Advance(100);
  const auto& sent = f.socket->Sent();
  ASSERT_EQ(sent.size(), sentBefore + kRecordSize);
  const GameMessage play(std::span<const std::uint8_t>(sent.data() + sent.size() - kRecordSize, kRecordSize));
  EXPECT_EQ(play.Code(), msg::kPlay);
  EXPECT_EQ(play.SubCode(), 2);
  EXPECT_EQ(play[17], 1);
  EXPECT_EQ(play[20], 3);  // the 5, dealt third: its own byte 3
  EXPECT_EQ(c().table.custom[0].count, 9);
}

TEST_F(TurnClockTest, ATurnAfterTheTrickEndsWithoutButtonsPassesWhenTheTimeRunsOut) {
  Turn turn = Next(8, 1, 10);
  turn.count = 0;
  turn.seconds = 2;
  Deliver(turn);
  EXPECT_FALSE(m().Operation.At(0).Visible());
  const std::size_t sentBefore = f.socket->Sent().size();
  f.loop.Advance(3000);
  f.loop.Advance(100);
  const auto& sent = f.socket->Sent();
  ASSERT_EQ(sent.size(), sentBefore + kRecordSize);
  const GameMessage pass(std::span<const std::uint8_t>(sent.data() + sent.size() - kRecordSize, kRecordSize));
  EXPECT_EQ(pass.Code(), msg::kPlay);
  EXPECT_EQ(pass.SubCode(), 1);
  EXPECT_EQ(c().table.custom[0].count, 10);
  EXPECT_FALSE(c().game.g_bMyTurn);
}

TEST_F(TurnClockTest, AnotherSeatsClockOnlyEndsTheUsersTurn) {
  c().game.g_bMyTurn = true;
  Turn other = Next(1, 2, 0);
  other.count = 0;
  other.seconds = 2;
  Deliver(other);
  EXPECT_FALSE(c().game.g_bTimeoutActs);
  const std::size_t sentBefore = f.socket->Sent().size();
  f.loop.Advance(3000);
  EXPECT_FALSE(c().game.g_bMyTurn);
  EXPECT_FALSE(m().Time_Img.Visible());
  // Nothing is played or passed for the user at another seat's time-out.
  f.loop.Advance(100);
  EXPECT_EQ(f.socket->Sent().size(), sentBefore);
  EXPECT_EQ(c().table.custom[0].count, 10);
}

}  // namespace
}  // namespace kavo

namespace kavo {
namespace {

// ---- The previous-trick view over real plays ----------------------------------------------------

class PreviousTrickTest : public testing::TrickTest {
 protected:
  // Two tricks' worth of plays at the left and the top seat: each has a previous and a current play.
  void SetUp() override {
    TrickTest::SetUp();
    ASSERT_FALSE(Play(PlayOf(2, 4, {{1, 5}})));
    ASSERT_FALSE(Play(PlayOf(4, 8, {{2, 6}, {4, 6}})));
    ASSERT_FALSE(Play(PlayOf(2, 4, {{1, 9}})));
    ASSERT_FALSE(Play(PlayOf(4, 8, {{2, 11}, {4, 11}})));
    c().game.g_bLoggedIn = true;
    c().game.g_bInGame = true;
  }
  static Turn PlayOf(std::uint8_t seat, std::uint8_t next, std::vector<PlayedCard> cards) {
    Turn t = Next(seat, next, 0);
    t.cards = std::move(cards);
    return t;
  }
  // The images of a position's current (or previous) play, and whether each is showing.
  std::vector<forms::Image*> Images(int p, bool current) {
    const auto& list = current ? c().table.g_CurPlayImg[p] : c().table.g_PrevPlayImg[p];
    auto* sets = std::array{&m().cardImage0, &m().cardImage1, &m().cardImage2, &m().cardImage3}[p];
    std::vector<forms::Image*> out;
    for (int k = 0; k < list[27]; ++k) out.push_back(&sets->At(list[k]));
    return out;
  }
  bool AllShowing(int p, bool current) {
    auto images = Images(p, current);
    return !images.empty() && std::all_of(images.begin(), images.end(), [](auto* i) { return i->Visible(); });
  }
  bool NoneShowing(int p, bool current) {
    auto images = Images(p, current);
    return std::none_of(images.begin(), images.end(), [](auto* i) { return i->Visible(); });
  }
  void Click() {
    Operation_Click(c(), 4);
    clickedAt_ = f.loop.MonoMs();
  }
  // The view's timer runs out three seconds after the click (a trick end's pause counts in).
  void ViewRunsOut() {
    f.loop.Advance(clickedAt_ + 2999 - f.loop.MonoMs());
    ASSERT_FALSE(c().table.g_bPrevTrickIdle);
    f.loop.Advance(1);
    ASSERT_TRUE(c().table.g_bPrevTrickIdle);
  }
  std::int64_t clickedAt_ = 0;
};

TEST_F(PreviousTrickTest, ThreeSecondsLaterTheCurrentPlaysAreBackInFrontAndTheButtonWorksAgain) {
  ASSERT_TRUE(AllShowing(1, true) && AllShowing(2, true));
  Click();
  EXPECT_TRUE(AllShowing(1, false) && AllShowing(2, false));
  EXPECT_TRUE(NoneShowing(1, true) && NoneShowing(2, true));
  ViewRunsOut();
  EXPECT_FALSE(m().Timerformer.Enabled());
  EXPECT_TRUE(NoneShowing(1, false) && NoneShowing(2, false));
  EXPECT_TRUE(AllShowing(1, true) && AllShowing(2, true));
  // The top seat's pair: its second card over its first, both over the cards played before.
  auto top = Images(2, true);
  EXPECT_TRUE(testing::StackedInOrder({Images(2, false).back(), top[0], top[1]}));
  // Positions 0 and 3 have played nothing: nothing of theirs shows.
  EXPECT_TRUE(NoneShowing(0, true) && NoneShowing(3, true));
  Click();
  EXPECT_TRUE(AllShowing(1, false));
}

TEST_F(PreviousTrickTest, ATrickEndWhileTheViewRunsLeavesTheTableCleared) {
  Click();
  Turn trickEnd = PlayOf(8, 2, {{8, 13}});
  trickEnd.trick = 1;
  ASSERT_FALSE(Play(trickEnd));
  ViewRunsOut();
  for (int p : {1, 2}) EXPECT_TRUE(NoneShowing(p, false) && NoneShowing(p, true)) << p;
  EXPECT_TRUE(AllShowing(3, true));  // the play that ended the trick
}

TEST_F(PreviousTrickTest, APassOrTheTurnWhileTheViewRunsTakesOnlyThatSeatsPlayAway) {
  Click();
  Turn topPasses = Next(4, 8, 0);
  topPasses.count = 0;
  ASSERT_FALSE(Play(topPasses));
  ASSERT_FALSE(Play(Next(8, 2, 0)));  // the right seat passes, and the turn comes to the left seat
  ViewRunsOut();
  for (int p : {1, 2}) EXPECT_TRUE(NoneShowing(p, false) && NoneShowing(p, true)) << p;
}

TEST_F(PreviousTrickTest, APlayMadeWhileTheViewRunsStaysShowing) {
  Click();
  ASSERT_FALSE(Play(PlayOf(2, 8, {{8, 12}})));  // the left seat plays again; the right seat is next
  EXPECT_TRUE(AllShowing(1, true));
  ViewRunsOut();
  EXPECT_TRUE(AllShowing(1, true));
  EXPECT_TRUE(NoneShowing(1, false));
  EXPECT_TRUE(AllShowing(2, true));
}

TEST_F(PreviousTrickTest, AWildcardsFrameLiesOverItsCardAgainAfterTheView) {
  ASSERT_FALSE(Play(PlayOf(8, 2, {{4, 7, 9}})));  // the right seat: a wild 7 standing for a 9
  forms::Image& frame = m().imgYqkuang.At(c().table.g_WildFrameImg[3][0]);
  const forms::Image* card = Images(3, true).at(0);
  ASSERT_TRUE(frame.Visible());
  ASSERT_TRUE(testing::StackedInOrder({card, &frame}));
  Click();
  ViewRunsOut();
  EXPECT_TRUE(card->Visible() && frame.Visible());
  EXPECT_TRUE(testing::StackedInOrder({card, &frame}));
}

TEST_F(PreviousTrickTest, TheUsersPlayThatTheTurnTookAwayStaysAwayAfterTheView) {
  // The user's play is on the table; the turn coming back makes it the previous play, the same cards.
  c().table.g_CurPlayImg[0] = {};
  c().table.g_CurPlayImg[0][0] = 5;
  c().table.g_CurPlayImg[0][1] = 6;
  c().table.g_CurPlayImg[0][27] = 2;
  for (int i : {5, 6}) m().cardImage0.At(i).SetVisible(true);
  ASSERT_FALSE(Play(Next(8, 1, 0)));
  ASSERT_TRUE(NoneShowing(0, true));
  Click();
  EXPECT_TRUE(AllShowing(0, false));
  ViewRunsOut();
  // They would stand over the play buttons of the user's turn: the view's end takes them off again.
  EXPECT_TRUE(NoneShowing(0, true) && NoneShowing(0, false));
  EXPECT_TRUE(AllShowing(1, true) && AllShowing(2, true));
}

}  // namespace
}  // namespace kavo
