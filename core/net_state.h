// The two rings of 272-byte records between the socket and the rest of the client, with their
// positions, the record handed to the dispatcher and the check bytes it keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/game_message.h"

namespace kavo {

inline constexpr std::int32_t kRingSize = 34816;  // exactly 128 records
inline constexpr std::int32_t kSocks5RingSize = 1024;

struct NetState {
  std::array<std::uint8_t, kRingSize> g_RecvRing{};
  std::array<std::uint8_t, kRingSize> g_SendRing{};
  std::int32_t g_lRecvRead = 0;
  std::int32_t g_lRecvWrite = 0;
  std::int32_t g_lSendRead = 0;
  std::int32_t g_lSendWrite = 0;

  GameMessage g_RecvPacket;
  std::array<std::uint8_t, 2> g_CheckBytes{};
  bool g_bGameLink = true;  // received bytes belong to the game, not to the proxy handshake
  std::string g_sChatText;

  // The proxy handshake's reply ring: bytes received while g_bGameLink is false. Every reply is
  // stored from the start again, so the read position stays 0.
  std::array<std::uint8_t, kSocks5RingSize> g_SocksRing{};
  std::int32_t g_lSocksRead = 0;
  std::int32_t g_vSocksWrite = 0;
  // The handshake's step: 0 none; 1, 3, 5 a request to send (greeting, user and password,
  // CONNECT); 2, 4, 6 its reply awaited.
  std::uint8_t g_bytSocksStep = 0;
  // Counts the proxy connections begun; a handshake belongs to the latest one only, so a wait or a
  // failure of an older one, still on the stack, leaves the newer connection alone.
  std::uint64_t socksAttempt = 0;
};

// Bytes waiting between a read and a write position.
constexpr std::int32_t RingWaiting(std::int32_t read, std::int32_t write, std::int32_t size = kRingSize) {
  return (write + size - read) % size;
}

}  // namespace kavo
