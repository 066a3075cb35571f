// The one record of the game protocol, 272 bytes in both directions. Every handling reads and builds
// records through this accessor, so offsets live in one place and no byte from the server is read
// outside the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/errors/errors.h"

namespace kavo {

inline constexpr std::size_t kRecordSize = 272;

namespace msg {
inline constexpr std::size_t kCode = 3;
inline constexpr std::size_t kSeatMask = 6;
inline constexpr std::size_t kSubCode = 15;
inline constexpr std::size_t kPayload = 16;
inline constexpr std::size_t kCheckBytes = 260;
inline constexpr std::size_t kHandTag = 268;
inline constexpr std::size_t kChatKind = 236;  // big-endian plug-in kind of a Chat record

// Message codes.
inline constexpr std::uint8_t kDealCard = 1;
inline constexpr std::uint8_t kShowAceTurn = 2;
inline constexpr std::uint8_t kShowAce = 3;
inline constexpr std::uint8_t kSeatPlayed = 6;
inline constexpr std::uint8_t kPlay = 7;
inline constexpr std::uint8_t kSettlement = 9;
inline constexpr std::uint8_t kTableState = 16;
inline constexpr std::uint8_t kLogin = 18;
inline constexpr std::uint8_t kChat = 19;
inline constexpr std::uint8_t kUserInfo = 20;
inline constexpr std::uint8_t kUserLeft = 21;
inline constexpr std::uint8_t kLeaveNotice = 22;
inline constexpr std::uint8_t kUserReady = 23;
inline constexpr std::uint8_t kKeepAlive = 24;
inline constexpr std::uint8_t kReconnect = 28;
inline constexpr std::uint8_t kReconnectResult = 29;
inline constexpr std::uint8_t kCoinsChanged = 91;
inline constexpr std::uint8_t kOtherCoinsChanged = 92;

// Plug-in kinds of a Chat record that belong to the props plug-in.
inline constexpr std::uint32_t kPropChatKindA = 272;
inline constexpr std::uint32_t kPropChatKindB = 260;
}  // namespace msg

class GameMessage {
 public:
  using Bytes = std::array<std::uint8_t, kRecordSize>;

  GameMessage() { bytes_.fill(0); }
  explicit GameMessage(std::span<const std::uint8_t> from);
  explicit GameMessage(std::uint8_t code) : GameMessage() { bytes_[msg::kCode] = code; }

  // Checked: an offset outside the record is a run-time error, never a read past it.
  std::uint8_t& operator[](long long offset) { return At(bytes_, offset); }
  std::uint8_t operator[](long long offset) const { return At(bytes_, offset); }

  std::uint8_t Code() const { return bytes_[msg::kCode]; }
  std::uint8_t SeatMask() const { return bytes_[msg::kSeatMask]; }
  std::uint8_t SubCode() const { return bytes_[msg::kSubCode]; }
  void SetCode(std::uint8_t c) { bytes_[msg::kCode] = c; }
  void SetSeatMask(std::uint8_t m) { bytes_[msg::kSeatMask] = m; }
  void SetSubCode(std::uint8_t s) { bytes_[msg::kSubCode] = s; }

  std::uint16_t U16le(std::size_t offset) const;
  std::uint32_t U32le(std::size_t offset) const;
  std::uint32_t U32be(std::size_t offset) const;
  std::uint64_t U64le(std::size_t offset) const;
  // Eight bytes little-endian as the coin amounts are read: from the highest byte down, each step
  // times 256 plus the next byte, in double precision (exact up to 2^53).
  double U64leAsDouble(std::size_t offset) const;
  void SetU16le(std::size_t offset, std::uint16_t v);
  void SetU32le(std::size_t offset, std::uint32_t v);
  void SetU32be(std::size_t offset, std::uint32_t v);

  std::array<std::uint8_t, 2> CheckBytes() const { return {bytes_[msg::kCheckBytes], bytes_[msg::kCheckBytes + 1]}; }
  void SetCheckBytes(std::array<std::uint8_t, 2> c) {
    bytes_[msg::kCheckBytes] = c[0];
    bytes_[msg::kCheckBytes + 1] = c[1];
  }
  std::uint32_t HandTag() const { return U32le(msg::kHandTag); }

  // Raw bytes [offset, offset + length), checked against the record's end.
  std::span<const std::uint8_t> Slice(std::size_t offset, std::size_t length) const;
  // A zero-terminated byte string of at most maxLength bytes from offset (the terminator is not
  // required: the field may fill its room).
  std::string CString(std::size_t offset, std::size_t maxLength) const;

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }
  const std::uint8_t* data() const { return bytes_.data(); }

  friend bool operator==(const GameMessage&, const GameMessage&) = default;

 private:
  void CheckRange(std::size_t offset, std::size_t length) const;
  Bytes bytes_;
};

}  // namespace kavo
