// Message and command numbers with a fixed meaning to every window, whoever wrote it.
#pragma once

#include <cstdint>

namespace kavo::winmsg {

inline constexpr std::uint32_t WM_SYSCOMMAND = 0x112;
inline constexpr std::uint64_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint64_t SC_RESTORE = 0xF120;

// Limits: a sender waits this long for an answer by default; a window gives one connection this
// long to deliver its record; a sender gives a full listener queue this long to take it.
inline constexpr int kSendLimitMs = 30'000;
inline constexpr int kReadLimitMs = 1'000;
inline constexpr int kConnectLimitMs = 1'000;

}  // namespace kavo::winmsg
