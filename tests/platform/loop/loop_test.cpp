/*
 * Checks timers, posted calls, descriptor watches and clocks of the event loop. Most tests run on
 * VirtualLoop, whose clock moves when the test says so, which lets them compare firing times
 * exactly; the last one uses PollLoop and real time. Advance and the pump calls move time and
 * dispatch, Sleep moves time without dispatching, and DoEvents dispatches without moving time.
 * Each Timer is declared after its loop and so is destroyed before it.
 */
#include "platform/loop/loop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace kavo {
namespace {

TEST(Timer, FiresEveryIntervalAndIntervalZeroNever) {
  VirtualLoop loop;
  Timer fast(loop), never(loop);
  std::vector<std::int64_t> fired;
  int neverCount = 0;
  fast.OnTimer = [&] { fired.push_back(loop.MonoMs()); };
  never.OnTimer = [&] { ++neverCount; };
  fast.SetInterval(50);
  fast.SetEnabled(true);
  never.SetEnabled(true);  // Interval 0
  // 260 lies past the fifth firing and short of the sixth at 300. The handler reads the clock, so
  // Advance has to stop at each due time instead of jumping to the end.
  loop.Advance(260);
  EXPECT_EQ(fired, (std::vector<std::int64_t>{50, 100, 150, 200, 250}));
  EXPECT_EQ(neverCount, 0);
}

TEST(Timer, EnablingOrChangingIntervalRestartsTheCount) {
  VirtualLoop loop;
  Timer t(loop);
  std::vector<std::int64_t> fired;
  t.OnTimer = [&] { fired.push_back(loop.MonoMs()); };
  t.SetInterval(100);
  t.SetEnabled(true);
  loop.Advance(80);
  t.SetEnabled(true);  // restart at 80: next at 180
  // The clock is at 170 now; without the restart the timer would have fired at 100.
  loop.Advance(90);
  EXPECT_TRUE(fired.empty());
  loop.Advance(10);
  EXPECT_EQ(fired, (std::vector<std::int64_t>{180}));
  t.SetInterval(30);  // restart at 180: next at 210
  // One millisecond short of the new due time, 210.
  loop.Advance(29);
  EXPECT_EQ(fired.size(), 1u);
  loop.Advance(1);
  EXPECT_EQ(fired.back(), 210);
  t.SetEnabled(false);
  loop.Advance(1000);
  EXPECT_EQ(fired.size(), 2u);
}

TEST(Timer, HandlerThatDisablesItselfIsNotReenteredButOthersFire) {
  VirtualLoop loop;
  Timer bong(loop), other(loop);
  int depth = 0, maxDepth = 0, bongCount = 0, otherCount = 0;
  bong.SetInterval(50);
  other.SetInterval(20);
  bong.OnTimer = [&] {
    bong.SetEnabled(false);
    ++bongCount;
    maxDepth = std::max(maxDepth, ++depth);
    loop.PumpFor(200);  // a wait that pumps: other timers go on
    --depth;
    // Counting starts again at 250, so bong is next due at 300 and does not fire a second time
    // here.
    bong.SetEnabled(true);
  };
  other.OnTimer = [&] { ++otherCount; };
  bong.SetEnabled(true);
  other.SetEnabled(true);
  loop.Advance(50);
  EXPECT_EQ(bongCount, 1);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(loop.MonoMs(), 250);  // the pump moved virtual time on
  // By 250 the 20 ms timer has come due twelve times, at 20 to 240.
  EXPECT_GE(otherCount, 10);
}

TEST(Timer, HandlerThatStaysEnabledCanBeReenteredByDoEventsOnlyWhenDueAgain) {
  VirtualLoop loop;
  Timer t(loop);
  int entries = 0, depth = 0, maxDepth = 0;
  t.SetInterval(10);
  t.OnTimer = [&] {
    ++entries;
    maxDepth = std::max(maxDepth, ++depth);
    // Just the first entry pumps, so the nesting ends at depth two.
    if (entries == 1) {
      loop.DoEvents();   // not due again yet: no re-entry
      // Takes the clock from 10 to 25, past the next due time of 20.
      loop.Sleep(15);    // time passes, nothing dispatched
      loop.DoEvents();   // now due again: re-entered, as the platform's timers are
    }
    --depth;
  };
  t.SetEnabled(true);
  loop.Advance(10);
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(maxDepth, 2);
}

TEST(Loop, SleepBlocksDispatchAndDoEventsNeverMovesTime) {
  VirtualLoop loop;
  Timer t(loop);
  int count = 0;
  t.SetInterval(10);
  t.OnTimer = [&] { ++count; };
  t.SetEnabled(true);
  loop.Sleep(100);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(loop.MonoMs(), 100);
  loop.DoEvents();  // one overdue firing, not ten
  EXPECT_EQ(count, 1);
  // The other nine missed firings are dropped, not kept for later turns.
  loop.DoEvents();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(loop.MonoMs(), 100);
}

TEST(Loop, PostsRunInOrderAndPumpStopsAtConditionOrDeadline) {
  VirtualLoop loop;
  std::vector<int> order;
  // The inner call is posted while the queue is being run and waits for the next DoEvents.
  // Otherwise a call that keeps posting itself would hold DoEvents forever.
  loop.Post([&] { order.push_back(1); loop.Post([&] { order.push_back(3); }); });
  loop.Post([&] { order.push_back(2); });
  loop.DoEvents();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  loop.DoEvents();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  Timer t(loop);
  int n = 0;
  t.SetInterval(37);
  t.OnTimer = [&] { ++n; };
  t.SetEnabled(true);
  // The third firing comes at 3 * 37 = 111, and the pump returns there instead of running on to
  // its deadline.
  EXPECT_TRUE(loop.PumpUntil([&] { return n == 3; }, loop.MonoMs() + 1000));
  EXPECT_EQ(loop.MonoMs(), 111);
  // The condition stays false, so the clock ends exactly on the deadline, 111 + 100.
  EXPECT_FALSE(loop.PumpUntil([&] { return n == 100; }, loop.MonoMs() + 100));
  EXPECT_EQ(loop.MonoMs(), 211);
}

TEST(Loop, ClocksWrapLikeTheTickCounterAndMidnight) {
  // Starts 5 ms below the largest signed 32-bit value and half a second before midnight. Ten
  // milliseconds pass the first limit; another second gives 86400.51, which wraps to 0.51.
  VirtualLoop loop(0x7FFFFFFFLL - 5, 86399.5);
  EXPECT_EQ(loop.Now(), 0x7FFFFFFF - 5);
  loop.Sleep(10);
  EXPECT_LT(loop.Now(), 0);  // the signed counter wrapped
  EXPECT_NEAR(loop.TimerSeconds(), 86399.51, 1e-9);
  loop.Sleep(1000);
  EXPECT_NEAR(loop.TimerSeconds(), 0.51, 1e-9);
}

TEST(Loop, DescriptorEventsAreDispatchedAndWatchesCanEndThemselves) {
  VirtualLoop loop;
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  std::string got;
  int id = 0;
  // The handler captures id by reference because the number is known only once WatchFd has
  // returned.
  id = loop.WatchFd(sv[0], kFdRead, [&](short) {
    char buf[16];
    ssize_t n = read(sv[0], buf, sizeof buf);
    if (n > 0) got.append(buf, n);
    loop.UnwatchFd(id);
  });
  ASSERT_EQ(write(sv[1], "abc", 3), 3);
  EXPECT_TRUE(loop.PumpUntil([&] { return !got.empty(); }, loop.MonoMs() + 1000));
  EXPECT_EQ(got, "abc");
  ASSERT_EQ(write(sv[1], "d", 1), 1);
  loop.DoEvents();
  EXPECT_EQ(got, "abc");  // unwatched
  close(sv[0]);
  close(sv[1]);
}

TEST(PollLoop, RealTimersFire) {
  PollLoop loop;
  Timer t(loop);
  int n = 0;
  t.SetInterval(5);
  t.OnTimer = [&] { ++n; };
  t.SetEnabled(true);
  EXPECT_TRUE(loop.PumpUntil([&] { return n >= 3; }, loop.MonoMs() + 2000));
  // A lower bound alone, since real timers may be late but three intervals of 5 ms cannot pass
  // sooner.
  EXPECT_GE(loop.MonoMs(), 15);
}

}  // namespace
}  // namespace kavo
