#include "frontend/qt/qt_loop.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace kavo::qt {

namespace {

// Qt's timers take an int of milliseconds; a day is far enough for a wait that is re-armed anyway.
int TimerMs(std::int64_t ms) { return static_cast<int>(std::clamp<std::int64_t>(ms, 0, 86'400'000)); }

// Coarse timers may fire 5 % early or late; the game's short animation timers would stutter.
constexpr Qt::TimerType kScheduleTimerType = Qt::PreciseTimer;

// The schedule's timer is registered with the event dispatcher directly, not through a QTimer:
// re-armed on every turn of the 50 ms tick, a QTimer would also take and give back a timer id,
// keep its object's list of running timers and emit a signal each time.
class ScheduleHost : public QObject {
 public:
  explicit ScheduleHost(std::function<void(int)> fired) : fired_(std::move(fired)) {}

 protected:
  void timerEvent(QTimerEvent* event) override { fired_(event->timerId()); }

 private:
  std::function<void(int)> fired_;
};

// Set by PreferQtEventDispatcher, so EventDispatcherChosen takes away only what it set.
bool noGlibSet = false;

}  // namespace

void PreferQtEventDispatcher() {
  if (std::getenv("QT_NO_GLIB") != nullptr) return;
  noGlibSet = ::setenv("QT_NO_GLIB", "1", 0) == 0;
}

void EventDispatcherChosen() {
  if (!noGlibSet) return;
  ::unsetenv("QT_NO_GLIB");
  noGlibSet = false;
}

QtLoop::QtLoop()
    : start_(RealMonotonicMs()),
      dispatcher_(QAbstractEventDispatcher::instance()),
      wakeContext_(std::make_unique<QObject>()) {
  tickBase_ = start_;
  daySecondsBase_ = RealLocalDaySeconds();
  scheduleHost_ = std::make_unique<ScheduleHost>([this](int id) {
    if (id == scheduleId_) ScheduleFired();
  });
  // An id of the dispatcher's own numbering, kept for the loop's life.
  scheduleId_ = dispatcher_->registerTimer(86'400'000, kScheduleTimerType, scheduleHost_.get());
  dispatcher_->unregisterTimer(scheduleId_);
  QObject::connect(dispatcher_, &QAbstractEventDispatcher::aboutToBlock, scheduleHost_.get(), [this] {
    SyncSchedule();
    ArmWatcher();
  });
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  watcherFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event stop{};
  stop.events = EPOLLIN;
  stop.data.fd = stopFd_;
  epoll_event set{};
  set.data.fd = epollFd_;  // registered disarmed: ArmWatcher arms it
  if (epollFd_ < 0 || watcherFd_ < 0 || stopFd_ < 0 || ::epoll_ctl(watcherFd_, EPOLL_CTL_ADD, stopFd_, &stop) != 0 ||
      ::epoll_ctl(watcherFd_, EPOLL_CTL_ADD, epollFd_, &set) != 0) {
    for (int fd : {epollFd_, watcherFd_, stopFd_})
      if (fd >= 0) ::close(fd);
    throw std::runtime_error("the descriptors' epoll set could not be made");
  }
  readyContext_ = std::make_unique<QObject>();
}

QtLoop::~QtLoop() {
  if (watcher_.joinable()) {
    const std::uint64_t one = 1;
    while (::write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    watcher_.join();
  }
  // Gone with its object: a ready call the watcher queued last.
  readyContext_.reset();
  if (armed_) dispatcher_->unregisterTimer(scheduleId_);
  armed_ = false;
  scheduleHost_.reset();
  for (int fd : {epollFd_, watcherFd_, stopFd_})
    if (fd >= 0) ::close(fd);
}

std::int64_t QtLoop::MonoMs() const { return RealMonotonicMs() - start_; }

void QtLoop::Sleep(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, (ms % 1000) * 1'000'000L};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

void QtLoop::CallFromQt(const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
    // The first one wins: later ones are usually its consequences.
    if (!pending_) pending_ = std::current_exception();
  }
}

void QtLoop::RethrowPending() {
  if (!pending_) return;
  std::exception_ptr e = std::exchange(pending_, nullptr);
  std::rethrow_exception(e);
}

void QtLoop::WaitAndDispatch(std::optional<std::int64_t> until) {
  if (until && *until <= MonoMs()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    RethrowPending();
    return;
  }
  SyncSchedule();
  ArmWatcher();
  // The schedule's timer wakes the wait when the next loop timer is due; a wait for that moment
  // needs no timer of its own (two timers for one moment wake the process twice).
  if (until && armed_ && armedDue_ <= *until) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    RethrowPending();
    return;
  }
  // A wait of its own per call, so a pump nested in a handler does not disturb the outer one's.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  if (until) wake.start(TimerMs(*until - MonoMs()));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  RethrowPending();
}

void QtLoop::PollNow() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Ready now, even where the watcher has not yet been scheduled to tell.
  DescriptorsReady();
  RethrowPending();
}

void QtLoop::OnTimersChanged() { scheduleDirty_ = true; }

void QtLoop::SyncSchedule() {
  if (!scheduleDirty_ || !scheduleHost_) return;
  scheduleDirty_ = false;
  const std::optional<std::int64_t> due = NextTimerDue();
  // Re-arming costs the event dispatcher a new timer record: leave a wake that is already right.
  if (armed_ && due && armedDue_ == *due) return;
  if (armed_) dispatcher_->unregisterTimer(scheduleId_);
  armed_ = false;
  if (!due) return;
  armedDue_ = *due;
  armedInterval_ = TimerMs(*due - MonoMs());
  dispatcher_->registerTimer(scheduleId_, armedInterval_, kScheduleTimerType, scheduleHost_.get());
  armed_ = true;
}

void QtLoop::ScheduleFired() {
  // Qt has already set its timer one interval on from the timeout it fired for. Fired within the
  // millisecond it was armed for, that is the same millisecond of the loop's clock one interval on:
  // the right wake when the next due keeps that period (a table's tick), so it is kept and
  // SyncSchedule re-arms only for another due. Fired later, the timer is taken back.
  if (armed_ && armedInterval_ > 0 && MonoMs() == armedDue_) {
    armedDue_ += armedInterval_;
  } else {
    if (armed_) dispatcher_->unregisterTimer(scheduleId_);
    armed_ = false;
  }
  scheduleDirty_ = true;
  CallFromQt([this] { RunPostsAndTimers(); });
}

void QtLoop::OnPosted() {
  if (wakePending_ || !wakeContext_) return;
  wakePending_ = true;
  QMetaObject::invokeMethod(
      wakeContext_.get(),
      [this] {
        wakePending_ = false;
        CallFromQt([this] { RunPostsAndTimers(); });
      },
      Qt::QueuedConnection);
}

void QtLoop::OnWatchesChanged() {
  if (epollFd_ < 0) return;
  // What each descriptor should be registered for: the directions of all its watches.
  for (auto& [fd, r] : registered_) r.wanted = 0, r.wantedNewest = 0;
  for (const auto& [id, watch] : watches()) {
    const std::uint32_t events =
        ((watch.events & kFdRead) ? EPOLLIN : 0u) | ((watch.events & kFdWrite) ? EPOLLOUT : 0u);
    if (events == 0) continue;  // muted: not even a hang-up is reported
    Registered& r = registered_[watch.fd];
    r.wanted |= events;
    r.wantedNewest = std::max(r.wantedNewest, id);
  }
  for (auto it = registered_.begin(); it != registered_.end();) {
    const int fd = it->first;
    Registered& r = it->second;
    if (r.wanted == 0) {
      // A descriptor closed before it was unwatched has left the set by itself.
      if (r.events != 0) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
      it = registered_.erase(it);
      continue;
    }
    if (r.wanted != r.events || r.wantedNewest != r.newestWatch) {
      epoll_event e{};
      e.events = r.wanted;
      e.data.fd = fd;
      // Registered before: changed; or gone with its closed file, when the number now names another.
      if (r.events == 0 || ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, fd, &e) != 0)
        if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) != 0 && errno == EEXIST)
          ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, fd, &e);
      r.events = r.wanted;
      r.newestWatch = r.wantedNewest;
    }
    ++it;
  }
}

void QtLoop::ArmWatcher() {
  if (watcherArmed_ || watcherFd_ < 0) return;
  epoll_event set{};
  set.events = EPOLLIN | EPOLLONESHOT;
  set.data.fd = epollFd_;
  if (::epoll_ctl(watcherFd_, EPOLL_CTL_MOD, epollFd_, &set) != 0) return;
  watcherArmed_ = true;
  if (!watcher_.joinable()) watcher_ = std::thread([this] { WaitForReady(); });
}

void QtLoop::WaitForReady() {
  // Touches nothing of the loop but the two sets and the queued call (Qt's posting is thread-safe).
  for (;;) {
    std::array<epoll_event, 2> ready{};
    const int n = ::epoll_wait(watcherFd_, ready.data(), static_cast<int>(ready.size()), -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    bool descriptors = false;
    for (int i = 0; i < n; ++i) {
      if (ready[static_cast<std::size_t>(i)].data.fd == stopFd_) return;
      descriptors = true;
    }
    if (descriptors)
      QMetaObject::invokeMethod(readyContext_.get(), [this] { ReadyReported(); }, Qt::QueuedConnection);
  }
}

void QtLoop::ReadyReported() {
  watcherArmed_ = false;
  DescriptorsReady();
  // A handler that pumped has armed it again already, before its own wait.
  ArmWatcher();
  // Qt's own dispatcher hands over posted calls before it waits, and would wait on after this
  // one: the pump that let it dispatch must look at its condition first.
  dispatcher_->wakeUp();
}

void QtLoop::DescriptorsReady() {
  std::array<epoll_event, 16> ready{};
  const int n = ::epoll_wait(epollFd_, ready.data(), static_cast<int>(ready.size()), 0);
  if (n <= 0) return;
  // The watches of the ready descriptors, taken before any handler runs: a handler may watch and
  // unwatch, and pump the loop again. Ones left over are still ready at the next turn.
  std::array<int, 32> ids{};
  std::size_t count = 0;
  for (int i = 0; i < n; ++i)
    for (const auto& [id, watch] : watches())
      if (watch.fd == ready[static_cast<std::size_t>(i)].data.fd && watch.events != 0 && count < ids.size())
        ids[count++] = id;
  for (std::size_t i = 0; i < count; ++i) NotifierFired(ids[i]);
}

void QtLoop::NotifierFired(int watchId) {
  auto it = watches().find(watchId);
  if (it == watches().end() || it->second.events == 0) return;
  pollfd p{it->second.fd, it->second.events, 0};
  if (::poll(&p, 1, 0) <= 0 || p.revents == 0) return;
  CallFromQt([&] { DispatchFd(watchId, p.revents); });
}

}  // namespace kavo::qt
