// The sound device as the client holds it: empty until InitSound has opened it, and the one
// sound buffer, which every PlaySound replaces.
#pragma once

#include <memory>

#include "platform/sound/device.h"

namespace kavo {

struct SoundState {
  // The platform's device once InitSound has opened it; never let go before the client ends.
  sound::Device* g_DirectSound = nullptr;
  // Empty before the first sound, and after a sound whose file could not be loaded.
  std::unique_ptr<sound::Buffer> g_SoundBuffer;
};

}  // namespace kavo
