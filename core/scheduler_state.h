// The scheduler's task enables and tick counters, the clocks' shared state and the held plug-in
// records.
#pragma once

#include <cstdint>

namespace kavo {

struct SchedulerState {
  // The call clock's run flag and its ticks.
  bool g_bClockRunning = false;
  std::int16_t g_nClockTicks = 0;
  // The reconnection attempts since the reconnection window was loaded, and its countdown.
  std::int16_t g_nReconnectTries = 0;
  std::int16_t g_nReconnectSecs = 0;
};

}  // namespace kavo
