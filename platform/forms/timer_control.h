// The Timer control of a form: a kavo::Timer of the loop with the control's Interval and Enabled,
// counting only while its form is loaded. Enabled is true by default, as the toolkit has it; an
// Interval of 0 never fires.
#pragma once

#include <functional>

#include "platform/forms/control.h"
#include "platform/loop/loop.h"

namespace kavo::forms {

class Timer : public Control {
 public:
  Timer(Container& host, std::string name);

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  void SetEnabled(bool on) override;

  // The Timer event (an array member raises its array's OnTimer(Index) after it).
  std::function<void()> OnTimer;

  bool IsInvisibleAtRunTime() const override { return true; }
  bool IsWindowed() const override { return false; }

 protected:
  void CopyStateFrom(const Control& source) override;
  void OnFormLoaded() override { timer_.SetEnabled(props_.enabled); }
  void OnFormUnloaded() override { timer_.SetEnabled(false); }

 private:
  void Fire();

  kavo::Timer timer_;
  int interval_ = 0;
};

}  // namespace kavo::forms
