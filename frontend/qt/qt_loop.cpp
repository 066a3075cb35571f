#include "frontend/qt/qt_loop.h"

#include <poll.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <cerrno>
#include <ctime>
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

}  // namespace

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
  QObject::connect(dispatcher_, &QAbstractEventDispatcher::aboutToBlock, scheduleHost_.get(), [this] { SyncSchedule(); });
}

QtLoop::~QtLoop() {
  if (armed_) dispatcher_->unregisterTimer(scheduleId_);
  armed_ = false;
  scheduleHost_.reset();
  notifiers_.clear();
  retired_.clear();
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
  dispatcher_->registerTimer(scheduleId_, TimerMs(*due - MonoMs()), kScheduleTimerType, scheduleHost_.get());
  armed_ = true;
}

void QtLoop::ScheduleFired() {
  // Once: the next wake is armed for whatever is due next.
  if (armed_) dispatcher_->unregisterTimer(scheduleId_);
  armed_ = false;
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
  const auto& watches = this->watches();
  for (auto it = notifiers_.begin(); it != notifiers_.end();) {
    auto w = watches.find(it->first);
    if (w == watches.end() || w->second.fd != it->second.fd) {
      Retire(std::move(it->second.read));
      Retire(std::move(it->second.write));
      it = notifiers_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [id, watch] : watches) {
    Notifiers& n = notifiers_[id];
    n.fd = watch.fd;
    n.events = watch.events;
    const int watchId = id;
    auto sync = [&](std::unique_ptr<QSocketNotifier>& slot, QSocketNotifier::Type type, bool wanted) {
      if (wanted && !slot) {
        slot = std::make_unique<QSocketNotifier>(watch.fd, type);
        QObject::connect(slot.get(), &QSocketNotifier::activated, [this, watchId] { NotifierFired(watchId); });
      }
      if (slot) slot->setEnabled(wanted);
    };
    sync(n.read, QSocketNotifier::Read, (watch.events & kFdRead) != 0);
    sync(n.write, QSocketNotifier::Write, (watch.events & kFdWrite) != 0);
  }
  DropRetired();
}

void QtLoop::NotifierFired(int watchId) {
  auto it = watches().find(watchId);
  if (it == watches().end() || it->second.events == 0) return;
  pollfd p{it->second.fd, it->second.events, 0};
  if (::poll(&p, 1, 0) <= 0 || p.revents == 0) return;
  struct Depth {
    QtLoop& loop;
    explicit Depth(QtLoop& l) : loop(l) { ++loop.notifierDepth_; }
    ~Depth() {
      --loop.notifierDepth_;
      loop.DropRetired();
    }
  } depth(*this);
  CallFromQt([&] { DispatchFd(watchId, p.revents); });
}

void QtLoop::Retire(std::unique_ptr<QSocketNotifier> notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  retired_.push_back(std::move(notifier));
}

void QtLoop::DropRetired() {
  if (notifierDepth_ == 0) retired_.clear();
}

}  // namespace kavo::qt
