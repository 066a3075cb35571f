#include "platform/forms/timer_control.h"

#include "platform/errors/errors.h"
#include "platform/forms/container.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace kavo::forms {

Timer::Timer(Container& host, std::string name)
    : Control(host, std::move(name), ControlKind::Timer), timer_(host.HostForm().desktop().loop()) {
  timer_.OnTimer = [this] { Fire(); };
}

void Timer::SetInterval(int ms) {
  if (ms < 0) ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": negative Interval");
  interval_ = ms;
  timer_.SetInterval(ms);
}

void Timer::SetEnabled(bool on) {
  props_.enabled = on;
  // Counting waits for the form's load; enabling again restarts the count.
  timer_.SetEnabled(on && Live());
}

void Timer::Fire() {
  if (!Live()) return;
  Desktop::DispatchScope scope(desktop());
  if (OnTimer) OnTimer();
  RaiseTimer();
}

void Timer::CopyStateFrom(const Control& source) {
  Control::CopyStateFrom(source);
  if (auto* t = dynamic_cast<const Timer*>(&source)) {
    interval_ = t->interval_;
    timer_.SetInterval(interval_);
  }
}

}  // namespace kavo::forms
