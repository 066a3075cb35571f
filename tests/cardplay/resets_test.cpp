// The table reset and the two hand resets: what they hide, size and clear, at both scales, and
// how the queue reset keeps the framing of a record that is only partly received.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "cardplay/hand_model.h"
#include "cardplay/layout.h"
#include "core/client.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

// A client whose table is laid out as at start-up, at the given scale.
struct TableFixture : testing::ClientFixture {
  // The scale is set before the layout calls, so the layout and a later ResetTable both work at
  // it. The layout is required: it creates the card images that ResetTable walks through.
  explicit TableFixture(float scale = 1.0f) {
    c().settings.g_sngScaleX = scale;
    c().settings.g_sngScaleY = scale;
    BuildPictureIdTables(c());
    LayoutSeatControls(c());
    LayoutPlayArea(c());
  }
  MainForm& f() { return c().Main(); }
};

// Walks the children from the end of the list, where the front of the z-order is, and skips
// windowed controls and those without a run-time appearance. The first one left is the foremost
// drawn control, so the answer is whether that is the given one. A host without such a child gives
// false.
bool InFrontOfAllImages(const forms::Control& control) {
  const auto& children = control.Host().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (!(*it)->IsWindowed() && !(*it)->IsInvisibleAtRunTime()) return *it == &control;
  return false;
}

// Shows everything the table reset hides and dirties what it clears, as a hand in progress would.
void MessUpTheTable(Client& c) {
  MainForm& f = c.Main();
  for (auto* arr : {&f.cardImage0, &f.cardImage1, &f.cardImage2, &f.cardImage3})
    for (auto& img : *arr) {
      img.SetVisible(true);
      img.SetEnabled(false);
      // The odd position and size are fingerprints: after the reset a left of 1 shows that a card
      // was not moved, and a width of 3 that it was not resized.
      img.Move(1, 2, 3, 4);
    }
  for (auto* arr : {&f.shanImage, &f.Operation, &f.jiaoPai, &f.imgYqkuang, &f.ImagA})
    for (auto& img : *arr) {
      img.SetVisible(true);
      // Enabled as well as shown, because the reset must also disable two of these arrays, jiaoPai
      // and ImagA.
      img.SetEnabled(true);
    }
  for (auto& l : f.lbfont) l.SetVisible(true);
  for (forms::Control* ctl : std::initializer_list<forms::Control*>{&f.Time_Img, &f.Number, &f.lblBeishu, &f.imgBeishu,
                                                                    &f.imgAllCards, &f.lbwealth, &f.Imgwealth})
    ctl->SetVisible(true);
  f.lblBeishu.SetFontSize(30);
  f.lbwealth.SetCaption("8");
  f.Bank.SetVisible(false);
  // Bank goes to the back and Chat to the front, so Bank can be foremost afterwards only if the
  // reset raises it.
  f.Bank.ZOrder(1);
  f.Chat.ZOrder(0);
  c.forms.Talk->Show();

  TableState& t = c.table;
  for (int p = 0; p < 4; ++p) {
    // Nonzero fills, different for each array, so a row that is skipped cannot pass for a cleared
    // one.
    t.g_CurPlayImg[p].fill(3);
    t.g_PrevPlayImg[p].fill(4);
    t.g_WildFrameImg[p].fill(5);
    t.custom[p].count = 9;
  }
  t.g_NextPlayImg.fill(6);
  t.g_lShownMultiplier = 16;
  t.g_nLastPlayerPos = 2;
  t.g_nNextHandImg = 9;
  t.g_lLastDealtCard = 0x0E08;
  t.g_bJiaoPaiHover.fill(true);
  c.sched.g_bClockRunning = true;
  c.sched.g_nClockTicks = 7;
  c.sched.g_nReconnectTries = 3;
  c.sched.g_nReconnectSecs = 2;
  c.game.g_bBidding = true;
  // This flag and g_bFirstDealCard are dirtied with false, because the reset leaves them true.
  c.game.g_bSkipPassBubble = false;
  c.game.g_bFirstDealCard = false;
  c.game.g_nBlackAceShown = 2;
  c.props.g_bPropCloseDeferred = true;
  c.props.g_nPropSettleState = 1;
}

TEST(ResetTable, AnchorsAndHandTopAtBothScales) {
  struct Case {
    float scale;
    int anchors[4][2];
    int handTop;
  };
  // The second row is the first times 0.78125, rounded to whole pixels: 500 gives 390.625 and so
  // 391, 420 gives 328.125 and so 328, and the hand top 566 gives 442.1875 and so 442.
  for (const Case& k : {Case{1.0f, {{500, 420}, {150, 310}, {390, 190}, {650, 310}}, 566},
                        Case{0.78125f, {{391, 328}, {117, 242}, {305, 148}, {508, 242}}, 442}}) {
    TableFixture t(k.scale);
    ResetTable(t.c());
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(t.c().table.custom[p].anchorLeft, k.anchors[p][0]) << k.scale << " p=" << p;
      EXPECT_EQ(t.c().table.custom[p].anchorTop, k.anchors[p][1]) << k.scale << " p=" << p;
    }
    EXPECT_EQ(t.c().table.g_nHandTop, k.handTop) << k.scale;
  }
}

TEST(ResetTable, EmptiesTheTable) {
  TableFixture t(0.78125f);
  MessUpTheTable(t.c());
  ResetTable(t.c());
  MainForm& f = t.f();

  for (int i = 0; i < 14; ++i) {
    const forms::Image& own = f.cardImage0.At(i);
    EXPECT_FALSE(own.Visible());
    EXPECT_TRUE(own.Enabled());
    // The full-size card of 86 by 118 at this scale: 86 * 0.78125 = 67.1875 and 118 * 0.78125 =
    // 92.1875. Unlike the anchors, the sizes are not rounded.
    EXPECT_DOUBLE_EQ(own.Width(), 67.1875);
    EXPECT_DOUBLE_EQ(own.Height(), 92.1875);
    EXPECT_DOUBLE_EQ(own.Left(), 1);  // not moved
    for (auto* arr : {&f.cardImage1, &f.cardImage2, &f.cardImage3}) {
      EXPECT_FALSE(arr->At(i).Visible());
      EXPECT_DOUBLE_EQ(arr->At(i).Width(), 3);  // only the own cards get their size back
    }
  }
  // For these arrays just the hiding is checked; the two in the next loop must be disabled too.
  for (auto* arr : {&f.shanImage, &f.Operation, &f.imgYqkuang})
    for (auto& img : *arr) EXPECT_FALSE(img.Visible()) << img.Name() << img.Index();
  for (auto* arr : {&f.jiaoPai, &f.ImagA})
    for (auto& img : *arr) {
      EXPECT_FALSE(img.Visible()) << img.Name() << img.Index();
      EXPECT_FALSE(img.Enabled()) << img.Name() << img.Index();
    }
  for (auto& l : f.lbfont) EXPECT_FALSE(l.Visible());
  for (const forms::Control* ctl : std::initializer_list<const forms::Control*>{
           &f.Time_Img, &f.Number, &f.lblBeishu, &f.imgBeishu, &f.imgAllCards, &f.lbwealth, &f.Imgwealth})
    EXPECT_FALSE(ctl->Visible()) << ctl->Name();
  EXPECT_EQ(f.lblBeishu.Font().Size, 18);
  EXPECT_EQ(f.lbwealth.Caption(), "1");
  EXPECT_TRUE(f.Bank.Visible());
  // Being visible is not enough, since Bank was also sent behind the other controls.
  EXPECT_TRUE(InFrontOfAllImages(f.Bank));
  EXPECT_FALSE(t.c().forms.Talk->Visible());

  const TableState& s = t.c().table;
  for (int p = 0; p < 4; ++p) {
    EXPECT_TRUE(std::all_of(s.g_CurPlayImg[p].begin(), s.g_CurPlayImg[p].end(), [](int v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(s.g_PrevPlayImg[p].begin(), s.g_PrevPlayImg[p].end(), [](int v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(s.g_WildFrameImg[p].begin(), s.g_WildFrameImg[p].end(), [](int v) { return v == 0; }));
    EXPECT_EQ(s.custom[p].count, 0);
  }
  EXPECT_EQ(s.g_NextPlayImg, (std::array<std::int16_t, 3>{0, 0, 0}));
  // The neutral multiplier is 1, not 0, and it matches the caption that lbwealth gets back.
  EXPECT_EQ(s.g_lShownMultiplier, 1);
  EXPECT_EQ(s.g_nLastPlayerPos, 0);
  EXPECT_EQ(s.g_nNextHandImg, 0);
  EXPECT_EQ(s.g_lLastDealtCard, 0);
  EXPECT_EQ(s.g_bJiaoPaiHover, (std::array<bool, 2>{false, false}));
  EXPECT_FALSE(t.c().sched.g_bClockRunning);
  EXPECT_EQ(t.c().sched.g_nClockTicks, 0);
  EXPECT_EQ(t.c().sched.g_nReconnectTries, 0);
  EXPECT_EQ(t.c().sched.g_nReconnectSecs, 0);
  EXPECT_FALSE(t.c().game.g_bBidding);
  EXPECT_TRUE(t.c().game.g_bSkipPassBubble);
  EXPECT_TRUE(t.c().game.g_bFirstDealCard);
  EXPECT_EQ(t.c().game.g_nBlackAceShown, 0);
  EXPECT_FALSE(t.c().props.g_bPropCloseDeferred);
  EXPECT_EQ(t.c().props.g_nPropSettleState, 0);
}

TEST(ResetTable, LeavesTheWealthBadgeOfAWealthRoom) {
  TableFixture t;
  MessUpTheTable(t.c());
  // A value other than the default keeps the badge: the caption stays at the 8 that MessUpTheTable
  // wrote, where the previous test sees it go back to 1 and hide.
  t.c().game.isWealthMutiple = 3;
  ResetTable(t.c());
  EXPECT_EQ(t.f().lbwealth.Caption(), "8");
  EXPECT_TRUE(t.f().lbwealth.Visible());
  EXPECT_TRUE(t.f().Imgwealth.Visible());
}

TEST(ResetTable, NeedsTheLaidOutTable) {
  testing::ClientFixture f;  // no layout: the card images beyond member 0 do not exist
  EXPECT_THROW(ResetTable(f.c()), RuntimeError);
}

// Marks every slot of every seat with an image and a score, as after a hand.
void FillHands(Client& c) {
  for (int p = 0; p < 4; ++p) {
    // The image number equals the slot number, so afterwards a slot either still names itself or
    // holds the -1 of a cleared one.
    for (int k = 0; k < 14; ++k) c.table.custom[p].slots[k] = CardSlot{0x0300 + k, static_cast<std::int16_t>(k)};
    c.table.custom[p].count = 10;
    c.table.g_dblSeatHandScore[p] = 12.5;
  }
  c.table.g_lDealWildCard = 5;
  c.game.g_bInGame = true;
}

TEST(ResetHands, ClearSlotsUpToTheirBoundAndTheHandState) {
  struct Case {
    void (*reset)(Client&);
    // The last slot whose image is set to -1. ResetHands stops at slot 5 and ResetHandsAndQueue at
    // slot 12, so slot 13 keeps its image under both.
    int lastCleared;
  };
  for (Case k : {Case{&ResetHands, 5}, Case{&ResetHandsAndQueue, 12}}) {
    TableFixture t;
    FillHands(t.c());
    k.reset(t.c());
    for (int p = 0; p < 4; ++p) {
      const SeatRecord& seat = t.c().table.custom[p];
      for (int s = 0; s < 14; ++s) {
        EXPECT_EQ(seat.slots[s].imageIndex, s <= k.lastCleared ? -1 : s) << "bound " << k.lastCleared << " slot " << s;
        EXPECT_EQ(seat.slots[s].value, 0x0300 + s);  // values stay; the count hides them
      }
      EXPECT_EQ(seat.count, 0);
      EXPECT_EQ(t.c().table.g_dblSeatHandScore[p], 0.0);
    }
    EXPECT_EQ(t.c().table.g_lDealWildCard, -1);
    EXPECT_FALSE(t.c().game.g_bInGame);
    // Slot 13 still holds image 13, yet the hand must not be found to have it: the lookup has to
    // respect the count, which is now 0.
    EXPECT_FALSE(HandHasImage(t.c(), 13));
  }
}

// A record whose every byte names it: byte 0 its number, the rest a pattern from it.
GameMessage::Bytes NumberedRecord(std::uint8_t n) {
  GameMessage::Bytes b{};
  // The sum wraps at 256. Record 1 has 32 in byte 1 and record 99 has 254, so records differ
  // beyond their first byte and a mix-up shows in a full comparison.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(n * 31 + i);
  b[0] = n;
  return b;
}

// Writes as the receiver would, byte by byte with the index wrapping at the end of the ring. It
// does not look at the read index, so the caller must not append enough to catch up with it: equal
// indexes mean an empty ring.
void Append(NetState& net, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    net.g_RecvRing[static_cast<std::size_t>(net.g_lRecvWrite)] = byte;
    net.g_lRecvWrite = (net.g_lRecvWrite + 1) % kRingSize;
  }
}

TEST(ResetHands, OnlyTheQueueResetTouchesTheRings) {
  TableFixture t;
  NetState& net = t.c().net;
  // Both rings hold two whole records, 816 - 272 = 1088 - 544 = 544 bytes. With no cut record to
  // keep, the queue reset can bring the four indexes to 0.
  net.g_lRecvRead = 272;
  net.g_lRecvWrite = 816;
  net.g_lSendRead = 544;
  net.g_lSendWrite = 1088;
  ResetHands(t.c());
  EXPECT_EQ(net.g_lRecvRead, 272);
  EXPECT_EQ(net.g_lRecvWrite, 816);
  EXPECT_EQ(net.g_lSendRead, 544);
  EXPECT_EQ(net.g_lSendWrite, 1088);
  ResetHandsAndQueue(t.c());
  EXPECT_EQ(net.g_lRecvRead, 0);
  EXPECT_EQ(net.g_lRecvWrite, 0);
  EXPECT_EQ(net.g_lSendRead, 0);
  EXPECT_EQ(net.g_lSendWrite, 0);
}

// Dropping a cut record's first bytes would make the rest of it, still to arrive, look like the
// start of a new record, and the records after it would be read out of step. The reset therefore
// drops the whole records and moves just the tail to the start of the ring.
TEST(ResetHandsAndQueue, KeepsThePartlyReceivedRecordSoFramingHolds) {
  struct Case {
    std::int32_t read;  // where the undispatched records start
    int wholeRecords;
    int partialBytes;
  };
  // In the first case 2 * 272 + 100 = 644 bytes wait, and 644 modulo 272 leaves 100 to keep, taken
  // from index 544. Tails of 1 and 271 bytes are the shortest and longest a cut record can have,
  // and the last case has no whole record before its tail.
  for (Case k : {Case{0, 2, 100}, Case{272 * 126, 3, 1}, Case{272 * 127, 1, 271}, Case{272 * 5, 0, 40}}) {
    TableFixture t;
    NetState& net = t.c().net;
    // Equal indexes make the ring empty at the chosen start before records are added.
    net.g_lRecvRead = k.read;
    net.g_lRecvWrite = k.read;
    for (int r = 0; r < k.wholeRecords; ++r) Append(net, NumberedRecord(static_cast<std::uint8_t>(r + 1)));
    const GameMessage::Bytes cut = NumberedRecord(99);
    Append(net, std::span(cut).first(static_cast<std::size_t>(k.partialBytes)));
    // Three records wait to be sent. The send side has no tail to keep, so they are dropped
    // entirely.
    net.g_lSendWrite = 272 * 3;

    ResetHandsAndQueue(t.c());

    EXPECT_EQ(net.g_lRecvRead, 0) << k.read;
    // The write index must stand right behind the kept bytes, since the next received byte goes
    // there.
    EXPECT_EQ(net.g_lRecvWrite, k.partialBytes) << k.read;
    EXPECT_EQ(net.g_lSendRead, 0);
    EXPECT_EQ(net.g_lSendWrite, 0);
    // The rest of the cut record arrives: it is the first whole record the receive turn takes.
    Append(net, std::span(cut).subspan(static_cast<std::size_t>(k.partialBytes)));
    ASSERT_EQ(RingWaiting(net.g_lRecvRead, net.g_lRecvWrite), 272);
    // Compares the full record, so it also fails if the bytes kept came from one of the dropped
    // whole records, which begin with 1, 2 or 3 and not 99.
    EXPECT_EQ(0, std::memcmp(net.g_RecvRing.data(), cut.data(), cut.size())) << k.read;
    // And the next record lines up behind it.
    Append(net, NumberedRecord(7));
    EXPECT_EQ(net.g_RecvRing[272], 7);
  }
}

TEST(ResetHandsAndQueue, WholeRecordsOnlyLeaveAnEmptyRing) {
  TableFixture t;
  NetState& net = t.c().net;
  // Starts away from 0, so the zeros below can come only from the reset. The four records make
  // 1088 bytes, an exact multiple of 272, so there is no tail and both indexes end at 0.
  net.g_lRecvRead = 272 * 10;
  net.g_lRecvWrite = 272 * 10;
  for (std::uint8_t r = 1; r <= 4; ++r) Append(net, NumberedRecord(r));
  ResetHandsAndQueue(t.c());
  EXPECT_EQ(net.g_lRecvRead, 0);
  EXPECT_EQ(net.g_lRecvWrite, 0);
}

}  // namespace
}  // namespace kavo
