/*
 * Turns suit bits and seat masks into small indexes, and brings the table and hands back to empty.
 * Suits and seats share one halving routine: its result picks a row of card pictures or, rotated
 * by the user's own seat, a place on the screen. The resets work on shared state in the client:
 * ResetTable restores layout, controls and counters, while the two hand resets go through
 * ClearHands to detach images from slots and zero the counts. DealCardToHand and the sort routines
 * build on the counts, image indexes and resting line left here.
 */
#include "cardplay/hand_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/client.h"
#include "core/net_state.h"
#include "platform/errors/errors.h"

namespace kavo {

namespace {

// Table positions are kept as whole pixels; halves go to the even neighbour.
std::int16_t RoundToPixel(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

// Empties both rings. A record that is only partly received stays, moved to the start of the
// ring: the rest of its bytes are still on their way, and cutting them off would shift every
// later record of the connection by the missing bytes.
void DropQueuedRecords(NetState& net) {
  const std::int32_t waiting = RingWaiting(net.g_lRecvRead, net.g_lRecvWrite);
  // With two whole records and 100 bytes of a third waiting, partial is 100: the two are dropped
  // and the 100 bytes move to offset 0.
  const std::int32_t partial = waiting % static_cast<std::int32_t>(kRecordSize);
  if (partial > 0) {
    // Records never wrap around the ring's end, so the partial one lies in one piece.
    const std::int32_t start = (net.g_lRecvWrite - partial + kRingSize) % kRingSize;
    // Source and destination overlap when start is smaller than partial, hence memmove and not
    // memcpy.
    std::memmove(net.g_RecvRing.data(), net.g_RecvRing.data() + start, static_cast<std::size_t>(partial));
  }
  net.g_lRecvRead = 0;
  // The next bytes received land right behind the kept piece and complete its record; with no
  // piece the ring is simply empty.
  net.g_lRecvWrite = partial;
  net.g_lSendRead = 0;
  net.g_lSendWrite = 0;
}

// The steps both hand resets share; they differ in how many slots lose their image and in the
// rings.
void ClearHands(Client& c, int lastSlot, bool dropQueue) {
  for (SeatRecord& seat : c.table.custom) {
    // Card values stay in the slots, as do image indexes beyond lastSlot; the zero count is what
    // keeps loops that stop at count away from them.
    for (int k = 0; k <= lastSlot; ++k) At(seat.slots, k).imageIndex = -1;
    seat.count = 0;
  }
  c.table.g_dblSeatHandScore.fill(0.0);
  if (dropQueue) DropQueuedRecords(c.net);
  c.table.g_lDealWildCard = -1;
  c.game.g_bInGame = false;
}

}  // namespace

// With several bits set the highest decides: 6 goes to 3, then 1, giving 2. Zero and negative
// values skip the loop and give 0, the same as 1.
std::uint8_t BitIndex(std::int16_t x) {
  std::uint8_t n = 0;
  while (x > 1) {
    x = static_cast<std::int16_t>(x / 2);
    ++n;
  }
  return n;
}

std::uint8_t CardSuitIndex(std::int32_t value) { return BitIndex(CardSuitBits(value)); }

std::int16_t CardPictureCode(std::int32_t value) {
  // The ace of spades is 14 + 16 × 3 = 62. Jokers have no suit bit, so their index is 0 and they
  // keep codes 16 and 17; the lowest club, 16 + 3 = 19, stays clear of them.
  return static_cast<std::int16_t>(CardRank(value) + 16 * CardSuitIndex(value));
}

std::uint8_t SeatIndex(std::int16_t seatMask) { return BitIndex(seatMask); }

int DisplayPosition(std::int16_t seatMask, std::int16_t ownMask) {
  // Adding 4 keeps the remainder from going negative. With the user at mask 4 (index 2), mask 1
  // gives (0 + 4 - 2) % 4 = 2, the top.
  return (BitIndex(seatMask) + 4 - BitIndex(ownMask)) % 4;
}

// A byte with no seat bit counts as seat index 0, so a caller that must tell "no seat" apart tests
// the mask first, as OnChatMessage does.
int SeatPositionOf(const Client& c, std::uint8_t seatByte) {
  return DisplayPosition(static_cast<std::int16_t>(seatByte & 0x0F), c.table.custom[0].seatMask);
}

forms::ControlArray<forms::Image>& SeatCardImages(Client& c, int position) {
  MainForm& f = c.Main();
  const std::array<forms::ControlArray<forms::Image>*, kSeatCount> sets = {&f.cardImage0, &f.cardImage1,
                                                                          &f.cardImage2, &f.cardImage3};
  return *At(sets, position);
}

void LowerOwnHand(Client& c) {
  const SeatRecord& own = c.table.custom[0];
  // The clamp keeps the unchecked slot index below inside the array whatever the count says.
  for (int k = 0; k < std::clamp<int>(own.count, 0, kHandSlots); ++k) {
    const std::int16_t image = own.slots[static_cast<std::size_t>(k)].imageIndex;
    if (image < 0) continue;
    forms::Image& card = c.Main().cardImage0.At(image);
    // A smaller Top is higher on the screen, so cards at or below the line are left alone.
    if (card.Top() < c.table.g_nHandTop) card.SetTop(c.table.g_nHandTop);
  }
}

bool HandHasImage(Client& c, std::int16_t imageIndex) {
  const SeatRecord& own = c.table.custom[0];
  for (int k = 0; k < own.count; ++k)
    if (At(own.slots, k).imageIndex == imageIndex) return true;
  return false;
}

void ResetTable(Client& c) {
  MainForm& f = c.Main();
  TableState& t = c.table;
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;

  c.forms.Talk->Hide();

  // Unscaled left and top per display position: bottom, left, top, right.
  static constexpr double kAnchors[kSeatCount][2] = {{500, 420}, {150, 310}, {390, 190}, {650, 310}};
  for (int p = 0; p < kSeatCount; ++p) {
    t.custom[p].anchorLeft = RoundToPixel(kAnchors[p][0] * sx);
    t.custom[p].anchorTop = RoundToPixel(kAnchors[p][1] * sy);
  }
  // At a vertical scale of 0.75 this is 424.5, kept as 424. Dealing places cards on this line and
  // LowerOwnHand compares against it.
  t.g_nHandTop = RoundToPixel(566 * sy);

  for (int i = 0; i < kHandSlots; ++i) {
    forms::Image& own = f.cardImage0.At(i);
    own.SetVisible(false);
    own.SetEnabled(true);
    own.SetWidth(86 * sx);
    own.SetHeight(118 * sy);
    f.cardImage1.At(i).SetVisible(false);
    f.cardImage2.At(i).SetVisible(false);
    f.cardImage3.At(i).SetVisible(false);
  }

  for (int i = 0; i <= 2; ++i) f.shanImage.At(i).SetVisible(false);
  for (int i = 0; i <= 5; ++i) f.Operation.At(i).SetVisible(false);
  for (int i = 0; i <= 1; ++i) {
    f.jiaoPai.At(i).SetEnabled(false);
    f.jiaoPai.At(i).SetVisible(false);
  }
  f.Time_Img.SetVisible(false);
  f.Number.SetVisible(false);
  for (int i = 0; i <= 3; ++i) f.imgYqkuang.At(i).SetVisible(false);

  for (int p = 0; p < kSeatCount; ++p) {
    t.g_CurPlayImg[p].fill(0);
    t.g_PrevPlayImg[p].fill(0);
    t.g_WildFrameImg[p].fill(0);
  }

  c.sched.g_bClockRunning = false;
  c.sched.g_nClockTicks = 0;
  c.game.g_bBidding = false;
  t.g_lShownMultiplier = 1;

  f.lblBeishu.SetFontSize(18);
  f.lblBeishu.SetVisible(false);
  f.imgBeishu.SetVisible(false);
  f.imgAllCards.SetVisible(false);

  for (int i = 0; i <= 7; ++i) {
    f.ImagA.At(i).SetEnabled(false);
    f.ImagA.At(i).SetVisible(false);
  }

  t.g_NextPlayImg.fill(0);

  c.game.g_bSkipPassBubble = true;
  t.g_nLastPlayerPos = 0;
  c.sched.g_nReconnectTries = 0;
  c.sched.g_nReconnectSecs = 0;
  // Must return to 0 together with the counts below, so that the next deal gives slot k image k
  // again. The two hand resets leave this counter alone.
  t.g_nNextHandImg = 0;

  for (SeatRecord& seat : t.custom) seat.count = 0;

  c.game.g_bFirstDealCard = true;

  t.g_bJiaoPaiHover.fill(false);

  c.game.g_nBlackAceShown = 0;
  t.g_lLastDealtCard = 0;
  c.props.g_bPropCloseDeferred = false;
  c.props.g_nPropSettleState = 0;

  f.Bank.SetVisible(true);
  f.Bank.ZOrder(0);

  for (int i = 0; i <= 2; ++i) f.lbfont.At(i).SetVisible(false);

  // Any other value leaves the label and its picture as they stand across the reset.
  if (c.game.isWealthMutiple == 0) {
    f.lbwealth.SetCaption("1");
    f.lbwealth.SetVisible(false);
    f.Imgwealth.SetVisible(false);
  }
}

void ResetHandsAndQueue(Client& c) { ClearHands(c, 12, true); }

// Detaches slots 0 to 5 and leaves both rings alone, so records already received still wait their
// turn.
void ResetHands(Client& c) { ClearHands(c, 5, false); }

}  // namespace kavo
