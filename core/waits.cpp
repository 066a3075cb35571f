// The three waits of the client. All of them measure on the loop's monotonic clock: the seconds
// since midnight fall back to 0 at midnight and the signed millisecond counter turns negative after
// 24.8 days, and a wait that spans either must still end after the time it was asked for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/client.h"
#include "core/scheduler.h"
#include "platform/process/vb_convert.h"

namespace kavo {
namespace {

// Milliseconds as a whole number the loop can take; nothing below 0 and nothing beyond a month.
inline constexpr double kLongestWaitMs = 31.0 * 24 * 3600 * 1000;

double ClampMs(double ms) { return std::min(std::max(ms, 0.0), kLongestWaitMs); }

}  // namespace

void SleepSeconds(Client& c, float sec) {
  if (std::isnan(sec)) return;
  c.loop().Sleep(static_cast<int>(std::min(ClampMs(vb::RoundToEven(double{sec} * 1000)),
                                           double{std::numeric_limits<int>::max()})));
}

void WaitSeconds(Client& c, float sec) {
  // "More than sec seconds": a wait for nothing or less returns at once, any other ends at the
  // first whole millisecond past the time.
  if (!(sec >= 0)) return;
  const std::int64_t start = c.loop().MonoMs();
  const double ms = std::floor(ClampMs(double{sec} * 1000)) + 1;
  c.loop().PumpUntil({}, start + static_cast<std::int64_t>(ms));
}

void WaitMs(Client& c, int ms) {
  if (ms <= 0) return;
  const std::int64_t start = c.loop().MonoMs();
  c.loop().PumpUntil({}, start + ms);
}

}  // namespace kavo
