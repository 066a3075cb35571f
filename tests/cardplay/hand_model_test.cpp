// Card values, seat positions, the user's hand lookup and the three resets.
#include "cardplay/hand_model.h"

#include <gtest/gtest.h>

#include <numeric>

#include "core/client.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

TEST(BitIndex, HalvingsWhileAboveOne) {
  struct Case {
    std::int16_t x;
    int expected;
  };
  for (Case k : {Case{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {16, 4}, {1024, 10}, {32767, 14}, {-5, 0},
                 {-32768, 0}, {7, 2}, {9, 3}})
    EXPECT_EQ(BitIndex(k.x), k.expected) << "x=" << k.x;
}

TEST(CardValue, FieldsOfAWildSpadeAce) {
  // Bytes lowest first: 08 0E 01 01.
  const std::int32_t v = 0x01010E08;
  EXPECT_EQ(CardSuitBits(v), 8);
  EXPECT_EQ(CardSuitIndex(v), 3);
  EXPECT_EQ(CardRank(v), 14);
  EXPECT_TRUE(CardIsWildcard(v));
  EXPECT_EQ(CardIdentifier(v), 1);
  EXPECT_EQ(CardPictureCode(v), 62);
  EXPECT_EQ(CardSortKey(v), 0x0E08);
}

TEST(CardValue, PictureCodesAndFlags) {
  struct Case {
    std::int32_t value;
    int rank, suitIndex, code;
    bool wild;
  };
  for (Case k : {
           Case{0x0301, 3, 0, 3, false},            // three of diamonds
           Case{0x0E02, 14, 1, 30, false},          // ace of clubs: the black ace of picture 70's seat
           Case{0x0F04, 15, 2, 47, false},          // two of hearts
           Case{0x0D08, 13, 3, 61, false},          // king of spades
           Case{0x1000, 16, 0, 16, false},          // small joker
           Case{0x1100, 17, 0, 17, false},          // big joker
           Case{0x00020A04, 10, 2, 42, false},          // bits 16..19 = 2 is no wildcard
           Case{static_cast<std::int32_t>(0xC5010708u), 7, 3, 55, true},  // identifier above 127
       }) {
    EXPECT_EQ(CardRank(k.value), k.rank) << std::hex << k.value;
    EXPECT_EQ(CardSuitIndex(k.value), k.suitIndex) << std::hex << k.value;
    EXPECT_EQ(CardPictureCode(k.value), k.code) << std::hex << k.value;
    EXPECT_EQ(CardIsWildcard(k.value), k.wild) << std::hex << k.value;
  }
  EXPECT_EQ(CardIdentifier(static_cast<std::int32_t>(0xC5010708u)), 0xC5);
}

TEST(DisplayPosition, SeenFromEachOwnSeat) {
  // Own mask 4 (seat 2).
  EXPECT_EQ(DisplayPosition(8, 4), 1);
  EXPECT_EQ(DisplayPosition(1, 4), 2);
  EXPECT_EQ(DisplayPosition(2, 4), 3);
  EXPECT_EQ(DisplayPosition(4, 4), 0);
  // Every own seat sees itself at 0 and the next seat index at 3.
  for (std::int16_t own : {1, 2, 4, 8}) {
    EXPECT_EQ(DisplayPosition(own, own), 0);
    const std::int16_t next = static_cast<std::int16_t>(own == 8 ? 1 : own * 2);
    EXPECT_EQ(DisplayPosition(next, own), 1) << own;
  }
  EXPECT_EQ(SeatIndex(1), 0);
  EXPECT_EQ(SeatIndex(8), 3);
}

TEST(DisplayPosition, RecordSeatByteUsesItsLowBitsAndTheOwnSeat) {
  testing::ClientFixture f;
  f.c().table.custom[0].seatMask = 4;
  EXPECT_EQ(SeatPositionOf(f.c(), 0xF8), 1);
  EXPECT_EQ(SeatPositionOf(f.c(), 0x11), 2);
  f.c().table.custom[0].seatMask = 1;
  EXPECT_EQ(SeatPositionOf(f.c(), 0x08), 3);
}

TEST(HandHasImage, LooksOnlyAtTheDealtSlots) {
  testing::ClientFixture f;
  SeatRecord& own = f.c().table.custom[0];
  own.slots[0].imageIndex = 5;
  own.slots[3].imageIndex = 9;
  own.count = 0;
  EXPECT_FALSE(HandHasImage(f.c(), 5));
  own.count = 3;
  EXPECT_TRUE(HandHasImage(f.c(), 5));
  EXPECT_FALSE(HandHasImage(f.c(), 9));  // slot 3 is past the count
  own.count = 4;
  EXPECT_TRUE(HandHasImage(f.c(), 9));
  // Another seat's slots never count.
  f.c().table.custom[1].slots[1].imageIndex = 7;
  f.c().table.custom[1].count = 4;
  EXPECT_FALSE(HandHasImage(f.c(), 7));
}

TEST(HandHasImage, CountBeyondTheSlotsIsARunTimeError) {
  testing::ClientFixture f;
  f.c().table.custom[0].count = 15;
  EXPECT_THROW(HandHasImage(f.c(), 99), RuntimeError);
}

}  // namespace
}  // namespace kavo
