// The per-user folder where windows publish their sockets: the one runtime folder of the process
// facility, with its rules for trusting it.
#pragma once

#include "platform/process/runtime_dir.h"

namespace kavo::winmsg {

using kavo::RuntimeDir;

}  // namespace kavo::winmsg
