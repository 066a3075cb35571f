// The loop driven by Qt's event dispatcher, so the real windows and the system's timers, sockets and
// posted tasks share one thread and one wait. The schedule lives in kavo::Loop; this driver only
// mirrors it into Qt: one timer of the event dispatcher's armed at the next due timer, one epoll
// set holding the watched descriptors, and queued calls for posted tasks and for ready descriptors.
// Those also dispatch when some other event loop runs (a modal message box), as the system's timers
// and sockets keep going under a message box on Windows.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/loop/loop.h"

class QAbstractEventDispatcher;
class QObject;

namespace kavo::qt {

// Before QApplication is made: the thread's event dispatcher is Qt's own (one poll(2) over its
// wake-up descriptor and the notifiers' descriptors, armed by its timers) rather than glib's main
// context, which prepares, polls, checks and dispatches through every source of the context on each
// wake of a waiting table. A choice the user made in QT_NO_GLIB, either way, stands.
void PreferQtEventDispatcher();
// Once QApplication is made: the environment as it was, so the processes the program starts (the
// web engine's) inherit nothing of the choice.
void EventDispatcherChosen();

// Needs a QCoreApplication (QApplication in the program) made before it and living longer.
class QtLoop : public Loop {
 public:
  QtLoop();
  ~QtLoop() override;

  std::int64_t MonoMs() const override;
  // Blocks the thread: neither Qt events nor the loop's work are dispatched meanwhile.
  void Sleep(int ms) override;

  // Runs code that Qt called (a timer, a notifier, an input event). Qt cannot carry an exception
  // through its event dispatch, so one is kept and thrown again where the pump that let Qt
  // dispatch returns, as it would leave DoEvents or PumpUntil on the other drivers.
  void CallFromQt(const std::function<void()>& f);

 protected:
  void WaitAndDispatch(std::optional<std::int64_t> until) override;
  // DoEvents: lets Qt deliver what is pending (input, paints, ready descriptors) once.
  void PollNow() override;
  void OnTimersChanged() override;
  void OnWatchesChanged() override;
  void OnPosted() override;

 private:
  // A descriptor in the epoll set: the directions it is registered for, and the newest watch on
  // it when it was (a new watch on the same number may be a new file behind a reused number).
  struct Registered {
    std::uint32_t events = 0;
    int newestWatch = 0;
    std::uint32_t wanted = 0;
    int wantedNewest = 0;
  };
  // The epoll set is readable: hand each ready descriptor to its watches.
  void DescriptorsReady();
  // The watcher thread reported the set readable (and waits no more until re-armed).
  void ReadyReported();
  // Lets the watcher thread wait for the set again (started on the first call).
  void ArmWatcher();
  // The watcher thread's body.
  void WaitForReady();
  // A watch's descriptor is ready: ask poll(2) what it really reports (hang-up and error included)
  // and hand that to the watch's handler.
  void NotifierFired(int watchId);

  void RethrowPending();
  // Arms the dispatcher's timer at the next due timer, if the timers changed since it was armed.
  // The timers change several times in one turn (a tick's handler turns its own timer off and on
  // again), so the timer is armed once, before the thread next waits: in this loop's wait, or in
  // any other event loop's (the dispatcher tells when it is about to block).
  void SyncSchedule();
  void ScheduleFired();

  std::int64_t start_;
  std::exception_ptr pending_;
  QAbstractEventDispatcher* dispatcher_;
  // Receives the schedule's timer events; the timer's id is taken once and kept.
  std::unique_ptr<QObject> scheduleHost_;
  int scheduleId_ = 0;
  bool armed_ = false;
  bool scheduleDirty_ = false;
  // The loop time the schedule's timer is armed for, and the interval it was registered with (Qt
  // repeats it at that interval from its timeout).
  std::int64_t armedDue_ = 0;
  int armedInterval_ = 0;
  std::unique_ptr<QObject> wakeContext_;
  // The watched descriptors sit in one epoll set (the kernel keeps their wait queues from one wait
  // to the next). A thread of its own waits for the set, so the program's thread polls nothing but
  // Qt's own wake-up when it waits: at a waiting table no descriptor is ready and the watcher sleeps
  // through; when one is, it queues one call to the program's thread and waits again only once that
  // call has handed the ready descriptors to their watches.
  int epollFd_ = -1;
  // The watcher's own set: the descriptors' set (one-shot, armed again by the program's thread) and
  // the stop signal.
  int watcherFd_ = -1;
  int stopFd_ = -1;
  bool watcherArmed_ = false;
  std::thread watcher_;
  std::unique_ptr<QObject> readyContext_;
  std::map<int, Registered> registered_;
  bool wakePending_ = false;
};

}  // namespace kavo::qt
