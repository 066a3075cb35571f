// Card values, seat masks and display positions, and the three resets that bring the table and
// the hands back to empty.
#pragma once

#include <cstdint>

namespace kavo {

class Client;

std::uint8_t BitIndex(std::int16_t x);
bool HandHasImage(Client& c, std::int16_t imageIndex);
void ResetTable(Client& c);
void ResetHandsAndQueue(Client& c);
void ResetHands(Client& c);

}  // namespace kavo
