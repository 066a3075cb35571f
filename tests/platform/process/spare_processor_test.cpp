// A thread kept off its maker's processor may run on every other processor the program may use,
// and on its maker's too where there is no other.
#include "platform/process/spare_processor.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <thread>

namespace kavo {
namespace {

TEST(SpareProcessor, AThreadKeptOffItsMakersProcessorMayRunOnEveryOther) {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  // Held on one processor while it makes the thread, so that "here" stays put.
  const int here = sched_getcpu();
  ASSERT_GE(here, 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(here, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  std::atomic<bool> go{false};
  std::thread worker([&go] {
    while (!go) std::this_thread::yield();
  });
  // It inherits the maker's one processor here; given back the full set, it is kept within that.
  ASSERT_EQ(pthread_setaffinity_np(worker.native_handle(), sizeof mine, &mine), 0);
  KeepOffThisProcessor(worker);
  cpu_set_t got;
  CPU_ZERO(&got);
  ASSERT_EQ(pthread_getaffinity_np(worker.native_handle(), sizeof got, &got), 0);
  go = true;
  worker.join();
  ASSERT_EQ(sched_setaffinity(0, sizeof mine, &mine), 0);
  cpu_set_t expected = mine;
  if (CPU_COUNT(&mine) > 1) CPU_CLR(here, &expected);
  EXPECT_TRUE(CPU_EQUAL(&got, &expected)) << CPU_COUNT(&got) << " of " << CPU_COUNT(&mine) << " processors";
}

}  // namespace
}  // namespace kavo
