// The server's description of one user at the table (message 20): the user record it fills, and
// the smallest wealth multiplier announced with the seated users, which the table's badge shows.
#pragma once

#include <cstdint>

#include "core/game_message.h"
#include "core/user_record.h"

namespace kavo {

class Client;

// Replaces every field of user but voiceDigit from the record. A 32-bit count whose top byte is
// 0x80 or more is a run-time error.
void ParseUserInfo(UserRecord& user, const GameMessage& msg);

// The badge's number takes its font and place from its width, at each scale.
void PlaceWealthLabel(Client& c, std::int32_t value);

// The smallest of the four positions' multipliers that is above 0; 0 when none is.
std::int32_t MinPositiveOfFour(const Client& c);

// The portrait number 0..19 of a portrait code ("m1".."m10" men, "w1".."w10" women). A code with
// a number that is not made of digits is a run-time error; the result may be -1 (a code "m0"),
// which no portrait has.
int PortraitNumber(const std::string& avatarCode);

}  // namespace kavo
