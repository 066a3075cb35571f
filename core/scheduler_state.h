// The scheduler's task enables and tick counters, the clocks' shared state and the held plug-in
// records.
#pragma once

#include <cstdint>
#include <optional>

#include "core/game_message.h"

namespace kavo {

struct SchedulerState {
  // The login task (sends the stored login record once connected) and the link watch.
  bool g_vLoginPending = false;
  std::int32_t g_vLoginTick = 0;
  bool g_vWatchLink = false;
  std::int32_t g_vWatchTick = 0;
  // The send and receive tasks (enabled by queueing and by arriving bytes), the chat-button blink
  // and the turn and ready clocks.
  bool g_vSendPending = false;
  std::int32_t g_vSendTick = 0;
  bool g_vRecvPending = false;
  std::int32_t g_vRecvTick = 0;
  bool g_vBlinkChat = false;
  std::int32_t g_vBlinkTick = 0;
  bool g_vTurnCountdown = false;
  std::int32_t g_vTurnTick = 0;
  bool g_vReadyCountdown = false;
  std::int32_t g_vReadyTick = 0;
  // The seconds shown by the table clock (the call, turn and ready clocks share it), and the
  // monotonic time of the call clock's last step (none before its first).
  std::int16_t g_nCountdown = 0;
  std::optional<std::int64_t> callClockLastStepMs;
  // Receive turns without a record during a hand, and the chat-button blinks still to come.
  std::int32_t g_lNoRecordTurns = 0;
  std::int16_t g_nChatBlink = 0;
  // The call clock's run flag and its ticks.
  bool g_bClockRunning = false;
  std::int16_t g_nClockTicks = 0;
  // The reconnection attempts since the reconnection window was loaded, and its countdown.
  std::int16_t g_nReconnectTries = 0;
  std::int16_t g_nReconnectSecs = 0;

  // Consecutive own-turn time-outs that switch to automatic play; 0 before the first accepted login.
  std::int16_t g_nTimeoutLimit = 0;
  std::int16_t g_nTimeoutCount = 0;

  // Plug-in records held back from the first settlement record of a hand until the next deal.
  bool g_bPropHold129 = false;
  bool g_bPropHold386 = false;
  GameMessage g_PropHoldMsg129;
  GameMessage g_PropHoldMsg386;
};

}  // namespace kavo
