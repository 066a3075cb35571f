// Texts inside server records. Names come as GBK (a byte of 0x80 or more opens a two-byte
// character), texts of fixed width as pairs of bytes, each pair one GBK character. Every decoder
// stops at the end of its field, gives valid UTF-8 without NUL, and puts "?" where the bytes name
// no GBK character, so a malformed field still shows as something and never merges with its
// neighbours.
#pragma once

#include <cstddef>
#include <string>

#include "core/game_message.h"

namespace kavo {

// Bytes first..last: a 0 byte ends the text; a byte of 0x80 or more before the field's last byte
// forms one character with the byte after it; any other byte is one character by itself.
std::string RecordGbkText(const GameMessage& msg, std::size_t first, std::size_t last);
// The same for a field whose characters start at bytes first..lastStart while a two-byte character
// may take its second byte from up to lastByte (a chat text's room ends a byte before its last trail).
std::string RecordGbkText(const GameMessage& msg, std::size_t first, std::size_t lastStart, std::size_t lastByte);

// Bytes first..last in pairs: a pair whose first byte is 0 ends the text; every other pair is one
// GBK character.
std::string RecordPairText(const GameMessage& msg, std::size_t first, std::size_t last);

}  // namespace kavo
