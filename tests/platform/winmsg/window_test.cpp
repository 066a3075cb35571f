// One process: the default and chained procedures, caption changes, stale files, and messages to
// the process's own windows.
#include "platform/winmsg/window.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>

#include "platform/winmsg/bus.h"
#include "platform/winmsg/messages.h"
#include "tests/platform/winmsg/winmsg_fixture.h"

namespace kavo::winmsg {
namespace {

using WindowTest = WinmsgTest;

TEST_F(WindowTest, DefaultProcedureTurnsRestoreAndMinimiseIntoTheHook) {
  // Nothing here needs the loop to run, since Dispatch calls the procedure directly and returns
  // its answer.
  VirtualLoop loop;
  Window w(loop, "Table");
  std::vector<bool> calls;
  w.OnSysCommandState = [&](bool minimise) { calls.push_back(minimise); };
  struct Case {
    const char* what;
    std::uint32_t msg;
    std::uint64_t wParam;
    std::vector<bool> expected;
  };
  // The low four bits of wParam do not count: 0xF120 | 0x2 is 0xF122 and still a restore, 0xF020 |
  // 0xF is 0xF02F and still a minimise. Bit 32 does count, so the value has to be compared at its
  // full width and not after a cut to 32 bits.
  const Case cases[] = {
      {"restore", WM_SYSCOMMAND, SC_RESTORE, {false}},
      {"minimise", WM_SYSCOMMAND, SC_MINIMIZE, {true}},
      {"restore with the system's low bits", WM_SYSCOMMAND, SC_RESTORE | 0x2, {false}},
      {"minimise with the system's low bits", WM_SYSCOMMAND, SC_MINIMIZE | 0xF, {true}},
      {"close command", WM_SYSCOMMAND, 0xF060, {}},
      {"maximise command", WM_SYSCOMMAND, 0xF030, {}},
      {"restore number with high bits", WM_SYSCOMMAND, SC_RESTORE | (std::uint64_t{1} << 32), {}},
      {"restore number in another message", 0x111, SC_RESTORE, {}},
      {"lobby status request", 0x303, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    EXPECT_EQ(w.Dispatch(c.msg, c.wParam, 0), 0);
    EXPECT_EQ(calls, c.expected);
  }
  w.OnSysCommandState = nullptr;  // a form without the hook still answers
  EXPECT_EQ(w.Dispatch(WM_SYSCOMMAND, SC_RESTORE, 0), 0);
}

TEST_F(WindowTest, AReplacementProcedureHandsWhatItDoesNotHandleToThePreviousOne) {
  VirtualLoop loop;
  Window w(loop, "Table");
  std::vector<bool> hook;
  w.OnSysCommandState = [&](bool minimise) { hook.push_back(minimise); };
  std::vector<std::uint32_t> seenByMine;
  // Captured by reference and assigned after the lambda is made, so it must stay in scope for as
  // long as messages can reach the procedure.
  WndProcFn previous;
  previous = w.SetWndProc([&](Window& self, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
    seenByMine.push_back(msg);
    if (msg == 0x465) return std::int64_t{5};
    return CallWindowProc(previous, self, msg, wParam, lParam);
  });
  // The default procedure comes back as a real callable, so the replacement can pass messages on
  // without testing for empty.
  ASSERT_TRUE(previous);

  EXPECT_EQ(w.Dispatch(0x465, 0, 0), 5);
  EXPECT_EQ(w.Dispatch(WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
  EXPECT_EQ(w.Dispatch(0x466, 0, 0), 0);
  EXPECT_EQ(seenByMine, (std::vector<std::uint32_t>{0x465, WM_SYSCOMMAND, 0x466}));
  EXPECT_EQ(hook, (std::vector<bool>{true}));

  // Putting the previous procedure back ends the subclassing.
  WndProcFn mine = w.SetWndProc(previous);
  // The replacement answered 5 to this message and the default one answers 0; the count of three
  // below confirms that the replacement was not called.
  EXPECT_EQ(w.Dispatch(0x465, 0, 0), 0);
  EXPECT_EQ(seenByMine.size(), 3u);

  // Two levels deep, each passing on; an empty procedure means the default one.
  std::vector<std::string> order;
  // Each level keeps what SetWndProc gave back to it: first holds the default procedure, second
  // holds the first level's. A message therefore runs through second, first and the default, and
  // the last of these calls the hook.
  WndProcFn first, second;
  first = w.SetWndProc([&](Window& self, std::uint32_t m, std::uint64_t a, std::uint64_t b) {
    order.push_back("first");
    return CallWindowProc(first, self, m, a, b);
  });
  second = w.SetWndProc([&](Window& self, std::uint32_t m, std::uint64_t a, std::uint64_t b) {
    order.push_back("second");
    return CallWindowProc(second, self, m, a, b);
  });
  w.Dispatch(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(hook, (std::vector<bool>{true, false}));
  // This drops both levels at once, not just the upper one: order stays empty while the hook still
  // gets its true.
  w.SetWndProc(nullptr);
  order.clear();
  w.Dispatch(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(hook.back(), true);
  EXPECT_EQ(CallWindowProc(nullptr, w, WM_SYSCOMMAND, SC_RESTORE, 0), 0);
  EXPECT_EQ(hook.back(), false);
}

TEST_F(WindowTest, ChangingTheCaptionMovesTheWindowToTheNewTitle) {
  PollLoop loop;
  auto w = std::make_unique<Window>(loop, "Old");
  std::vector<Seen> seen;
  w->SetWndProc(Recorder(seen));
  // A lookup needs only a connect, which the kernel completes from the listen backlog, so it
  // succeeds although the loop has not run yet.
  ASSERT_TRUE(FindWindow("Old").has_value());

  // The move is finished when SetTitle returns; the checks on the old and the new title come
  // before any turn of the loop.
  w->SetTitle("New");
  EXPECT_EQ(w->Title(), "New");
  EXPECT_FALSE(FindWindow("Old").has_value());
  EXPECT_FALSE(Exists(PathOf("Old")));
  auto h = FindWindow("New");
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h, w->Handle());
  ASSERT_TRUE(PostMessage(*h, 0x400, 0, 0));
  ASSERT_TRUE(PumpUntilReal(loop, [&] { return !seen.empty(); }));
  EXPECT_EQ(seen.front().msg, 0x400u);

  // An empty title takes the window off the folder without ending it: it has no handle and no file
  // until a later title makes it listen again.
  w->SetTitle("");
  EXPECT_FALSE(w->Listening());
  EXPECT_FALSE(w->Handle().has_value());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));

  w->SetTitle("Again");
  EXPECT_TRUE(FindWindow("Again").has_value());
  w.reset();
  EXPECT_FALSE(Exists(PathOf("Again")));
}

TEST_F(WindowTest, AStaleSocketFileIsNotAWindowAndIsRemoved) {
  {
    // Closing a listening Unix socket leaves its file behind, and a connect to that file is
    // refused. This is what sets a leftover apart from a live window.
    int fd = RawListen(PathOf("Gone"));
    ASSERT_GE(fd, 0);
    ::close(fd);  // its owner ended without cleaning up
  }
  ASSERT_TRUE(Exists(PathOf("Gone")));
  EXPECT_FALSE(FindWindow("Gone").has_value());
  EXPECT_FALSE(Exists(PathOf("Gone")));
  EXPECT_FALSE(FindWindow("Never made").has_value());

  // A new window of that title takes a stale file's place.
  ::close(RawListen(PathOf("Gone")));
  PollLoop loop;
  // bind refuses a path that exists, even a dead one, so the leftover has to go before this window
  // can listen.
  Window w(loop, "Gone");
  EXPECT_TRUE(w.Listening());
  EXPECT_TRUE(FindWindow("Gone").has_value());
}

TEST_F(WindowTest, ALiveWindowKeepsItsTitleAndNobodyRemovesAnotherWindowsFile) {
  PollLoop loop;
  auto first = std::make_unique<Window>(loop, "Same");
  Window second(loop, "Same");
  EXPECT_TRUE(first->Listening());
  // The loser is still constructed; Listening() is the way to learn that the title was taken.
  EXPECT_FALSE(second.Listening());

  // The first window's file is taken away and a third binds the title; when the first goes, it must
  // not take the third's file with it.
  ::unlink(PathOf("Same").c_str());
  Window third(loop, "Same");
  ASSERT_TRUE(third.Listening());
  // The path alone does not tell whose file it is: first was bound under the same name, yet the
  // file there now belongs to third.
  first.reset();
  EXPECT_EQ(FindWindow("Same"), third.Handle());
}

TEST_F(WindowTest, ABusReachesItsOwnWindowsWithoutTheSocketWait) {
  VirtualLoop loop;
  Bus bus(loop);
  // Made with the bus instead of the bare loop, which is how the bus can call this window's
  // procedure directly while the virtual clock stands still.
  Window w(bus, "Table");
  std::vector<Seen> seen;
  w.SetWndProc(Recorder(seen, 77));
  auto h = bus.FindWindow("Table");
  ASSERT_TRUE(h.has_value());

  // A send runs the procedure before it returns, as for a window of the calling thread.
  EXPECT_EQ(bus.SendMessage(*h, 0x465, 1, 2), 77);
  EXPECT_EQ(seen, (std::vector<Seen>{{Delivery::Send, 0x465, 1, 2}}));

  // A post waits for the loop.
  EXPECT_TRUE(bus.PostMessage(*h, 0x303, 3, 4));
  EXPECT_EQ(seen.size(), 1u);
  loop.RunPending();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.back(), (Seen{Delivery::Post, 0x303, 3, 4}));
  // The Post mark lasts only as long as the handling of that post.
  EXPECT_EQ(w.CurrentDelivery(), Delivery::Send) << "outside a handling";

  // Without the bus, the socket wait on our own window could never end: it gives up at once and the
  // message is not delivered later either.
  const auto start = std::chrono::steady_clock::now();
  // The limit passed is 10 s and the bound checked below is 2 s, so a call that sat out its time
  // limit would fail the test.
  EXPECT_FALSE(SendMessage(*h, 0x465, 0, 0, 10'000).has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  loop.Advance(kReadLimitMs + 10);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WindowTest, APostToAWindowThatIsGoneBeforeTheLoopRunsIsDropped) {
  VirtualLoop loop;
  Bus bus(loop);
  std::vector<Seen> seen;
  auto w = std::make_unique<Window>(bus, "Table");
  w->SetWndProc(Recorder(seen));
  auto h = w->Handle();
  ASSERT_TRUE(h.has_value());
  // Two messages are now under way by different routes, this one queued on the loop and the next
  // one as bytes on the socket. Neither may call into the window once it is gone.
  ASSERT_TRUE(bus.PostMessage(*h, 0x400, 0, 0));
  ASSERT_TRUE(PostMessage(*h, 0x401, 0, 0));  // through the socket
  w.reset();
  loop.Advance(kReadLimitMs * 2);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(bus.FindWindow("Table").has_value());
}

TEST_F(WindowTest, AProcedureMayDestroyItsWindowWhileHandlingASend) {
  PollLoop loop;
  auto w = std::make_unique<Window>(loop, "Table");
  w->SetWndProc([&](Window&, std::uint32_t, std::uint64_t, std::uint64_t) {
    // After this the procedure touches nothing it captured and only returns its 9, which must
    // still reach the sender although the window no longer exists.
    w.reset();
    return std::int64_t{9};
  });
  int fd = RawConnect(PathOf("Table"));
  auto rec = RecordBytes(2, 0x10, 0, 0);
  ASSERT_EQ(::send(fd, rec.data(), rec.size(), MSG_NOSIGNAL), 24);
  ASSERT_TRUE(PumpUntilReal(loop, [&] { return w == nullptr; }));
  std::uint8_t answer[8] = {};
  ASSERT_TRUE(PumpUntilReal(loop, [&] { pollfd p{fd, POLLIN, 0}; return ::poll(&p, 1, 0) > 0; }));
  EXPECT_EQ(::recv(fd, answer, 8, 0), 8);
  EXPECT_EQ(std::vector<std::uint8_t>(answer, answer + 8), Le(9, 8));
  ::close(fd);
}

TEST_F(WindowTest, RunningOutOfDescriptorsPausesAcceptingInsteadOfSpinning) {
  // The window lives in a child, which can be starved of descriptors without harming the test.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t child = ::fork();
  if (child == 0) {
    PollLoop loop;
    Window w(loop, "Table");
    int delivered = 0;
    w.SetWndProc([&](Window&, std::uint32_t, std::uint64_t, std::uint64_t) { return std::int64_t{++delivered}; });
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    // open hands out the lowest free number. If that is 9, a limit of 9 leaves 0 to 8 usable and
    // makes an accept, which would need 9, fail.
    int probe = ::open("/dev/null", O_RDONLY);
    ::close(probe);
    rlimit none = old;
    none.rlim_cur = static_cast<rlim_t>(probe);  // no descriptor above those open now
    ::setrlimit(RLIMIT_NOFILE, &none);
    char c = 'r';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(go[0], &c, 1);

    auto cpuMs = [] {
      rusage u{};
      ::getrusage(RUSAGE_SELF, &u);
      return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
    };
    const auto before = cpuMs();
    loop.PumpFor(400);
    const auto spent = cpuMs() - before;
    // The waiting connection keeps the listening socket readable, so a loop that went on polling
    // it would burn close to 400 ms of processor time in these 400 ms. A paused one stays far
    // below 150.
    const bool starvedQuietly = spent < 150 && delivered == 0;
    ::setrlimit(RLIMIT_NOFILE, &old);
    // With the limit lifted, this must be long enough for accepting to resume and for the record
    // to be delivered exactly once.
    loop.PumpFor(400);
    ::_exit(starvedQuietly ? (delivered == 1 ? 0 : 2) : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // Connecting and sending work while the child cannot accept, because the kernel holds the
  // connection and its bytes in the backlog.
  int fd = RawConnect(PathOf("Table"));
  ASSERT_GE(fd, 0);
  auto rec = RecordBytes(1, 0x303, 0, 0);
  ASSERT_EQ(::send(fd, rec.data(), rec.size(), MSG_NOSIGNAL), 24);
  ::close(fd);
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: spun or delivered while starved, 2: not delivered afterwards";
}

}  // namespace
}  // namespace kavo::winmsg
