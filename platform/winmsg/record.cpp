#include "platform/winmsg/record.h"

namespace kavo::winmsg {
namespace {

// Field offsets of the record.
constexpr std::size_t kKindAt = 0;
constexpr std::size_t kMsgAt = 4;
constexpr std::size_t kWParamAt = 8;
constexpr std::size_t kLParamAt = 16;

template <std::size_t N>
void PutLe(std::span<std::uint8_t> out, std::size_t at, std::uint64_t v) {
  for (std::size_t i = 0; i < N; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

template <std::size_t N>
std::uint64_t GetLe(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < N; ++i) v |= std::uint64_t{in[at + i]} << (8 * i);
  return v;
}

}  // namespace

std::array<std::uint8_t, kRecordSize> EncodeRecord(const Record& r) {
  std::array<std::uint8_t, kRecordSize> out{};
  PutLe<4>(out, kKindAt, static_cast<std::uint32_t>(r.kind));
  PutLe<4>(out, kMsgAt, r.msg);
  PutLe<8>(out, kWParamAt, r.wParam);
  PutLe<8>(out, kLParamAt, r.lParam);
  return out;
}

std::optional<Record> DecodeRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kRecordSize) return std::nullopt;
  const auto kind = static_cast<std::uint32_t>(GetLe<4>(bytes, kKindAt));
  if (kind != static_cast<std::uint32_t>(Delivery::Post) && kind != static_cast<std::uint32_t>(Delivery::Send))
    return std::nullopt;
  Record r;
  r.kind = static_cast<Delivery>(kind);
  r.msg = static_cast<std::uint32_t>(GetLe<4>(bytes, kMsgAt));
  r.wParam = GetLe<8>(bytes, kWParamAt);
  r.lParam = GetLe<8>(bytes, kLParamAt);
  return r;
}

std::array<std::uint8_t, kAnswerSize> EncodeAnswer(std::int64_t result) {
  std::array<std::uint8_t, kAnswerSize> out{};
  PutLe<8>(out, 0, static_cast<std::uint64_t>(result));
  return out;
}

std::optional<std::int64_t> DecodeAnswer(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kAnswerSize) return std::nullopt;
  return static_cast<std::int64_t>(GetLe<8>(bytes, 0));
}

}  // namespace kavo::winmsg
