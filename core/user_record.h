// One user at the table as the server's user message describes them, kept per display position.
// The coin messages and the settlement change the coins; everything else comes from the user
// message alone.
#pragma once

#include <cstdint>
#include <string>

namespace kavo {

struct UserRecord {
  std::string nickname;
  std::string avatarCode;
  std::uint8_t sex = 0;
  std::string location;
  double points = 0;
  double memberLevel = 0;
  double coins = 0;  // never below 0
  std::string levelTitle;
  std::int32_t loginCount = 0;
  std::int32_t disconnectCount = 0;
  std::int32_t winCount = 0;
  std::int32_t lossCount = 0;
  std::string account;
  std::string title;
  std::string voicePart1;
  std::string voicePart2;
  std::uint8_t voiceDigit = 0;  // no message fills it
  // The seat's 64-bit value; a spectator's command line brings the own one.
  double seatValue = 0;
};

// What the boards and the file of past hands show of the user at a display position: the nickname
// and the portrait number (0..19 as decimal text, empty when none), written by the user message.
struct SeatName {
  std::string nickname;
  std::string avatarNumber;
};

}  // namespace kavo
