// Entry points of services whose behaviour is not built yet. Callers already call them at their
// places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"

namespace kavo {}  // namespace kavo
