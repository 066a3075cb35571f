#include "frontend/qt/qt_loop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>


namespace kavo::qt {
namespace {

class QtLoopTest : public ::testing::Test {
 protected:
  QtLoop loop;
};

// A connected pair of stream sockets, closed at the end.
struct SocketPair {
  int a = -1, b = -1;
  SocketPair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    a = fds[0];
    b = fds[1];
  }
  ~SocketPair() {
    if (a >= 0) ::close(a);
    if (b >= 0) ::close(b);
  }
  void CloseB() {
    ::close(b);
    b = -1;
  }
};

void Send(int fd, const std::string& s) { ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

std::string Drain(int fd) {
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

TEST_F(QtLoopTest, ClocksMoveWithRealTimeAndSleepBlocksDispatch) {
  Timer t(loop);
  int fired = 0;
  t.OnTimer = [&] { ++fired; };
  t.SetInterval(20);
  t.SetEnabled(true);
  const std::int64_t m0 = loop.MonoMs();
  const std::int32_t n0 = loop.Now();
  loop.Sleep(60);
  const std::int64_t slept = loop.MonoMs() - m0;
  EXPECT_GE(slept, 60);
  EXPECT_LT(slept, 500);
  EXPECT_NEAR(static_cast<double>(loop.Now() - n0), static_cast<double>(slept), 2.0);
  EXPECT_EQ(fired, 0) << "Sleep must not dispatch";
  loop.DoEvents();
  EXPECT_EQ(fired, 1) << "an overdue timer fires once, not once per missed interval";
  const double day = loop.TimerSeconds();
  EXPECT_GE(day, 0.0);
  EXPECT_LT(day, 86400.0);
}

TEST_F(QtLoopTest, TimersFireOnTimeInOrderAndStopWhenDisabled) {
  Timer fast(loop), slow(loop), off(loop);
  std::vector<std::pair<char, std::int64_t>> fired;
  const std::int64_t start = loop.MonoMs();
  fast.OnTimer = [&] { fired.emplace_back('f', loop.MonoMs() - start); };
  slow.OnTimer = [&] {
    fired.emplace_back('s', loop.MonoMs() - start);
    fast.SetEnabled(false);
  };
  off.OnTimer = [&] { fired.emplace_back('x', 0); };
  fast.SetInterval(30);
  slow.SetInterval(100);
  off.SetInterval(10);
  fast.SetEnabled(true);
  slow.SetEnabled(true);
  loop.PumpFor(250);
  // fast at ~30, 60, 90 until slow disables it at ~100; slow again at ~200. A loaded machine may
  // delay a tick and so drop one of fast's, never reorder them.
  std::string order;
  for (const auto& [who, at] : fired) order += who;
  const auto firstSlow = order.find('s');
  ASSERT_NE(firstSlow, std::string::npos);
  EXPECT_GE(firstSlow, 1u);
  EXPECT_LE(firstSlow, 3u);
  // After slow's first tick fast never fires again; slow goes on (a loaded machine may stretch the
  // pump past 300 ms and so add a third tick).
  const std::string tail = order.substr(firstSlow);
  EXPECT_EQ(tail.find('f'), std::string::npos) << order;
  EXPECT_GE(tail.size(), 2u) << order;
  for (const auto& [who, at] : fired) EXPECT_GE(at, who == 'f' ? 30 : 100) << who;
}

TEST_F(QtLoopTest, PostsRunInOrderAndOnePostedByAPostRunsOnALaterTurn) {
  std::string log;
  loop.Post([&] {
    log += 'a';
    loop.Post([&] { log += 'c'; });
  });
  loop.Post([&] { log += 'b'; });
  EXPECT_EQ(log, "");
  loop.DoEvents();
  EXPECT_EQ(log.substr(0, 2), "ab");
  loop.PumpUntil([&] { return log.size() == 3; }, loop.MonoMs() + 1000);
  EXPECT_EQ(log, "abc");
}

TEST_F(QtLoopTest, PostWakesAPumpWaitingWithNoDeadline) {
  // Nothing is due and there is no deadline: only the posted task can end this pump.
  bool done = false;
  QTimer::singleShot(30, [&] { loop.Post([&] { done = true; }); });
  EXPECT_TRUE(loop.PumpUntil([&] { return done; }));
}

TEST_F(QtLoopTest, QuitFromAHandlerEndsRun) {
  Timer t(loop);
  int ticks = 0;
  t.SetInterval(10);
  t.OnTimer = [&] {
    if (++ticks == 3) loop.Quit();
  };
  t.SetEnabled(true);
  loop.Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(QtLoopTest, FdWatchReportsReadWriteAndHangUpAndFollowsEventChanges) {
  SocketPair sp;
  std::vector<short> seen;
  std::string got;
  int id = loop.WatchFd(sp.a, kFdRead, [&](short ev) {
    seen.push_back(ev);
    if (ev & kFdRead) got += Drain(sp.a);
  });
  Send(sp.b, "hello");
  EXPECT_TRUE(loop.PumpUntil([&] { return got == "hello"; }, loop.MonoMs() + 1000));
  EXPECT_TRUE(seen.front() & kFdRead);

  // Asking for writability as well: a socket with room reports it at once.
  seen.clear();
  loop.SetFdEvents(id, kFdRead | kFdWrite);
  EXPECT_TRUE(loop.PumpUntil([&] { return !seen.empty() && (seen.back() & kFdWrite); }, loop.MonoMs() + 1000));
  loop.SetFdEvents(id, kFdRead);
  loop.DoEvents();
  seen.clear();
  loop.PumpFor(30);
  EXPECT_TRUE(seen.empty()) << "no events when nothing was written and writes are no longer watched";

  sp.CloseB();
  EXPECT_TRUE(loop.PumpUntil([&] { return !seen.empty() && (seen.back() & kFdHangUp); }, loop.MonoMs() + 1000));
  loop.UnwatchFd(id);
}

TEST_F(QtLoopTest, DoEventsHandsOverBytesThatArrivedBeforeIt) {
  // Once, straight after the write: DoEvents runs what is ready now, whichever thread notices it.
  for (int round = 0; round < 20; ++round) {
    SocketPair sp;
    std::string got;
    const int id = loop.WatchFd(sp.a, kFdRead, [&](short ev) {
      if (ev & kFdRead) got += Drain(sp.a);
    });
    loop.DoEvents();
    Send(sp.b, "now");
    loop.DoEvents();
    EXPECT_EQ(got, "now") << "round " << round;
    loop.UnwatchFd(id);
  }
}

TEST_F(QtLoopTest, APumpWaitingOnlyForBytesEndsOnceTheirHandlerHasRun) {
  // No timer and no deadline near: nothing but the bytes' arrival can end the wait.
  SocketPair sp;
  bool got = false;
  loop.WatchFd(sp.a, kFdRead, [&](short) {
    Drain(sp.a);
    got = true;
  });
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(::write(sp.b, "x", 1), 1);
  });
  const std::int64_t start = loop.MonoMs();
  EXPECT_TRUE(loop.PumpUntil([&] { return got; }, start + 5000));
  EXPECT_LT(loop.MonoMs() - start, 2000);
  writer.join();
}

#if defined(__x86_64__)
TEST_F(QtLoopTest, AWaitingThreadPollsOneDescriptorWhateverItWatches) {
  // Two watched sockets with nothing to read: the program's thread, asleep in its wait, polls
  // Qt's own wake-up descriptor only, as a window that watches nothing (read from
  // /proc/self/task/<thread>/syscall while it waits: number, then arguments; the second is nfds).
  SocketPair first, second;
  loop.WatchFd(first.a, kFdRead, [](short) {});
  loop.WatchFd(second.a, kFdRead, [](short) {});
  const std::string path = "/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/syscall";
  std::atomic<bool> done{false};
  std::vector<long> polled;
  std::thread reader([&] {
    while (!done) {
      std::ifstream in(path);
      long number = -1;
      std::string fds, nfds;
      if (in >> number >> fds >> nfds && (number == SYS_poll || number == SYS_ppoll))
        polled.push_back(std::stol(nfds, nullptr, 16));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  loop.PumpFor(150);
  done = true;
  reader.join();
  ASSERT_FALSE(polled.empty()) << "the thread was never seen waiting";
  for (long n : polled) EXPECT_EQ(n, 1);
}
#endif

TEST_F(QtLoopTest, HandlerMayUnwatchItselfAndEventsStop) {
  SocketPair sp;
  int calls = 0;
  int id = 0;
  id = loop.WatchFd(sp.a, kFdRead, [&](short) {
    ++calls;
    loop.UnwatchFd(id);  // data stays unread: a live notifier would fire again and again
  });
  Send(sp.b, "x");
  EXPECT_TRUE(loop.PumpUntil([&] { return calls > 0; }, loop.MonoMs() + 1000));
  loop.PumpFor(50);
  EXPECT_EQ(calls, 1);
}

TEST_F(QtLoopTest, ADescriptorNumberReusedByANewSocketIsWatchedAnew) {
  // Closed while still watched, then its number taken by a new socket: the new watch must see
  // the new socket's bytes, and the old one nothing more.
  auto first = std::make_unique<SocketPair>();
  const int number = first->a;
  int oldCalls = 0;
  const int oldId = loop.WatchFd(first->a, kFdRead, [&](short) { ++oldCalls; });
  first.reset();
  SocketPair second;
  if (second.a != number && second.b != number) GTEST_SKIP() << "the number was not reused";
  const int fd = second.a == number ? second.a : second.b;
  const int peer = fd == second.a ? second.b : second.a;
  std::string got;
  loop.WatchFd(fd, kFdRead, [&](short ev) {
    if (ev & kFdRead) got += Drain(fd);
  });
  loop.UnwatchFd(oldId);  // after: for a moment both watches name the number
  Send(peer, "again");
  EXPECT_TRUE(loop.PumpUntil([&] { return got == "again"; }, loop.MonoMs() + 1000));
  EXPECT_EQ(oldCalls, 0);
}

TEST_F(QtLoopTest, PumpUntilNestsInsideTimerAndFdHandlers) {
  // A timer handler waits (pumping) for bytes; the bytes' handler itself waits for a second
  // message, which another timer sends. Every level must keep dispatching.
  SocketPair first, second;
  Timer starter(loop), sender(loop), ticker(loop);
  std::string log;
  int tickerFired = 0;
  bool firstRead = false, secondRead = false;

  loop.WatchFd(second.a, kFdRead, [&](short) {
    Drain(second.a);
    secondRead = true;
  });
  loop.WatchFd(first.a, kFdRead, [&](short) {
    if (firstRead) return;
    Drain(first.a);
    firstRead = true;
    log += "fd1{";
    sender.SetEnabled(true);
    bool ok = loop.PumpUntil([&] { return secondRead; }, loop.MonoMs() + 2000);
    log += ok ? "ok}" : "timeout}";
  });
  sender.SetInterval(30);
  sender.OnTimer = [&] {
    sender.SetEnabled(false);
    Send(second.b, "2");
  };
  ticker.SetInterval(5);
  ticker.OnTimer = [&] { ++tickerFired; };
  starter.SetInterval(10);
  starter.OnTimer = [&] {
    starter.SetEnabled(false);
    log += "t{";
    ticker.SetEnabled(true);
    Send(first.b, "1");
    bool ok = loop.PumpUntil([&] { return secondRead; }, loop.MonoMs() + 3000);
    log += ok ? "ok}" : "timeout}";
  };
  starter.SetEnabled(true);
  EXPECT_TRUE(loop.PumpUntil([&] { return log.size() >= 12; }, loop.MonoMs() + 5000));
  EXPECT_EQ(log, "t{fd1{ok}ok}");
  EXPECT_GE(tickerFired, 3) << "other timers keep firing inside the nested waits";
}

TEST_F(QtLoopTest, PumpUntilDeadlineHoldsWhenNothingHappens) {
  const std::int64_t start = loop.MonoMs();
  EXPECT_FALSE(loop.PumpUntil([] { return false; }, start + 80));
  const std::int64_t took = loop.MonoMs() - start;
  EXPECT_GE(took, 80);
  EXPECT_LT(took, 400);
}

TEST_F(QtLoopTest, TimersSocketsAndPostsKeepGoingUnderAForeignEventLoop) {
  // A modal message box runs Qt's own event loop; the system's work must not stall meanwhile.
  SocketPair sp;
  Timer t(loop), writer(loop), late(loop);
  int ticks = 0, lateTicks = 0;
  bool read = false, posted = false;
  t.SetInterval(10);
  t.OnTimer = [&] { ++ticks; };
  late.SetInterval(10);
  late.OnTimer = [&] { ++lateTicks; };
  writer.SetInterval(20);
  writer.OnTimer = [&] {
    writer.SetEnabled(false);
    Send(sp.b, "z");
    // Started from a handler that the other loop dispatched: it keeps to that loop too.
    late.SetEnabled(true);
  };
  loop.WatchFd(sp.a, kFdRead, [&](short) {
    Drain(sp.a);
    read = true;
    loop.Post([&] { posted = true; });
  });
  t.SetEnabled(true);
  writer.SetEnabled(true);
  QEventLoop modal;
  QTimer::singleShot(200, &modal, &QEventLoop::quit);
  modal.exec();
  EXPECT_GE(ticks, 5);
  EXPECT_GE(lateTicks, 4);
  EXPECT_TRUE(read);
  EXPECT_TRUE(posted);
}

TEST_F(QtLoopTest, AnExceptionFromAHandlerLeavesThePumpThatDispatchedIt) {
  // As on the other drivers: it must not vanish inside Qt, nor cross Qt's dispatch.
  Timer t(loop);
  t.SetInterval(10);
  t.OnTimer = [&] {
    t.SetEnabled(false);
    throw std::runtime_error("from the timer");
  };
  t.SetEnabled(true);
  EXPECT_THROW(loop.PumpFor(200), std::runtime_error);

  // Thrown while some other event loop ran: it comes out of the next DoEvents.
  loop.Post([] { throw std::runtime_error("from a post"); });
  QEventLoop modal;
  QTimer::singleShot(30, &modal, &QEventLoop::quit);
  modal.exec();
  EXPECT_THROW(loop.DoEvents(), std::runtime_error);
  EXPECT_NO_THROW(loop.DoEvents());
}

}  // namespace
}  // namespace kavo::qt
