// Threads that work beside the program's thread from its start (the font configuration read
// ahead, pictures decoded ahead) are kept off the processor the program's thread runs on. The
// scheduler places a new thread beside the one that made it and moves it elsewhere only later, so
// such a thread often waited a millisecond or more behind the very thread it was made to work
// beside, and the program's thread then waited for it.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace kavo {

// The thread may run on any processor it may run on now (its maker's, as it inherits them) but the
// one the caller runs on. Best effort: with no other, or where the system refuses, it stays as it is.
// Only the C library is used, so the program's earliest start may call it too.
inline void KeepOffThisProcessor(pthread_t thread) {
  const int here = sched_getcpu();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (here < 0 || here >= CPU_SETSIZE ||
      pthread_getaffinity_np(thread, sizeof allowed, &allowed) != 0)
    return;
  CPU_CLR(here, &allowed);
  if (CPU_COUNT(&allowed) == 0) return;
  (void)pthread_setaffinity_np(thread, sizeof allowed, &allowed);
}

inline void KeepOffThisProcessor(std::thread& thread) { KeepOffThisProcessor(thread.native_handle()); }

}  // namespace kavo
