// The message loop of the one UI thread, in place of the Windows message pump: timers, watched file
// descriptors, posted tasks, DoEvents and Sleep, and the clocks (tick count and seconds since
// midnight) that the system reads. Everything above the platform talks to this interface only, so the
// real program (PollLoop, or the Qt driver in the front end) and the tests (VirtualLoop) share every
// line of the system's code.
#pragma once

#include <poll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kavo {

class Loop;

// The real clocks the real-time drivers read: monotonic milliseconds, and seconds since local
// midnight (fractional).
std::int64_t RealMonotonicMs();
double RealLocalDaySeconds();

// A timer control. Interval in milliseconds; Interval 0 never fires; setting Enabled to true (or
// changing Interval while enabled) restarts the count. After each firing the next one is due
// Interval after the firing, so a late tick never produces a burst. A handler that pumps events can
// see other timers (and, while it stays enabled, itself) fire; one that disables its own timer first
// is not re-entered.
class Timer {
 public:
  explicit Timer(Loop& loop);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  std::function<void()> OnTimer;

  Loop& loop() const { return *loop_; }

 private:
  friend class Loop;
  void Restart();

  Loop* loop_;
  std::uint64_t id_ = 0;
  int interval_ = 0;
  bool enabled_ = false;
  std::int64_t due_ = 0;
};

// Events of a watched descriptor, as poll(2) reports them.
enum FdEvent : short { kFdRead = 0x001, kFdWrite = 0x004, kFdError = 0x008, kFdHangUp = 0x010 };

class Loop {
 public:
  Loop();
  virtual ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // Monotonic milliseconds since the loop was made. Waits and clocks of the system use this, so a
  // change of the wall clock or midnight never stalls them.
  virtual std::int64_t MonoMs() const = 0;
  // GetTickCount: milliseconds, wrapping like the signed 32-bit counter.
  std::int32_t Now() const;
  // The run time's Timer: seconds since local midnight, fractional, moved by the same clock.
  double TimerSeconds() const;

  // Posted tasks run in order on a later DoEvents or pump.
  void Post(std::function<void()> task);

  using FdHandler = std::function<void(short revents)>;
  int WatchFd(int fd, short events, FdHandler handler);
  void SetFdEvents(int watchId, short events);
  void UnwatchFd(int watchId);

  // Runs what is pending now, once: ready descriptors, posted tasks, due timers. Never moves virtual
  // time.
  void DoEvents();
  // Blocks the thread: nothing is dispatched meanwhile.
  virtual void Sleep(int ms) = 0;
  // Pumps events until cond() holds or the monotonic deadline passes; returns cond() at the end
  // (true when no condition was given and the deadline was reached).
  bool PumpUntil(const std::function<bool()>& cond, std::optional<std::int64_t> deadlineMono = {});
  // Pumps for ms milliseconds.
  void PumpFor(int ms);
  // Pumps until Quit().
  void Run();
  void Quit();
  bool QuitRequested() const { return quit_; }

 protected:
  // Waits, at most until the monotonic time `until` (forever when empty), for descriptor events
  // and dispatches them through DispatchFd. May return early.
  virtual void WaitAndDispatch(std::optional<std::int64_t> until) = 0;
  // Looks at descriptors without waiting and dispatches what is ready.
  virtual void PollNow();
  // Hooks for drivers that mirror the schedule elsewhere (the Qt driver).
  virtual void OnTimersChanged() {}
  virtual void OnWatchesChanged() {}
  virtual void OnPosted() {}

  struct Watch {
    int fd;
    short events;
    FdHandler handler;
  };
  const std::map<int, Watch>& watches() const { return watches_; }
  void DispatchFd(int watchId, short revents);
  // Polls the watched descriptors with poll(2) for up to timeoutMs (-1 forever), dispatching what
  // is ready; returns whether anything was.
  bool PollWatches(int timeoutMs);
  // Earliest due time of an enabled timer.
  std::optional<std::int64_t> NextTimerDue() const;
  bool HasPosts() const { return !posts_.empty(); }
  // Runs the posts queued so far and the timers due now.
  void RunPostsAndTimers();

  // Clock bases: Now() = tickBase + MonoMs(); TimerSeconds() = daySecondsBase + MonoMs()/1000.
  std::int64_t tickBase_ = 0;
  double daySecondsBase_ = 0;

 private:
  friend class Timer;
  void RunPosts();
  void RunDueTimers();
  // A timer changed: the earliest due time is worked out again when next asked for.
  void TimersChanged();

  std::map<std::uint64_t, Timer*> timers_;
  // NextTimerDue, kept between changes of the timers.
  mutable std::optional<std::int64_t> nextDue_;
  mutable bool nextDueKnown_ = false;
  std::vector<std::pair<std::int64_t, std::uint64_t>> dueScratch_;
  std::vector<pollfd> pollScratch_;
  std::vector<int> pollIdScratch_;
  std::uint64_t nextTimerId_ = 1;
  std::map<int, Watch> watches_;
  int nextWatchId_ = 1;
  std::deque<std::function<void()>> posts_;
  bool quit_ = false;
};

// Real time with poll(2).
class PollLoop : public Loop {
 public:
  PollLoop();
  std::int64_t MonoMs() const override;
  void Sleep(int ms) override;

 protected:
  void WaitAndDispatch(std::optional<std::int64_t> until) override;

 private:
  std::int64_t start_;
};

// Virtual time for tests: time moves only when the test advances it, by Sleep, or when a pump has
// nothing to do but wait for the next due timer or its deadline. Descriptors are polled without
// blocking, except that a pump waiting on them first gives the kernel a short real moment, so a
// loopback peer's bytes arrive before virtual time jumps.
class VirtualLoop : public Loop {
 public:
  explicit VirtualLoop(std::int64_t startTick = 1'000'000, double startDaySeconds = 12 * 3600.0);
  std::int64_t MonoMs() const override { return now_; }
  void Sleep(int ms) override;
  // Sets the local time of day (seconds since midnight) that TimerSeconds reads from now on.
  void SetDaySeconds(double seconds) { daySecondsBase_ = seconds - static_cast<double>(now_) / 1000.0; }

  // Moves time forward by ms, firing every timer at its due time and delivering descriptor events
  // and posts along the way.
  void Advance(std::int64_t ms);
  // Runs pending posts, ready descriptors and due timers until nothing is left at this instant.
  void RunPending();
  // Real milliseconds a pump lets the kernel deliver loopback bytes before virtual time moves.
  void SetRealGraceMs(int ms) { graceMs_ = ms; }
  // A pump with no deadline, no timers and no descriptor activity for this long (real) fails
  // instead of hanging the test.
  void SetIdleLimitMs(int ms) { idleLimitMs_ = ms; }

 protected:
  void WaitAndDispatch(std::optional<std::int64_t> until) override;

 private:
  std::int64_t now_ = 0;
  int graceMs_ = 5;
  int idleLimitMs_ = 10'000;
};

}  // namespace kavo
