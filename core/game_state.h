// What the server's messages tell about the table and its users: login and hand flags, the user
// records by display position, coins. Shared by the dispatcher's handlings and the table.
#pragma once

#include <array>
#include <cstdint>

namespace kavo {

struct GameState {
  // Hand flags; the table resets bring them back.
  bool g_bInGame = false;        // a hand is in progress
  bool g_bBidding = false;       // the call for the black ace runs
  bool g_bFirstDealCard = false;  // the next own DealCard starts a hand
  std::int16_t g_nBlackAceShown = 0;
  bool g_bSkipPassBubble = false;  // the next pass shows no bubble

  // Wealth multiplier of the room, and the one announced with each position's user (0 none).
  std::int32_t isWealthMutiple = 0;
  std::array<std::int32_t, 4> g_SeatWealthMult{};
};

}  // namespace kavo
