// Another seat's play on the table: its sounds, the hand's multiplier, the play's cards at the
// seat's place with a frame around each wildcard, the last play the user must beat, and the
// seat's card-back fan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/game_message.h"

namespace kavo {

class Client;

// Bytes of a turn record that both its handling and the play's display read.
namespace turn {
inline constexpr std::size_t kCount = 17;  // cards played; 0 = a pass
inline constexpr std::size_t kKind = 18;
}  // namespace turn

// Trick states 1, 9 and 10 end the trick: the table is cleared and the next play is a free lead.
constexpr bool EndsTrick(std::uint8_t subCode) { return subCode == 1 || subCode == 9 || subCode == 10; }

// The card side of a turn record that reports cards (byte 17 above 0). For the user's own seat,
// whose play the own-play routine lays out, only the sounds and the multiplier change.
void OnSeatPlayed(Client& c, const GameMessage& msg);

// A play as the table keeps it per position: the card-image indexes, the count in element 27.
using PlayImages = std::array<std::int16_t, 28>;
// Hides the card images of position p that play lists; with onlyShown, indexes that name no card
// image are passed over.
void HidePlay(Client& c, const PlayImages& play, int p, bool onlyShown);
// Hides the wildcard frames of position p's plays in this hand.
void HideWildFrames(Client& c, int p);
// Position p's previous play goes, its current play becomes the previous one, and both are hidden
// with its frames.
void MovePlayToPrevious(Client& c, int p);

}  // namespace kavo
