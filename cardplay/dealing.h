// Dealing into the user's hand: one card the server dealt to the user goes into the next slot,
// shows its face in the row of the hand, and the other seats' fans grow with it.
#pragma once

#include <cstdint>

#include "core/game_message.h"

namespace kavo {

class Client;

// The DealCard record's card (bytes 16..19) into the own hand. Every caller deals one card per
// call (count 1).
void DealCardToHand(Client& c, GameMessage& msg, std::int16_t count);

}  // namespace kavo
