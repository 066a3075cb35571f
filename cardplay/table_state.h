// The per-seat hand model and the table's play state, indexed by display position.
#pragma once

namespace kavo {

struct TableState {};

}  // namespace kavo
