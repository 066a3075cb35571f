// The props plug-in binding's state as the rest of the client reads it.
#pragma once

namespace kavo {

struct PropsState {};

}  // namespace kavo
