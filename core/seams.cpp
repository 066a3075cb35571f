// Entry points of the client core whose behaviour is not built yet. Callers already call them at
// their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "core/handlings.h"

namespace kavo {

}  // namespace kavo
