// What the server's messages tell about the table and its users: login and hand flags, the user
// records by display position, coins. Shared by the dispatcher's handlings and the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/game_message.h"
#include "core/user_record.h"

namespace kavo {

struct GameState {
  // Hand flags; the table resets bring them back.
  bool g_bInGame = false;        // a hand is in progress
  bool g_bBidding = false;       // the call for the black ace runs
  bool g_bFirstDealCard = false;  // the next own DealCard starts a hand
  std::int16_t g_nBlackAceShown = 0;
  bool g_bSkipPassBubble = false;  // the next pass shows no bubble
  bool g_bSettlementStarted = false;  // from the first settlement record until the board is shown
  std::int16_t g_nEndRecordCount = 0;  // settlement records of this hand so far
  // The hand's settlement records in the order they arrived (rows below the count are this hand's).
  std::array<GameMessage, 4> g_EndRecords{};
  // Which of the two player arrangements the sort button applies next: true the first.
  bool g_bAltArrange = false;

  // The turn clock acts at a time-out (the clock belongs to the user's turn); the user must lead;
  // the boss key's automatic play.
  bool g_bTimeoutActs = false;
  bool g_bMustLead = false;
  bool g_bBossKeyOn = false;
  bool g_bMyTurn = false;             // the turn is the user's
  bool g_bMayPlayCards = false;       // the user's cards may go out now (cleared by every play)
  std::int16_t g_nHandNo = 0;         // hands played at this table
  // The server's tag of the hand in progress; a reconnection hands it back.
  std::int32_t g_lHandTag = 0;
  // Each display position's score summed over the hands at this table.
  std::array<double, 4> g_dblSessionTotal{};

  // Seating: users counted at the table, the table made ready for the next hand, and the
  // seat-shuffle wait with its cycling captions.
  std::int16_t g_nSeatedUsers = 0;
  bool g_bTablePrepared = false;
  bool g_bSeatShuffle = false;
  std::int16_t g_nShuffleTextIdx = 0;
  std::array<std::string, 4> g_sShuffleTexts{};

  // Wealth multiplier of the room, and the one announced with each position's user (0 none).
  std::int32_t isWealthMutiple = 0;
  std::array<std::int32_t, 4> g_SeatWealthMult{};
  // The badge's text at the start of the hand, for the settlement board.
  std::string g_sWealthText;

  // The toolbar's pressed flags; element 2 (Start) is set once the user has declared ready.
  std::array<bool, 9> g_bAnNiuState{};

  // Login answers. g_bHandDealt: 1 once a hand was dealt since the last login answer.
  bool g_bLoggedIn = false;
  std::int16_t g_bHandDealt = 0;
  bool g_bTimeLimit = false;  // the next seating message shows the entering display once
  std::string g_sWaitPageUrl;  // the seat-shuffle wait page, from the accepted login's address

  // The users by display position (0 the user).
  std::array<UserRecord, 4> g_Users{};
  // Their names and portraits on the boards, by display position.
  std::array<SeatName, 4> g_SeatNames{};
  // The user chose to stay and watch after a must-leave notice; a new user message clears it.
  bool g_bMustLeave = false;
};

}  // namespace kavo
