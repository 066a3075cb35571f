// The scheduler's task enables and tick counters, the clocks' shared state and the held plug-in
// records.
#pragma once

namespace kavo {

struct SchedulerState {};

}  // namespace kavo
