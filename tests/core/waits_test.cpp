// The three waits: the blocking sleep, and the two that pump events until their time is up, also
// when that time spans midnight or the wrap of the signed millisecond counter.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/scheduler.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

using testing::ClientFixture;

// A 100 ms timer and a posted task, to see whether a wait pumps them.
struct Pumped {
  explicit Pumped(Loop& loop) : timer(loop) {
    timer.OnTimer = [this] { ++fired; };
    timer.SetInterval(100);
    timer.SetEnabled(true);
    loop.Post([this] { posted = true; });
  }
  Timer timer;
  int fired = 0;
  bool posted = false;
};

struct WaitCase {
  const char* what;
  std::int64_t startTick;
  double startDaySeconds;
};

class WaitsTest : public ::testing::TestWithParam<WaitCase> {
 protected:
  WaitsTest() : f(GetParam().startTick, GetParam().startDaySeconds) {}
  std::int64_t Elapsed(const std::function<void()>& wait) {
    const std::int64_t start = f.loop.MonoMs();
    wait();
    return f.loop.MonoMs() - start;
  }
  ClientFixture f;
};

TEST_P(WaitsTest, WaitMsPumpsForExactlyItsTime) {
  Pumped p(f.loop);
  const std::int32_t tickBefore = f.loop.Now();
  EXPECT_EQ(Elapsed([&] { WaitMs(f.c(), 300); }), 300);
  EXPECT_TRUE(p.posted);
  EXPECT_EQ(p.fired, 3);
  EXPECT_EQ(static_cast<std::uint32_t>(f.loop.Now() - tickBefore), 300u);
}

TEST_P(WaitsTest, WaitSecondsPumpsUntilMoreThanItsTimeHasPassed) {
  Pumped p(f.loop);
  EXPECT_EQ(Elapsed([&] { WaitSeconds(f.c(), 0.25f); }), 251);
  EXPECT_TRUE(p.posted);
  EXPECT_EQ(p.fired, 2);
  EXPECT_EQ(Elapsed([&] { WaitSeconds(f.c(), 0.8f); }), 801);
}

TEST_P(WaitsTest, SleepSecondsBlocksEverything) {
  Pumped p(f.loop);
  EXPECT_EQ(Elapsed([&] { SleepSeconds(f.c(), 0.5f); }), 500);
  EXPECT_FALSE(p.posted);
  EXPECT_EQ(p.fired, 0);
  EXPECT_EQ(Elapsed([&] { SleepSeconds(f.c(), 0.0016f); }), 2);  // rounded to whole milliseconds
}

TEST_P(WaitsTest, WaitsForNothingReturnAtOnceWithoutPumping) {
  Pumped p(f.loop);
  EXPECT_EQ(Elapsed([&] {
              WaitMs(f.c(), 0);
              WaitMs(f.c(), -5);
              WaitSeconds(f.c(), -1.0f);
              SleepSeconds(f.c(), -2.0f);
            }),
            0);
  EXPECT_FALSE(p.posted);
}

INSTANTIATE_TEST_SUITE_P(Clocks, WaitsTest,
                         ::testing::Values(WaitCase{"midday", 1'000'000, 12 * 3600.0},
                                           WaitCase{"across midnight", 1'000'000, 86400 - 0.1},
                                           WaitCase{"across the tick wrap", INT32_MAX - 100, 3600.0},
                                           WaitCase{"negative tick count", INT32_MIN + 1000, 0.0}),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

// The waits span what they are asked to span: midnight and the wrap are really crossed.
TEST(WaitsAcross, MidnightAndTheWrapAreCrossedByTheWaits) {
  ClientFixture f(INT32_MAX - 100, 86400 - 0.1);
  const double dayBefore = f.loop.TimerSeconds();
  WaitSeconds(f.c(), 0.4f);
  EXPECT_LT(f.loop.TimerSeconds(), dayBefore);
  const std::int32_t before = f.loop.Now();
  ASSERT_LT(before, 0);  // already wrapped by the first wait
  WaitMs(f.c(), 300);
  EXPECT_EQ(f.loop.Now() - before, 300);
}

}  // namespace
}  // namespace kavo
