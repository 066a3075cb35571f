/*
 * Converts a volume to linear gain: -2000 gives 0.1, 0 gives 1.
 */
#include "platform/sound/device.h"

#include <cmath>

namespace kavo::sound {

double GainOf(long hundredthsOfDb) { return std::pow(10.0, static_cast<double>(hundredthsOfDb) / 2000.0); }

}  // namespace kavo::sound
