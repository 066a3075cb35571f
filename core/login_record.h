// The client's first record to the game server: the account and the login key that the lobby gave
// for this seating. Built once at start-up and kept, because every later connection of the run
// sends it again (the reconnection turns it into its own record in place).
#pragma once

#include <string_view>

#include "core/game_message.h"

namespace kavo {

inline constexpr std::size_t kLoginAccount = 16;  // the account, one byte per character
inline constexpr std::size_t kLoginKey = 32;      // the key, written after the account

// Code 18, byte 14 = 1, the account from byte 16 and the key from byte 32, each character as its
// single-byte code with no length and no terminator; everything else 0. A longer account runs into
// the key's bytes and is overwritten by it. A character without a single-byte code, an account of
// more than 256 or a key of more than 240 characters is a run-time error.
GameMessage BuildLoginPacket(std::string_view account, std::string_view key);

}  // namespace kavo
