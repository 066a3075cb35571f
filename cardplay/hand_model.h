// Card values, seat masks and display positions, and the three resets that bring the table and
// the hands back to empty.
//
// A card value is 32 bits: suit bit in bits 0..3 (1 diamonds, 2 clubs, 4 hearts, 8 spades, 0 for
// the jokers); inside another seat's play the rank a wildcard stands for in bits 4..7; rank in
// bits 8..15 (3..13, 14 ace, 15 two, 16 and 17 the jokers); 1 in bits 16..19 for a wildcard; the
// card's own identifier byte in bits 24..31.
#pragma once

#include <cstdint>

#include "platform/forms/forms.h"

namespace kavo {

class Client;

// How many times x can be halved while it is above 1: floor(log2 x) for x >= 1, 0 otherwise.
std::uint8_t BitIndex(std::int16_t x);

inline constexpr std::int16_t kCardBackCode = 18;

constexpr std::uint8_t CardRank(std::int32_t value) {
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> 8) & 0xFF);
}
constexpr std::uint8_t CardSuitBits(std::int32_t value) { return static_cast<std::uint8_t>(value & 0x0F); }
std::uint8_t CardSuitIndex(std::int32_t value);  // 0 diamonds, 1 clubs, 2 hearts, 3 spades
constexpr bool CardIsWildcard(std::int32_t value) { return ((static_cast<std::uint32_t>(value) >> 16) & 0x0F) == 1; }
constexpr std::uint8_t CardIdentifier(std::int32_t value) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> 24);
}
// Rank + 16 x suit index: the index into the card pictures.
std::int16_t CardPictureCode(std::int32_t value);
// Hands are ordered by this key, highest first.
constexpr std::uint16_t CardSortKey(std::int32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// The seat index 0..3 of a seat mask 1, 2, 4 or 8.
std::uint8_t SeatIndex(std::int16_t seatMask);
// Where a seat is shown: 0 the user (bottom), 1 left, 2 top, 3 right.
int DisplayPosition(std::int16_t seatMask, std::int16_t ownMask);
// The position of the seat a server record names in its seat byte (its low four bits), seen from
// the user's own seat in custom(0).
int SeatPositionOf(const Client& c, std::uint8_t seatByte);

// The card images of a display position: cardImage0 .. cardImage3.
forms::ControlArray<forms::Image>& SeatCardImages(Client& c, int position);

// Whether one of the user's cards 0 .. count - 1 is shown by that card image.
bool HandHasImage(Client& c, std::int16_t imageIndex);
// Every raised card of the user's hand goes back down to the resting line.
void LowerOwnHand(Client& c);

void ResetTable(Client& c);
void ResetHandsAndQueue(Client& c);
void ResetHands(Client& c);

}  // namespace kavo
