// The hand sort and the two player arrangements: the order they leave, where the cards lie, which
// images get a new picture, raised cards, the wildcard marks they take off, and what makes them
// fail.
#include "cardplay/hand_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardplay/own_play.h"
#include "platform/errors/errors.h"
#include "tests/cardplay/hand_fixture.h"
#include "tests/support/outcome.h"

namespace kavo {
namespace {

using namespace testing::cards;
using testing::HandTable;
// Jokers carry no suit bit, so their sort keys are 0x1000 and 0x1100. Both lie above the two of
// spades at 0x0F08, and the big joker comes first.
constexpr std::int32_t kSmall = Card(kSmallJoker, 0);
constexpr std::int32_t kBig = Card(kBigJoker, 0);

struct OrderCase {
  const char* name;
  std::vector<std::int32_t> hand;
  std::vector<std::int32_t> after;
  // Listed upwards, as Reloaded() walks the image indexes. Deal puts card k on image k, so an
  // entry also names the slot whose card changed.
  std::vector<int> reloaded;  // own images given a new picture
};

// Each own card at rest in the row, spread from `left` by `spread` card widths, later slots in
// front.
void ExpectRow(HandTable& t, double left, double spread) {
  // The step is a share of the image's current width, and the scale multiplies start and step
  // together, as in Deal. For an 86 pixel face at scale 1 and a spread of 0.22, slot 2 lies 0.22 *
  // 86 * 2 = 37.84 right of the start.
  const double w = t.f().cardImage0.At(0).Width();
  std::vector<const forms::Control*> stack;
  for (int k = 0; k < t.own().count; ++k) {
    const forms::Image& img = t.f().cardImage0.At(t.own().slots[k].imageIndex);
    EXPECT_DOUBLE_EQ(img.Left(), (left + spread * w * k) * t.sx()) << "slot " << k;
    EXPECT_EQ(img.Top(), t.c().table.g_nHandTop) << "slot " << k;
    EXPECT_TRUE(img.Visible()) << "slot " << k;
    stack.push_back(&img);
  }
  // Needs at least one card, since StackedInOrder reads the first entry to find the host. Other
  // controls may lie between the cards; only their relative order counts.
  EXPECT_TRUE(testing::StackedInOrder(stack));
}

// ---- SortHand ----

TEST(SortHand, OwnHandHighestFirstReloadingOnlyChangedCardsAtBothScales) {
  // Only the net change of a slot counts as a reload. In the last case D, H, C, S becomes S, H, C,
  // D: slots 1 and 2 end with the cards they began with, so just images 0 and 3 get a new picture.
  // An identifier of 0x80 or more makes the whole value negative, so comparing whole values would
  // put those cards last.
  const std::vector<OrderCase> cases = {
      {"equal keys are not kept in order", {Card(3, C), Card(3, C, false, 0x21), Card(14, S)},
       {Card(14, S), Card(3, C, false, 0x21), Card(3, C)}, {0, 2}},
      {"already in order", {kBig, kSmall, Card(15, S), Card(15, H), Card(3, D)},
       {kBig, kSmall, Card(15, S), Card(15, H), Card(3, D)}, {}},
      {"one card", {Card(9, H)}, {Card(9, H)}, {}},
      // The identifier byte and the wildcard mark take no part; a byte of 0x80 or more still reads
      // the rank from bits 8..15.
      {"wildcard and high identifier bytes",
       {Card(14, H, true), Card(15, D, false, 0x80), Card(14, S, false, 0x9C), Card(5, C)},
       {Card(15, D, false, 0x80), Card(14, S, false, 0x9C), Card(14, H, true), Card(5, C)}, {0, 1, 2}},
      {"suits within a rank", {Card(10, D), Card(10, H), Card(10, C), Card(10, S)},
       {Card(10, S), Card(10, H), Card(10, C), Card(10, D)}, {0, 3}},
  };
  for (float scale : {1.0f, 0.78125f}) {
    for (const OrderCase& k : cases) {
      SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(scale));
      HandTable t(scale);
      t.Deal(k.hand);
      SortHand(t.c(), 0, t.own().count, 1, 0);
      EXPECT_EQ(t.Values(), k.after);
      EXPECT_EQ(t.Reloaded(), k.reloaded);
      ExpectRow(t, 400, 0.22);
      for (int s = 0; s < t.own().count; ++s) EXPECT_EQ(t.own().slots[s].imageIndex, s) << "images stay with slots";
      EXPECT_TRUE(testing::EachImageShowsItsSlot(t.c(), 0));
    }
  }
}

TEST(SortHand, NoCardsChangesNothingAndARaisedCardEndsAtRest) {
  HandTable t;
  t.Deal({Card(3, D), Card(9, S), Card(14, H)});
  forms::Image& first = t.f().cardImage0.At(0);
  // Raised and moved off the row, so that any new layout by the call with no cards would show in
  // Left. The hand itself still counts three cards; the count passed in is what decides.
  first.SetTop(t.c().table.g_nHandTop - 23.6);
  first.SetLeft(123);
  SortHand(t.c(), 0, 0, 1, 0);
  EXPECT_EQ(t.Values(), (std::vector<std::int32_t>{Card(3, D), Card(9, S), Card(14, H)}));
  EXPECT_DOUBLE_EQ(first.Left(), 123);
  EXPECT_TRUE(first.Visible());

  SortHand(t.c(), 0, 3, 1, 0);
  EXPECT_EQ(t.Values(), (std::vector<std::int32_t>{Card(14, H), Card(9, S), Card(3, D)}));
  EXPECT_EQ(first.Top(), t.c().table.g_nHandTop);
  ExpectRow(t, 400, 0.22);
}

// Unlike the own row, this one is placed from the seat's anchor and shifts left as the number of
// cards grows.
TEST(SortHand, AnotherSeatsRevealedCardsLieInARowAtItsAnchorAtBothScales) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    HandTable t(scale);
    SeatRecord& top = t.c().table.custom[2];
    const std::int32_t cards[3] = {Card(3, D), Card(13, H), kBig};
    // Image indexes start at 4 while slots start at 0, so using a slot number as an image index
    // would be noticed.
    for (int k = 0; k < 3; ++k) top.slots[k] = CardSlot{cards[k], static_cast<std::int16_t>(k + 4)};
    top.count = 3;
    const double w = t.f().cardImage2.At(0).Width();
    SortHand(t.c(), 2, 3, 1, 0);
    EXPECT_EQ(t.Values(top), (std::vector<std::int32_t>{kBig, Card(13, H), Card(3, D)}));
    for (int k = 0; k < 3; ++k) {
      const forms::Image& img = t.f().cardImage2.At(k + 4);
      // For three cards at scale 1 the first lies at anchorLeft - 90 * 0.72 + 40, which is
      // anchorLeft - 24.8. The step 0.22 * w is not multiplied by the scale here. The sum is
      // narrowed to float because the position has single precision, and EXPECT_DOUBLE_EQ would
      // reject the unrounded double.
      const float left =
          static_cast<float>(top.anchorLeft - 90 * t.sx() * (0.39 + 0.11 * 3) + 0.22 * w * k + 40 * t.sx());
      EXPECT_DOUBLE_EQ(img.Left(), left) << k;
      EXPECT_EQ(img.Top(), top.anchorTop) << k;
      EXPECT_TRUE(img.Visible()) << k;
    }
    // Every picture is loaded again, also where the card did not move.
    EXPECT_TRUE(testing::EachImageShowsItsSlot(t.c(), 2));
    EXPECT_FALSE(t.f().cardImage0.At(4).Visible()) << "the own images are not touched";
  }
}

TEST(SortHand, ASeatSlotOrImageOutsideTheHandIsARunTimeError) {
  struct Case {
    const char* name;
    std::uint8_t seat;
    std::int16_t count;
    std::int16_t first;
    int brokenSlot;  // given image index -1, or -1 for none
  };
  for (Case k : {Case{"seat 4", 4, 2, 0, -1}, Case{"fifteen cards", 0, 15, 0, -1}, Case{"first slot -1", 0, 2, -1, -1},
                 Case{"a slot without an image", 0, 3, 0, 1}}) {
    SCOPED_TRACE(k.name);
    HandTable t;
    t.Deal({Card(3, D), Card(9, S), Card(14, H)});
    if (k.brokenSlot >= 0) t.own().slots[k.brokenSlot].imageIndex = -1;
    // Outcome holds either the returned value or the error raised, so the lambda returns a dummy 0
    // for the case where nothing fails.
    const auto outcome = testing::Outcome<int>([&] {
      SortHand(t.c(), k.seat, k.count, 1, k.first);
      return 0;
    });
    EXPECT_TRUE(std::holds_alternative<VbError>(outcome));
  }
}

// ---- ArrangeHandAlt1 ----

TEST(ArrangeHandAlt1, SortsByRankFurtherLeftLowersEveryCardAndUnmarksFivesTensAndKings) {
  // Whole values are compared, so the marks count: the 5, 10 and king come out without theirs,
  // while the seven of diamonds keeps its own.
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    HandTable t(scale);
    t.Deal({Card(5, H, true), Card(7, D, true), Card(13, C, true), Card(15, S), Card(10, S, true), Card(3, C)});
    // Two cards raised by different amounts; ExpectRow below demands the exact rest height for
    // both.
    t.f().cardImage0.At(1).SetTop(t.c().table.g_nHandTop - 20);
    t.f().cardImage0.At(5).SetTop(t.c().table.g_nHandTop - 23.6);
    ArrangeHandAlt1(t.c(), 0, 6, 0, 0);
    EXPECT_EQ(t.Values(), (std::vector<std::int32_t>{Card(15, S), Card(13, C), Card(10, S), Card(7, D, true),
                                                     Card(5, H), Card(3, C)}));
    // At the small scale the cards are spread wider.
    ExpectRow(t, 300, scale == 1.0f ? 0.22 : 0.3);
    EXPECT_TRUE(testing::EachImageShowsItsSlot(t.c(), 0));
  }
}

TEST(ArrangeHandAlt1, AfterAPlayMovesNoImageThatShowsAPlayedCard) {
  HandTable t;
  t.Deal({Card(14, S), Card(12, H), Card(9, D), Card(6, C), Card(4, S)});
  // The own play took slot 1's card to the table; the later slots moved down with their images.
  forms::Image& played = t.f().cardImage0.At(1);
  played.Move(500, 420);
  const PicturePtr playedPicture = played.Picture();
  SeatRecord& own = t.own();
  // A slot is copied whole, so its image index moves with the card: slots 1 to 3 now name images 2
  // to 4, and no counted slot names image 1. Slot 4 keeps a stale copy, which the lower count
  // shuts out.
  for (int k = 1; k < 4; ++k) own.slots[k] = own.slots[k + 1];
  own.count = 4;

  ArrangeHandAlt1(t.c(), 0, 4, 0, 0);
  EXPECT_EQ(t.Values(), (std::vector<std::int32_t>{Card(14, S), Card(9, D), Card(6, C), Card(4, S)}));
  EXPECT_EQ((std::vector<int>{own.slots[0].imageIndex, own.slots[1].imageIndex, own.slots[2].imageIndex,
                              own.slots[3].imageIndex}),
            (std::vector<int>{0, 2, 3, 4}));
  EXPECT_DOUBLE_EQ(played.Left(), 500);
  EXPECT_DOUBLE_EQ(played.Top(), 420);
  EXPECT_TRUE(played.Visible());
  EXPECT_EQ(played.Picture(), playedPicture);
  EXPECT_TRUE(t.Reloaded().empty()) << "every slot still shows its own card";
  // Places follow the slot number, not the image index, so image 2 in slot 1 lies one step from
  // the left and the played card leaves no gap.
  ExpectRow(t, 300, 0.22);
}

// ---- ArrangeHandAlt2 ----

TEST(ArrangeHandAlt2, JokersThenSetsOfFourThenWildcardsThenTheRest) {
  // Fewer than four jokers are sorted with the rest, behind the wildcards. A reload follows the
  // value, not the face: in the black sets slot 3 goes from one nine of spades to another with
  // identifier 7, and image 3 is loaded again. In the last case the marks come off after the
  // grouping: all four cards stand as wildcards by rank, so the king leads the eight, which would
  // be first had the others lost their marks earlier. The ten stays in slot 1 and loses only its
  // mark, which needs no new picture.
  const std::vector<OrderCase> cases = {
      {"the only wildcard is the lowest card", {Card(9, S), Card(3, H, true), Card(3, S), Card(12, D)},
       {Card(3, H, true), Card(12, D), Card(9, S), Card(3, S)}, {0, 1, 2, 3}},
      {"one small and one big joker make no group", {Card(3, D), kBig, Card(15, S), kSmall, Card(8, H, true)},
       {Card(8, H, true), kBig, kSmall, Card(15, S), Card(3, D)}, {0, 2, 3, 4}},
      {"four jokers first, in the order found",
       {Card(16, 0, false, 1), Card(9, C), Card(17, 0, false, 2), Card(16, 0, false, 3), Card(4, D),
        Card(17, 0, false, 4)},
       {Card(16, 0, false, 1), Card(17, 0, false, 2), Card(16, 0, false, 3), Card(17, 0, false, 4), Card(9, C),
        Card(4, D)},
       {1, 2, 3, 4, 5}},
      {"four black of a rank, higher rank first; three are no set",
       {Card(7, S), Card(9, C), Card(7, C), Card(9, S), Card(9, C, false, 5), Card(7, S, false, 6),
        Card(9, S, false, 7), Card(7, C, false, 8), Card(12, S), Card(12, C), Card(12, S, false, 9), Card(14, H)},
       {Card(9, C), Card(9, S), Card(9, C, false, 5), Card(9, S, false, 7), Card(7, C), Card(7, S, false, 6),
        Card(7, S), Card(7, C, false, 8), Card(14, H), Card(12, S, false, 9), Card(12, S), Card(12, C)},
       {0, 1, 2, 3, 4, 6, 8, 9, 10, 11}},
      {"four red of a rank", {Card(6, H), Card(6, D), Card(3, S), Card(6, H, false, 2), Card(6, D, false, 3)},
       {Card(6, H), Card(6, D), Card(6, H, false, 2), Card(6, D, false, 3), Card(3, S)}, {2, 3, 4}},
      // A rank byte from the server may be anything.
      {"ranks outside the cards'", {Card(200, S), Card(3, D), Card(0, 0)}, {Card(200, S), Card(3, D), Card(0, 0)}, {}},
      {"wildcard 5, 10 and K lose their mark",
       {Card(5, D, true), Card(10, H, true), Card(13, S, true), Card(8, C, true)},
       {Card(13, S), Card(10, H), Card(8, C, true), Card(5, D)}, {0, 2, 3}},
  };
  for (const OrderCase& k : cases) {
    SCOPED_TRACE(k.name);
    HandTable t;
    t.Deal(k.hand);
    // Taken before the call, because this arrangement passes cards between images that keep their
    // places instead of laying out a new row.
    std::vector<double> lefts;
    for (int s = 0; s < t.own().count; ++s) lefts.push_back(t.f().cardImage0.At(s).Left());
    ArrangeHandAlt2(t.c(), 0, t.own().count, 0, 0);
    EXPECT_EQ(t.Values(), k.after);
    EXPECT_EQ(t.Reloaded(), k.reloaded);
    for (int s = 0; s < t.own().count; ++s) {
      const forms::Image& img = t.f().cardImage0.At(s);
      EXPECT_DOUBLE_EQ(img.Left(), lefts[s]) << "image " << s << " stays where it was";
      EXPECT_TRUE(img.Visible());
    }
    // Ranks that name no face are never drawn, as nothing moved.
    if (k.after.front() != Card(200, S)) {
      // Left out for the hand with rank 200, as the check looks up a face for each card.
      EXPECT_TRUE(testing::EachImageShowsItsSlot(t.c(), 0));
    }
  }
}

TEST(ArrangeHandAlt2, ARaisedCardStaysRaisedAtTheSlotItMovesTo) {
  HandTable t;
  t.Deal({Card(3, D), Card(9, S), Card(14, H)});
  const std::int16_t rest = t.c().table.g_nHandTop;
  // Image 0 stays with slot 0, so the height has to be handed to another image if it is to follow
  // the card.
  t.f().cardImage0.At(0).SetTop(rest - 23.6);  // the three of diamonds is raised
  ArrangeHandAlt2(t.c(), 0, 3, 0, 0);
  EXPECT_EQ(t.Values(), (std::vector<std::int32_t>{Card(14, H), Card(9, S), Card(3, D)}));
  // The raised Top went with the three to slot 2, rounded to a whole pixel on the way.
  EXPECT_EQ(t.f().cardImage0.At(0).Top(), rest);
  EXPECT_EQ(t.f().cardImage0.At(1).Top(), rest);
  // The rest height is 566 here: 566 - 23.6 = 542.4, which becomes 542.
  EXPECT_EQ(t.f().cardImage0.At(2).Top(), 542);

  // The default arrangement after it lays the row out again, lowered.
  ArrangeHandAlt1(t.c(), 0, 3, 0, 0);
  // Also shows the row moving from Deal's start at 400, which the second arrangement left alone,
  // to 300.
  ExpectRow(t, 300, 0.22);
}

}  // namespace
}  // namespace kavo
