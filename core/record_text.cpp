/*
 * Decodes record fields to UTF-8 in two ways, by single bytes mixed with pairs or by pairs alone;
 * both leave the judging of a pair to PairCharacter.
 */
#include "core/record_text.h"

#include <cstdint>
#include <span>

#include "platform/text/gbk.h"

namespace kavo {
namespace {

std::string PairCharacter(std::uint8_t lead, std::uint8_t trail) {
  if (!IsGbkLeadByte(lead) || !IsGbkTrailByte(trail)) return "?";
  const std::uint8_t pair[2] = {lead, trail};
  return GbkToUtf8(std::span<const std::uint8_t>(pair, 2));
}

}  // namespace

std::string RecordGbkText(const GameMessage& msg, std::size_t first, std::size_t last) {
  return RecordGbkText(msg, first, last, last);
}

std::string RecordGbkText(const GameMessage& msg, std::size_t first, std::size_t lastStart, std::size_t lastByte) {
  std::string text;
  std::size_t pos = first;
  while (pos <= lastStart) {
    const std::uint8_t b = msg[pos];
    if (b == 0) break;
    // With lastStart 20 and lastByte 21, a lead byte at 20 still takes its trail from 21; with
    // both at 20 it becomes "?".
    if (b >= 0x80 && pos < lastByte) {
      text += PairCharacter(b, msg[pos + 1]);
      // A pair that names no character is also skipped whole, giving one "?".
      pos += 2;
    } else {
      text += b >= 0x80 ? "?" : std::string(1, static_cast<char>(b));
      ++pos;
    }
  }
  return text;
}

std::string RecordPairText(const GameMessage& msg, std::size_t first, std::size_t last) {
  std::string text;
  // An odd byte at the end is left out: 0..4 reads 0-1 and 2-3.
  for (std::size_t pos = first; pos + 1 <= last; pos += 2) {
    const std::uint8_t lead = msg[pos];
    if (lead == 0) break;
    text += PairCharacter(lead, msg[pos + 1]);
  }
  return text;
}

}  // namespace kavo
