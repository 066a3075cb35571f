// The own play: the Play record byte by byte for the ways cards are placed, and what the play does
// to the hand, the table, the clock, the buttons and the illegal-play notice.
#include <gtest/gtest.h>

#include <cmath>

#include "cardplay/own_play.h"
#include "cardplay/play_rules.h"
#include "tests/cardplay/play_fixture.h"

namespace kavo {
namespace {

// Drives the user's own play from dealt cards to queued record and checks what it leaves behind.
// Deal resets the table and lays the cards, TurnComes starts the clock and shows the buttons,
// Raise lifts card images, and PlaySelectedCards then acts on the lifted ones. The outcome is read
// from the send ring through Queued, from the table's slots and image arrays, and from the
// controls of the main form. Table state that the reset clears has to be written after Deal, or it
// is gone before the play runs.
constexpr auto Card = testing::PlayCard;
constexpr auto WildCard = testing::PlayWildCard;

constexpr std::uint8_t kOwnSeat = 4;
// Two different nonzero bytes, so a record that lacks them or has them swapped fails the
// comparison.
constexpr std::array<std::uint8_t, 2> kCheck = {0xA1, 0x5C};

// A record as the own play should fill it: every byte not named is 0.
GameMessage PlayRecord(std::uint8_t wilds, std::uint8_t kind, std::vector<std::uint8_t> cardBytes,
                       std::vector<std::array<std::uint8_t, 4>> records = {}) {
  GameMessage m(msg::kPlay);
  m.SetSeatMask(kOwnSeat);
  m.SetSubCode(2);
  m[16] = wilds;
  m[17] = static_cast<std::uint8_t>(cardBytes.size());
  m[18] = kind;
  // Card bytes start at 20 and the four-byte records at 40, so 20 card bytes are the most that fit
  // before the two overlap. Record r fills bytes 40 + 4r to 43 + 4r; a second one would take 44 to
  // 47.
  for (std::size_t i = 0; i < cardBytes.size(); ++i) m[20 + i] = cardBytes[i];
  for (std::size_t r = 0; r < records.size(); ++r)
    for (std::size_t b = 0; b < 4; ++b) m[40 + 4 * r + b] = records[r][b];
  m.SetCheckBytes(kCheck);
  return m;
}

class OwnPlay : public testing::PlayTest {
 protected:
  OwnPlay() {
    Connect();
    // Set once here although Deal resets the table each time, so the tests rely on ResetTable
    // leaving the seat mask alone.
    c().table.custom[0].seatMask = kOwnSeat;
    c().net.g_CheckBytes = kCheck;
  }
  // A hand dealt (which resets the table), the turn handed to the user, these cards raised and
  // played.
  void PlayRaised(const std::vector<std::int32_t>& hand, const std::vector<int>& raised) {
    // Deal has to come first: it clears the table and sets the slots and the hand top that Raise
    // reads.
    Deal(hand);
    TurnComes();
    Play(raised);
  }
  // The numbers are slots of the hand as it stands before the play, because the hand closes up
  // once cards leave it.
  void Play(const std::vector<int>& raised) {
    for (int k : raised) Raise(k);
    PlaySelectedCards(c(), 0);
  }
  // Looks the image up through the slot, so it follows the hand and not a fixed image. A top
  // smaller than g_nHandTop means that the card is still raised.
  double TopOf(int slot) { return m().cardImage0.At(c().table.custom[0].slots[slot].imageIndex).Top(); }
  // The 7 is the count TurnComes sets. A clock that the play stops goes back to 15, so a 7 shows
  // it was left alone.
  bool ClockAndButtonsAsTheTurnLeftThem() {
    bool on = c().sched.g_vTurnCountdown && c().sched.g_nCountdown == 7 && m().Number.Visible() && m().Time_Img.Visible();
    for (int i = 0; i <= 2; ++i) on = on && m().Operation.At(i).Visible() && m().Operation.At(i).Enabled();
    return on;
  }
  // IsLoaded is asked first, so the form is not reached through the arrow while it is not loaded.
  bool NoticeShown() { return c().forms.ChuPai.IsLoaded() && c().forms.ChuPai->Visible(); }
};

// A natural card sends the low four bits of its byte, 0x2B as 0x0B, and so does a wildcard
// standing for its own rank, 0x41 as 0x01. A wildcard standing for another rank sends its whole
// byte and gets a record: in 0x78, 6, 1, 0x42 the first byte holds the stood-for rank 7 and the
// suit 8, then come its own rank 6, a 1 and its byte. Run bytes go in rank order, not hand order.
TEST_F(OwnPlay, RecordsCarryTheCardBytesAndTheWildcardsStandingIn) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> hand;  // all raised
    GameMessage want;
  };
  // Each set has a single reading, so it is sent at once and the wildcard choice does not open.
  const std::vector<Case> cases = {
      {"a single 9 sends its byte's low four bits", {Card(9, 1, 0x2B)}, PlayRecord(0, 1, {0x0B})},
      {"5, 8 and two wildcards of 6 as 5-6-7-8: the first is a natural 6, the second stands for 7",
       {Card(5, 2, 0x13), Card(8, 4, 0x24), WildCard(6, 2, 0x41), WildCard(6, 8, 0x42)},
       PlayRecord(2, 3, {0x03, 0x01, 0x42, 0x04}, {{0x78, 6, 1, 0x42}})},
      {"9, 9 and a wildcard of 5 as a triple", {Card(9, 1, 0x31), Card(9, 2, 0x32), WildCard(5, 4, 0x53)},
       PlayRecord(1, 5, {0x01, 0x02, 0x53}, {{0x94, 5, 1, 0x53}})},
      {"8, 8, 8 and a wildcard as a four: no record", {Card(8, 1, 0x61), Card(8, 2, 0x62), Card(8, 4, 0x63),
                                                        WildCard(11, 8, 0x7F)},
       PlayRecord(1, 6, {0x01, 0x02, 0x03, 0x0F})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Empties the send ring; otherwise Queued would still return the previous case's record first.
    c().net.g_lSendRead = c().net.g_lSendWrite = 0;
    std::vector<int> all;
    for (std::size_t i = 0; i < k.hand.size(); ++i) all.push_back(static_cast<int>(i));
    PlayRaised(k.hand, all);
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0], k.want);
  }
}

// The fixture has set g_CheckBytes, yet the expected record has none: PassRecord returns the pass
// without them.
TEST_F(OwnPlay, APassCarriesOnlyTheSeatAndItsSubCode) {
  GameMessage want(msg::kPlay);
  want.SetSeatMask(kOwnSeat);
  want.SetSubCode(1);
  EXPECT_EQ(PassRecord(c()), want);
}

// Takes the steps by hand that follow a choice between readings. Reading 0 is 5-6-7 and reading 1
// is 6-7-8, so index 1 makes the queen wildcard an 8 of suit 4, which gives 0x84. From this path
// the naturals go out as 0x21 and 0x22, not cut to 1 and 2.
TEST_F(OwnPlay, TheWildcardChoiceSendsWholeBytesAndLeavesThePreviousPlayAlone) {
  Deal({Card(6, 1, 0x21), Card(7, 2, 0x22), WildCard(12, 4, 0x93)});
  TurnComes();
  for (int k = 0; k < 3; ++k) Raise(k);
  const RaisedCards raised = SelectRaisedCards(c());
  // Has to run before PlayReading, since it fills the readings in the table that the index picks
  // from.
  ASSERT_NE(ClassifyPlay(c().table, 0, raised.count(), raised.values()), 0);
  ASSERT_EQ(c().table.g_nReadingCount, 2);
  // A marker written after Deal, which would clear it. The images in this hand are 0 to 2, so a 9
  // that is still there proves the row was not overwritten.
  c().table.g_PrevPlayImg[0][0] = 9;
  PlayReading(c(), raised, 1, PlayedFrom::WildcardChoice);
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_EQ(Queued()[0], PlayRecord(1, 3, {0x21, 0x22, 0x93}, {{0x84, 12, 1, 0x93}}));
  EXPECT_EQ(c().table.g_PrevPlayImg[0][0], 9);
  // Column 27 of a row holds the number of cards played; the columns from 0 hold their image
  // numbers.
  EXPECT_EQ(c().table.g_CurPlayImg[0][27], 3);
}

TEST_F(OwnPlay, NothingHappensWhenNotConnectedOrNothingIsRaised) {
  PlayRaised({Card(9, 1, 0x2B), Card(10, 1, 0x2C)}, {});
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(ClockAndButtonsAsTheTurnLeftThem());
  f.socket->Close();
  // Deals again and hands the turn over again, so the checks below start from a fresh clock and
  // not from the first half.
  PlayRaised({Card(9, 1, 0x2B), Card(10, 1, 0x2C)}, {0});
  EXPECT_TRUE(Queued().empty());
  EXPECT_LT(TopOf(0), c().table.g_nHandTop);
  EXPECT_TRUE(ClockAndButtonsAsTheTurnLeftThem());
  EXPECT_FALSE(c().forms.ChuPai.IsLoaded());
}

TEST_F(OwnPlay, SevensOnEightsShowTheNoticeAndChangeNothing) {
  // Set before the deal inside PlayRaised, so the last play has to survive the table reset.
  // Without it a pair of 7s would be a legal lead.
  LastPlay(kKindPair, {8, 8});
  PlayRaised({Card(7, 1, 0x11), Card(7, 2, 0x12), Card(9, 1, 0x13)}, {0, 1});
  EXPECT_TRUE(NoticeShown());
  EXPECT_TRUE(Queued().empty());
  EXPECT_LT(TopOf(0), c().table.g_nHandTop);
  EXPECT_LT(TopOf(1), c().table.g_nHandTop);
  EXPECT_EQ(c().table.custom[0].count, 3);
  EXPECT_TRUE(ClockAndButtonsAsTheTurnLeftThem());
  EXPECT_TRUE(c().game.g_bMayPlayCards);
}

TEST_F(OwnPlay, AnIllegalSetAndAServerKindShowTheNotice) {
  PlayRaised({Card(7, 1, 0x11), Card(9, 2, 0x12)}, {0, 1});
  EXPECT_TRUE(NoticeShown());
  // Hides the notice from the first play, so the second check can pass only if the second play
  // shows it again.
  c().forms.ChuPai->SetVisible(false);
  // Four 8s are a legal set by themselves; the notice comes from the comparison, where a four does
  // not beat kind 10.
  LastPlay(10, {3, 3, 3, 3});
  PlayRaised({Card(8, 1, 0x11), Card(8, 2, 0x12), Card(8, 4, 0x13), Card(8, 8, 0x14)}, {0, 1, 2, 3});
  EXPECT_TRUE(NoticeShown());
  EXPECT_TRUE(Queued().empty());
}

TEST_F(OwnPlay, ATripleGoesOutOnARunOfSingles) {
  LastPlay(kKindRun, {4, 5, 6});
  PlayRaised({Card(9, 1, 0x31), Card(9, 2, 0x32), Card(9, 8, 0x34), Card(12, 1, 0x40)}, {0, 1, 2});
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_EQ(Queued()[0], PlayRecord(0, 5, {1, 2, 4}));
  EXPECT_EQ(c().table.custom[0].count, 1);
}

TEST_F(OwnPlay, SeveralReadingsOpenTheChoiceAndSendNothing) {
  PlayRaised({Card(6, 1, 0x21), Card(7, 2, 0x22), WildCard(12, 4, 0x93)}, {0, 1, 2});
  EXPECT_EQ(c().table.g_nReadingCount, 2);
  ASSERT_NE(c().forms.frmSelect.IfLoaded(), nullptr);
  EXPECT_TRUE(c().forms.frmSelect->Visible());
  // The main form is disabled while the choice is open, and the cards stay raised in the hand
  // until a reading is picked.
  EXPECT_FALSE(m().Enabled());
  EXPECT_TRUE(Queued().empty());
  EXPECT_LT(TopOf(2), c().table.g_nHandTop);
  EXPECT_TRUE(ClockAndButtonsAsTheTurnLeftThem());
}

TEST_F(OwnPlay, OutOfTurnTheClockStopsAndNothingIsSentOrMoved) {
  // Has to be set before PlayRaised, because TurnComes copies it into g_bMyTurn.
  myTurn = false;
  PlayRaised({Card(9, 1, 0x2B), Card(10, 1, 0x2C)}, {0});
  EXPECT_TRUE(Queued().empty());
  EXPECT_FALSE(c().sched.g_vTurnCountdown);
  EXPECT_EQ(c().sched.g_nCountdown, 15);
  EXPECT_FALSE(c().game.g_bMayPlayCards);
  EXPECT_FALSE(m().Number.Visible());
  EXPECT_FALSE(m().Time_Img.Visible());
  for (int i = 0; i <= 2; ++i) EXPECT_FALSE(m().Operation.At(i).Visible() || m().Operation.At(i).Enabled());
  EXPECT_EQ(c().table.custom[0].count, 2);
  EXPECT_LT(TopOf(0), c().table.g_nHandTop);
  // A played card takes the width of the cards on the table, so equal widths show that this one
  // was not resized.
  EXPECT_EQ(m().cardImage0.At(0).Width(), m().cardImage0.At(1).Width());
}

TEST_F(OwnPlay, ThreeOfThirteenLeaveTheHandClosedUpAndLieAtTheAnchor) {
  std::vector<std::int32_t> hand;
  for (int r = 3; r <= 15; ++r) hand.push_back(Card(r, 2, static_cast<std::uint8_t>(r)));
  // Shown beforehand so that the last check can tell that a legal play hides it.
  ShowIllegalPlayNotice(c());
  PlayRaised(hand, {4, 5, 6});  // 7-8-9
  ASSERT_EQ(Queued().size(), 1u);
  const SeatRecord& own = c().table.custom[0];
  ASSERT_EQ(own.count, 10);
  // The slots close up but keep their image numbers: slot 4 now shows image 7, because images 4 to
  // 6 went to the table.
  const std::vector<int> left = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(own.slots[i].imageIndex, left[i]);
    const forms::Image& q = m().cardImage0.At(left[i]);
    // For ten cards the row starts at 500 - 1.49 * 90 = 365.9, and each card lies 0.22 * 86 =
    // 18.92 further right. The 500 is the seat's left anchor at full scale.
    EXPECT_DOUBLE_EQ(q.Left(), 500 - (0.11 * 10 + 0.39) * 90 + 0.22 * 86 * i);
    EXPECT_EQ(q.Top(), 566);
    EXPECT_TRUE(q.Visible());
  }
  const forms::Image& played = m().cardImage1.At(0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const forms::Image& p = m().cardImage0.At(4 + i);
    EXPECT_EQ(p.Top(), 420);
    EXPECT_EQ(p.Width(), played.Width());
    EXPECT_EQ(p.Height(), played.Height());
    // The same centring with three cards: 500 - 90 * 0.72 = 435.2 for the first one.
    EXPECT_DOUBLE_EQ(p.Left(), 500 - 90 * (0.39 + 0.11 * 3) + 0.22 * played.Width() * i);
    EXPECT_TRUE(p.Visible());
    EXPECT_EQ(c().table.g_CurPlayImg[0][i], 4 + i);
    EXPECT_EQ(c().table.g_PrevPlayImg[0][i], 4 + i);
  }
  EXPECT_EQ(c().table.g_CurPlayImg[0][27], 3);
  EXPECT_FALSE(c().game.g_bMayPlayCards);
  EXPECT_FALSE(c().sched.g_vTurnCountdown);
  EXPECT_FALSE(m().Number.Visible());
  for (int i = 0; i <= 2; ++i) EXPECT_FALSE(m().Operation.At(i).Visible() || m().Operation.At(i).Enabled());
  EXPECT_FALSE(c().forms.ChuPai->Visible());
}

TEST_F(OwnPlay, ANoticeNeverShownIsNotLoadedByTheFirstLegalPlay) {
  PlayRaised({Card(9, 1, 0x2B)}, {0});
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_FALSE(c().forms.ChuPai.IsLoaded());
}

TEST_F(OwnPlay, AWildcardIsFramedWhileOneOfTheFourFramesIsFree) {
  Deal({WildCard(10, 4, 0x55), WildCard(11, 4, 0x56)});
  TurnComes();
  // Column 5 counts the frames a seat uses. Seats 1 and 3 hold 2 + 1 = 3 of the four, so the next
  // free frame is image 3.
  c().table.g_WildFrameImg[1][5] = 2;
  c().table.g_WildFrameImg[3][5] = 1;
  Play({0});
  const forms::Image& frame = m().imgYqkuang.At(3);
  EXPECT_TRUE(frame.Visible());
  EXPECT_EQ(frame.Top(), m().cardImage0.At(0).Top());
  EXPECT_EQ(frame.Left(), m().cardImage0.At(0).Left());
  EXPECT_EQ(c().table.g_WildFrameImg[0][0], 3);
  EXPECT_EQ(c().table.g_WildFrameImg[0][5], 1);

  // With all four in use the next wildcard goes out unframed and nothing is recorded.
  TurnComes();
  // Hidden by hand, so a frame the second play might show would be noticed; the counts still say 1
  // + 2 + 1 = 4 in use.
  for (int i = 0; i < 4; ++i) m().imgYqkuang.At(i).SetVisible(false);
  // Slot 0 again: the second wildcard moved there when the first one left.
  Play({0});
  ASSERT_EQ(Queued().size(), 2u);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(m().imgYqkuang.At(i).Visible());
  EXPECT_EQ(c().table.g_WildFrameImg[0][5], 1);
}

TEST_F(OwnPlay, ARaisedCardThatIsNeitherNaturalNorWildStaysInTheHand) {
  // Bits 16 to 19 hold 2, where a natural card has 0 and a wildcard 1.
  const std::int32_t odd = Card(12, 1, 0x77) | 2 << 16;
  PlayRaised({Card(9, 1, 0x2B), odd}, {0, 1});
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_EQ(Queued()[0], PlayRecord(0, 1, {0x0B}));
  ASSERT_EQ(c().table.custom[0].count, 1);
  EXPECT_EQ(c().table.custom[0].slots[0].value, odd);
}

}  // namespace
}  // namespace kavo
