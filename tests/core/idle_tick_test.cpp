// A table waiting for the other players runs its scheduler twenty times a second: such a tick, and
// the loop turn around it, must not allocate. This program counts every operator new of the thread
// that ticks (the table's pictures are still being decoded on threads of their own meanwhile).
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "tests/core/scheduler_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
// Set while the program starts, on its main thread.
const std::thread::id g_ticking = std::this_thread::get_id();
}  // namespace

void* operator new(std::size_t n) {
  if (std::this_thread::get_id() == g_ticking) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace kavo::testing {
namespace {

class IdleTickTest : public SchedulerTest {};

TEST_F(IdleTickTest, AWaitingTablesTicksAllocateNothing) {
  Connect();
  c.game.g_bLoggedIn = true;
  c.game.g_bInGame = true;
  c.sched.g_vWatchLink = true;
  c.sched.g_vRecvPending = true;
  Tick(10);  // whatever a first tick sets up once
  const long before = g_allocations.load();
  Tick(40);  // two seconds: every period of the tick has come round
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_TRUE(c.game.g_bLoggedIn) << "the link is still up: the ticks did their rounds, not a leave";
}

}  // namespace
}  // namespace kavo::testing
