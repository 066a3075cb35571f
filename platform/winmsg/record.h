// The bytes of one window message on the wire. Outside programs write these records to our windows
// and read our answers, so the layout is fixed: 24 bytes little-endian (u32 kind, u32 msg,
// u64 wParam, u64 lParam), and for a sent message an 8-byte little-endian i64 answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kavo::winmsg {

enum class Delivery : std::uint32_t { Post = 1, Send = 2 };

struct Record {
  Delivery kind = Delivery::Post;
  std::uint32_t msg = 0;
  std::uint64_t wParam = 0;
  std::uint64_t lParam = 0;
};

inline constexpr std::size_t kRecordSize = 24;
inline constexpr std::size_t kAnswerSize = 8;

std::array<std::uint8_t, kRecordSize> EncodeRecord(const Record& r);
// Empty unless the bytes are exactly one record of a known kind.
std::optional<Record> DecodeRecord(std::span<const std::uint8_t> bytes);

std::array<std::uint8_t, kAnswerSize> EncodeAnswer(std::int64_t result);
std::optional<std::int64_t> DecodeAnswer(std::span<const std::uint8_t> bytes);

}  // namespace kavo::winmsg
