// Handlers of the table window whose behaviour is not built yet. Callers already call them at
// their places, so nothing moves when they are filled in; until then each only reports its call
// to the probe.
#include "core/client.h"
#include "ui/table_handlers.h"

namespace kavo {

// None at present.

}  // namespace kavo
