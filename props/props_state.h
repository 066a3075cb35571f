// The props plug-in binding's state as the rest of the client reads it.
#pragma once

#include <cstdint>

#include "platform/com/object.h"

namespace kavo {

struct PropsState {
  // -1 unavailable or starting, 0 off, 1 up without chests, 2 up with chests; above 0 the plug-in
  // object exists and takes messages.
  std::int16_t Prop_GameDllState = 0;
  // The plug-in object, called by method name; Nothing until the props binding creates it.
  com::ObjectRef g_PropPlugin;
  // The plug-in's end-of-hand message arrived; the props task reads and clears it.
  bool g_bPropEndMsg = false;
  // 1 while a settlement waits for the plug-in; closing the plug-in meanwhile is deferred.
  std::int16_t g_nPropSettleState = 0;
  bool g_bPropCloseDeferred = false;
};

}  // namespace kavo
