#include "platform/loop/loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace kavo {

// ---- Timer ------------------------------------------------------------------------------------

Timer::Timer(Loop& loop) : loop_(&loop) {
  id_ = loop_->nextTimerId_++;
  loop_->timers_[id_] = this;
}

Timer::~Timer() {
  loop_->timers_.erase(id_);
  loop_->TimersChanged();
}

void Timer::SetInterval(int ms) {
  interval_ = std::max(0, ms);
  if (enabled_) Restart();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  if (on)
    Restart();
  else
    loop_->TimersChanged();
}

void Timer::Restart() {
  due_ = loop_->MonoMs() + interval_;
  loop_->TimersChanged();
}

// ---- Loop -------------------------------------------------------------------------------------

Loop::Loop() = default;
Loop::~Loop() = default;

std::int32_t Loop::Now() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(tickBase_ + MonoMs()));
}

double Loop::TimerSeconds() const {
  double s = std::fmod(daySecondsBase_ + static_cast<double>(MonoMs()) / 1000.0, 86400.0);
  return s < 0 ? s + 86400.0 : s;
}

void Loop::Post(std::function<void()> task) {
  posts_.push_back(std::move(task));
  OnPosted();
}

int Loop::WatchFd(int fd, short events, FdHandler handler) {
  int id = nextWatchId_++;
  watches_[id] = Watch{fd, events, std::move(handler)};
  OnWatchesChanged();
  return id;
}

void Loop::SetFdEvents(int watchId, short events) {
  auto it = watches_.find(watchId);
  if (it == watches_.end()) return;
  it->second.events = events;
  OnWatchesChanged();
}

void Loop::UnwatchFd(int watchId) {
  if (watches_.erase(watchId)) OnWatchesChanged();
}

void Loop::DispatchFd(int watchId, short revents) {
  auto it = watches_.find(watchId);
  if (it == watches_.end()) return;
  // The handler may unwatch itself; keep it alive for the call.
  FdHandler handler = it->second.handler;
  if (handler) handler(revents);
}

bool Loop::PollWatches(int timeoutMs) {
  if (watches_.empty()) return false;
  // The lists of the previous call, kept for their room; a handler that polls again gets fresh ones.
  struct Lists {
    Loop& loop;
    std::vector<pollfd> fds = std::move(loop.pollScratch_);
    std::vector<int> ids = std::move(loop.pollIdScratch_);
    ~Lists() {
      fds.clear();
      ids.clear();
      loop.pollScratch_ = std::move(fds);
      loop.pollIdScratch_ = std::move(ids);
    }
  } lists{*this};
  std::vector<pollfd>& fds = lists.fds;
  std::vector<int>& ids = lists.ids;
  fds.clear();
  ids.clear();
  for (const auto& [id, w] : watches_) {
    if (w.events == 0) continue;
    fds.push_back(pollfd{w.fd, w.events, 0});
    ids.push_back(id);
  }
  if (fds.empty()) return false;
  int n = ::poll(fds.data(), fds.size(), timeoutMs);
  if (n <= 0) return false;
  for (std::size_t i = 0; i < fds.size(); ++i)
    if (fds[i].revents) DispatchFd(ids[i], fds[i].revents);
  return true;
}

void Loop::PollNow() { PollWatches(0); }

void Loop::TimersChanged() {
  nextDueKnown_ = false;
  OnTimersChanged();
}

std::optional<std::int64_t> Loop::NextTimerDue() const {
  if (nextDueKnown_) return nextDue_;
  std::optional<std::int64_t> best;
  for (const auto& [id, t] : timers_)
    if (t->enabled_ && t->interval_ > 0 && (!best || t->due_ < *best)) best = t->due_;
  nextDue_ = best;
  nextDueKnown_ = true;
  return best;
}

void Loop::RunPosts() {
  // Only what was posted before this turn: a task that posts again runs on a later turn.
  std::size_t n = posts_.size();
  for (std::size_t i = 0; i < n && !posts_.empty(); ++i) {
    auto task = std::move(posts_.front());
    posts_.pop_front();
    if (task) task();
  }
}

void Loop::RunDueTimers() {
  const std::int64_t now = MonoMs();
  // Most turns of a waiting table have nothing due: the earliest due time tells without a look
  // at every timer.
  const std::optional<std::int64_t> next = NextTimerDue();
  if (!next || *next > now) {
    OnTimersChanged();
    return;
  }
  // The list of the previous turn, kept for its room (a handler that pumps gets a fresh one).
  std::vector<std::pair<std::int64_t, std::uint64_t>> due = std::move(dueScratch_);
  due.clear();
  for (const auto& [id, t] : timers_)
    if (t->enabled_ && t->interval_ > 0 && t->due_ <= now) due.emplace_back(t->due_, id);
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // destroyed by an earlier handler
    Timer* t = it->second;
    if (!t->enabled_ || t->interval_ <= 0 || t->due_ > MonoMs()) continue;
    t->due_ = MonoMs() + t->interval_;
    nextDueKnown_ = false;
    auto handler = t->OnTimer;  // the timer may be destroyed by its own handler
    if (handler) handler();
  }
  dueScratch_ = std::move(due);
  TimersChanged();
}

void Loop::RunPostsAndTimers() {
  RunPosts();
  RunDueTimers();
}

void Loop::DoEvents() {
  PollNow();
  RunPostsAndTimers();
}

bool Loop::PumpUntil(const std::function<bool()>& cond, std::optional<std::int64_t> deadlineMono) {
  for (;;) {
    if (cond && cond()) return true;
    if (quit_ && !cond) return true;
    if (deadlineMono && MonoMs() >= *deadlineMono) return cond ? cond() : true;
    std::optional<std::int64_t> until = NextTimerDue();
    if (deadlineMono && (!until || *deadlineMono < *until)) until = deadlineMono;
    if (HasPosts()) until = MonoMs();
    WaitAndDispatch(until);
    RunPostsAndTimers();
  }
}

void Loop::PumpFor(int ms) { PumpUntil(nullptr, MonoMs() + ms); }

void Loop::Run() {
  quit_ = false;
  PumpUntil([this] { return quit_; });
}

void Loop::Quit() {
  quit_ = true;
  OnPosted();
}

// ---- PollLoop ---------------------------------------------------------------------------------

std::int64_t RealMonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

double RealLocalDaySeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

PollLoop::PollLoop() : start_(RealMonotonicMs()) {
  tickBase_ = start_;
  daySecondsBase_ = RealLocalDaySeconds();
}

std::int64_t PollLoop::MonoMs() const { return RealMonotonicMs() - start_; }

void PollLoop::Sleep(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, (ms % 1000) * 1'000'000L};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

void PollLoop::WaitAndDispatch(std::optional<std::int64_t> until) {
  int timeout = -1;
  if (until) timeout = static_cast<int>(std::clamp<std::int64_t>(*until - MonoMs(), 0, 1'000'000));
  bool anyArmed = false;
  for (const auto& [id, w] : watches()) anyArmed = anyArmed || w.events != 0;
  if (!anyArmed) {
    // Nothing to poll (no watches, or all muted): wait out the time instead of spinning.
    if (timeout < 0) timeout = 100;  // only a handler's Quit can end this; stay responsive
    Sleep(timeout);
    return;
  }
  PollWatches(timeout);
}

// ---- VirtualLoop ------------------------------------------------------------------------------

VirtualLoop::VirtualLoop(std::int64_t startTick, double startDaySeconds) {
  tickBase_ = startTick;
  daySecondsBase_ = startDaySeconds;
}

void VirtualLoop::Sleep(int ms) {
  if (ms > 0) now_ += ms;
}

void VirtualLoop::WaitAndDispatch(std::optional<std::int64_t> until) {
  if (until && *until <= now_) {
    PollWatches(0);
    return;
  }
  if (PollWatches(0)) return;
  if (!watches().empty() && PollWatches(graceMs_)) return;
  if (until) {
    now_ = *until;
    return;
  }
  // Nothing is due and no deadline: only a descriptor can make progress.
  if (watches().empty() || !PollWatches(idleLimitMs_))
    throw std::logic_error("VirtualLoop: pump with nothing that can ever happen");
}

void VirtualLoop::Advance(std::int64_t ms) {
  const std::int64_t target = now_ + std::max<std::int64_t>(0, ms);
  for (;;) {
    RunPending();
    auto next = NextTimerDue();
    if (!next || *next > target) break;
    now_ = std::max(now_, *next);
  }
  now_ = std::max(now_, target);
  RunPending();
}

void VirtualLoop::RunPending() {
  // Bounded so that a timer rearming itself with Interval 1 cannot spin forever at one instant.
  for (int round = 0; round < 1000; ++round) {
    PollNow();
    bool work = HasPosts();
    auto next = NextTimerDue();
    if (next && *next <= now_) work = true;
    if (!work) return;
    RunPostsAndTimers();
  }
}

}  // namespace kavo
