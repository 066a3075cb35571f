// The scheduler's task enables and tick counters, the clocks' shared state and the held plug-in
// records.
#pragma once

#include <cstdint>

#include "core/game_message.h"

namespace kavo {

struct SchedulerState {
  // The login task (sends the stored login record once connected) and the link watch.
  bool g_vLoginPending = false;
  std::int32_t g_vLoginTick = 0;
  bool g_vWatchLink = false;
  std::int32_t g_vWatchTick = 0;
  // The call clock's run flag and its ticks.
  bool g_bClockRunning = false;
  std::int16_t g_nClockTicks = 0;
  // The reconnection attempts since the reconnection window was loaded, and its countdown.
  std::int16_t g_nReconnectTries = 0;
  std::int16_t g_nReconnectSecs = 0;

  // Consecutive own-turn time-outs that switch to automatic play; 0 before the first accepted login.
  std::int16_t g_nTimeoutLimit = 0;

  // Plug-in records held back from the first settlement record of a hand until the next deal.
  bool g_bPropHold129 = false;
  bool g_bPropHold386 = false;
  GameMessage g_PropHoldMsg129;
  GameMessage g_PropHoldMsg386;
};

}  // namespace kavo
