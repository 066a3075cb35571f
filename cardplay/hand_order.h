// The order of a hand on the table. The default sort (SortHand, declared with the card play the
// core calls) puts a hand highest first; the two player arrangements of the sort button reorder
// the own hand. All three move card values between slots and never image indexes, so each image
// afterwards shows the card of the slot that names it, and only images whose card changed are
// given a new picture.
#pragma once

#include <cstdint>

namespace kavo {

class Client;

// The own hand by rank, highest first, laid out again further left with every card lowered.
// Arguments as SortHand's: (seat, count, unused, first); they apply to the own hand only.
void ArrangeHandAlt1(Client& c, std::uint8_t seat, std::int16_t count, std::int16_t unused, std::int16_t first);
// The own hand's images stay where they are and show, from the left: four jokers, sets of four
// black or four red cards of one rank, the wildcards, then the rest highest first. A raised card
// stays raised at the slot it moves to.
void ArrangeHandAlt2(Client& c, std::uint8_t seat, std::int16_t count, std::int16_t unused, std::int16_t first);

}  // namespace kavo
