// The props plug-in binding's state as the rest of the client reads it.
#pragma once

#include <cstdint>

namespace kavo {

struct PropsState {
  // 1 while a settlement waits for the plug-in; closing the plug-in meanwhile is deferred.
  std::int16_t g_nPropSettleState = 0;
  bool g_bPropCloseDeferred = false;
};

}  // namespace kavo
