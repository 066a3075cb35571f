#include "cardplay/hand_order.h"

#include <array>
#include <cstdint>
#include <utility>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"

namespace kavo {

namespace {

using CardImages = forms::ControlArray<forms::Image>;
// The card values of a hand before it was reordered, one entry per slot.
using Snapshot = std::array<std::int32_t, kHandSlots>;

CardImages& SeatImages(MainForm& f, int seat) {
  const std::array<CardImages*, kSeatCount> sets = {&f.cardImage0, &f.cardImage1, &f.cardImage2, &f.cardImage3};
  return *At(sets, seat);
}

forms::Image& ImageOf(CardImages& images, const CardSlot& slot) { return images.At(slot.imageIndex); }

// Keeps the values of slots first .. first + count - 1; the own hand's images are hidden while
// the cards move, so the hand is drawn once, not once per exchange.
Snapshot TakeSnapshot(Client& c, SeatRecord& hand, int seat, int first, int count) {
  Snapshot snap{};
  for (int k = first; k < first + count; ++k) {
    const CardSlot& slot = At(hand.slots, k);
    At(snap, k) = slot.value;
    if (seat == 0) ImageOf(c.Main().cardImage0, slot).SetVisible(false);
  }
  return snap;
}

// Exchange sort, highest key first over slots from .. last. Equal keys are never exchanged; this
// order of comparisons decides where cards with equal keys end.
template <typename Key, typename Exchange>
void ExchangeSort(SeatRecord& hand, int from, int last, Key key, Exchange exchange) {
  for (int i = from; i < last; ++i)
    for (int j = i + 1; j <= last; ++j)
      if (key(At(hand.slots, i).value) < key(At(hand.slots, j).value)) exchange(i, j);
}

void ExchangeValues(SeatRecord& hand, int i, int j) { std::swap(At(hand.slots, i).value, At(hand.slots, j).value); }

std::uint32_t Low24(std::int32_t value) { return static_cast<std::uint32_t>(value) & 0xFFFFFF; }

// A new picture only for a slot whose card is not the one its image already shows.
void ReloadIfChanged(Client& c, const CardSlot& slot, const Snapshot& snap, int k) {
  if (slot.value != At(snap, k)) ShowCardPicture(c, 0, slot.imageIndex, CardPictureCode(slot.value));
}

// A 5, 10 or K stands for no other rank once the player has arranged the hand.
void ClearWildMarksOfFivesTensAndKings(SeatRecord& hand, int first, int count) {
  for (int k = first; k < first + count; ++k) {
    CardSlot& slot = At(hand.slots, k);
    const std::uint8_t rank = CardRank(slot.value);
    if (rank == 13 || rank == 10 || rank == 5)
      slot.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.value) & ~0x000F0000u);
  }
}

// The own hand along the bottom: card k + 1 lies spread × W right of card k, every card at rest.
void LayOutOwnHand(Client& c, const Snapshot& snap, int count, double left, double spread) {
  MainForm& f = c.Main();
  SeatRecord& hand = c.table.custom[0];
  const double sx = c.settings.g_sngScaleX;
  const double w = f.cardImage0.At(0).Width();
  for (int k = 0; k < count; ++k) {
    const CardSlot& slot = At(hand.slots, k);
    ReloadIfChanged(c, slot, snap, k);
    forms::Image& img = ImageOf(f.cardImage0, slot);
    img.SetLeft((left + spread * w * k) * sx);
    img.SetTop(c.table.g_nHandTop);
    img.ZOrder(0);
    img.SetVisible(true);
  }
}

}  // namespace

void SortHand(Client& c, std::uint8_t seat, std::int16_t count, std::int16_t, std::int16_t first) {
  MainForm& f = c.Main();
  CardImages& images = SeatImages(f, seat);
  SeatRecord& hand = At(c.table.custom, seat);

  const Snapshot snap = TakeSnapshot(c, hand, seat, first, count);
  ExchangeSort(hand, first, first + count - 1, CardSortKey, [&](int i, int j) { ExchangeValues(hand, i, j); });

  if (seat == 0) {
    LayOutOwnHand(c, snap, count, 400, 0.22);
    return;
  }
  // Another seat's revealed cards: a row centred on its played-cards anchor.
  const double sx = c.settings.g_sngScaleX;
  const double w = images.At(0).Width();
  for (int k = 0; k < count; ++k) {
    const CardSlot& slot = At(hand.slots, k);
    ShowCardPicture(c, seat, slot.imageIndex, CardPictureCode(slot.value));
    forms::Image& img = ImageOf(images, slot);
    img.SetVisible(false);
    img.SetTop(hand.anchorTop);
    img.SetLeft(static_cast<float>(hand.anchorLeft - 90 * sx * (0.39 + 0.11 * count) + 0.22 * w * k + 40 * sx));
    img.ZOrder(0);
    img.SetVisible(true);
  }
}

// The deal gives slot k image k and the own play moves image indexes together with the slots, so
// every slot already names its own image; images are not renumbered, which would pull the image
// of a played card back into the hand.
void ArrangeHandAlt1(Client& c, std::uint8_t, std::int16_t count, std::int16_t, std::int16_t first) {
  SeatRecord& hand = c.table.custom[0];
  const Snapshot snap = TakeSnapshot(c, hand, 0, first, count);
  ExchangeSort(hand, first, first + count - 1, CardSortKey, [&](int i, int j) { ExchangeValues(hand, i, j); });
  // At the small scale the cards are spread wider, so each reads more easily.
  LayOutOwnHand(c, snap, count, 300, c.settings.g_sngScaleX == 1.0f ? 0.22 : 0.3);
  ClearWildMarksOfFivesTensAndKings(hand, first, count);
}

void ArrangeHandAlt2(Client& c, std::uint8_t, std::int16_t count, std::int16_t, std::int16_t first) {
  MainForm& f = c.Main();
  SeatRecord& hand = c.table.custom[0];
  const int last = first + count - 1;

  // Exchanging two slots takes a raised card's height along, so it stays raised where it goes.
  auto exchange = [&](int i, int j) {
    ExchangeValues(hand, i, j);
    forms::Image& a = ImageOf(f.cardImage0, At(hand.slots, i));
    forms::Image& b = ImageOf(f.cardImage0, At(hand.slots, j));
    if (a.Top() != b.Top()) {
      const std::int16_t held = vb::CInt(a.Top());
      a.SetTop(b.Top());
      b.SetTop(held);
    }
  };

  // 1. Snapshot and hide.
  const Snapshot snap = TakeSnapshot(c, hand, 0, first, count);

  // 2. Per rank, the black cards with the jokers, and the red cards. A server rank byte may be any
  // value, so there is a count for every byte; only ranks 3..17 are looked at.
  std::array<int, 256> blackAndJokers{};
  std::array<int, 256> red{};
  for (int k = first; k <= last; ++k) {
    const std::int32_t v = At(hand.slots, k).value;
    const std::uint8_t suit = CardSuitBits(v);
    ++At(suit == 4 || suit == 1 ? red : blackAndJokers, CardRank(v));
  }

  // 3. Grouped cards fill the range from its first slot.
  int fill = first;
  auto group = [&](auto belongs) {
    for (int k = first; k <= last; ++k)
      if (belongs(At(hand.slots, k).value)) exchange(k, fill++);
  };

  // 4. Both pairs of jokers.
  if (blackAndJokers[16] == 2 && blackAndJokers[17] == 2)
    group([](std::int32_t v) { return CardRank(v) == 16 || CardRank(v) == 17; });

  // 5. Sets of four of one rank and colour, from the twos down.
  for (int r = 15; r >= 3; --r) {
    if (blackAndJokers[r] == 4)
      group([r](std::int32_t v) { return CardRank(v) == r && (CardSuitBits(v) == 2 || CardSuitBits(v) == 8); });
    if (red[r] == 4)
      group([r](std::int32_t v) { return CardRank(v) == r && (CardSuitBits(v) == 1 || CardSuitBits(v) == 4); });
  }

  // 6. The rest, with the wildcard mark in the key: every wildcard ahead of every natural card.
  ExchangeSort(hand, fill, last, Low24, exchange);

  // 7. Show, every image where it stood.
  for (int k = 0; k < count; ++k) {
    const CardSlot& slot = At(hand.slots, k);
    ReloadIfChanged(c, slot, snap, k);
    forms::Image& img = ImageOf(f.cardImage0, slot);
    img.ZOrder(0);
    img.SetVisible(true);
  }

  // 8.
  ClearWildMarksOfFivesTensAndKings(hand, first, count);
}

}  // namespace kavo
