/*
 * Reads and writes numbers, raw slices and text at byte offsets of one fixed-size record. Each
 * accessor passes through CheckRange before it touches a byte, so a bad offset ends in a run-time
 * error. Numbers are handled one byte at a time, which keeps the result independent of the host's
 * byte order.
 */
#include "core/game_message.h"

#include <algorithm>

namespace kavo {

GameMessage::GameMessage(std::span<const std::uint8_t> from) : GameMessage() {
  if (from.size() != kRecordSize)
    ThrowRuntimeError(VbError::SubscriptOutOfRange, "a record is 272 bytes, got " + std::to_string(from.size()));
  std::copy(from.begin(), from.end(), bytes_.begin());
}

void GameMessage::CheckRange(std::size_t offset, std::size_t length) const {
  // Testing the offset first keeps the subtraction from wrapping below zero, and no sum is formed
  // that could overflow. Offset 268 with length 4 passes, 269 with 4 fails.
  if (offset > kRecordSize || length > kRecordSize - offset)
    ThrowRuntimeError(VbError::SubscriptOutOfRange,
                      "record field " + std::to_string(offset) + "+" + std::to_string(length) + " out of range");
}

std::uint16_t GameMessage::U16le(std::size_t o) const {
  CheckRange(o, 2);
  return static_cast<std::uint16_t>(bytes_[o] | (bytes_[o + 1] << 8));
}

std::uint32_t GameMessage::U32le(std::size_t o) const {
  CheckRange(o, 4);
  return static_cast<std::uint32_t>(bytes_[o]) | (static_cast<std::uint32_t>(bytes_[o + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes_[o + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[o + 3]) << 24);
}

std::uint32_t GameMessage::U32be(std::size_t o) const {
  CheckRange(o, 4);
  return (static_cast<std::uint32_t>(bytes_[o]) << 24) | (static_cast<std::uint32_t>(bytes_[o + 1]) << 16) |
         (static_cast<std::uint32_t>(bytes_[o + 2]) << 8) | static_cast<std::uint32_t>(bytes_[o + 3]);
}

std::uint64_t GameMessage::U64le(std::size_t o) const {
  CheckRange(o, 8);
  std::uint64_t v = 0;
  // Going from the highest byte down leaves byte o lowest: 01 02 followed by zeros gives 513.
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes_[o + i];
  return v;
}

double GameMessage::U64leAsDouble(std::size_t o) const {
  CheckRange(o, 8);
  double v = 0;
  for (int i = 7; i >= 0; --i) v = v * 256 + bytes_[o + static_cast<std::size_t>(i)];
  return v;
}

void GameMessage::SetU16le(std::size_t o, std::uint16_t v) {
  CheckRange(o, 2);
  bytes_[o] = static_cast<std::uint8_t>(v);
  bytes_[o + 1] = static_cast<std::uint8_t>(v >> 8);
}

void GameMessage::SetU32le(std::size_t o, std::uint32_t v) {
  CheckRange(o, 4);
  for (int i = 0; i < 4; ++i) bytes_[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void GameMessage::SetU32be(std::size_t o, std::uint32_t v) {
  CheckRange(o, 4);
  for (int i = 0; i < 4; ++i) bytes_[o + i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
}

std::span<const std::uint8_t> GameMessage::Slice(std::size_t o, std::size_t n) const {
  CheckRange(o, n);
  return std::span<const std::uint8_t>(bytes_.data() + o, n);
}

std::string GameMessage::CString(std::size_t o, std::size_t maxLength) const {
  // A field running past the end is shortened, not refused: offset 260 with maxLength 20 yields 12
  // bytes. The inner min stops the subtraction wrapping for an offset beyond the record, which
  // Slice then rejects.
  auto s = Slice(o, std::min(maxLength, kRecordSize - std::min(o, kRecordSize)));
  auto end = std::find(s.begin(), s.end(), std::uint8_t{0});
  return std::string(s.begin(), end);
}

}  // namespace kavo
