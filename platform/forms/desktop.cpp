#include "platform/forms/desktop.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/utf8.h"
#include "platform/loop/loop.h"

namespace kavo::forms {

int OffscreenMsgBox(const MsgBoxRequest& request) {
  if (request.title.empty())
    std::cerr << request.prompt << '\n';
  else
    std::cerr << request.title << ": " << request.prompt << '\n';
  std::cerr.flush();
  return MsgBoxDefaultAnswer(request.buttons);
}

SizeF EstimateTextSize(const StdFont& font, std::string_view text, double wrapWidthPx, double twipsPerPixelY) {
  const double em = font.Size * 20.0 / (twipsPerPixelY > 0 ? twipsPerPixelY : 15.0);
  const double lineHeight = std::ceil(em * 1.25);
  double widest = 0;
  int lines = 0;
  double lineWidth = 0;
  auto endLine = [&] {
    widest = std::max(widest, lineWidth);
    lineWidth = 0;
    ++lines;
  };
  std::u32string chars = DecodeUtf8(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') continue;
    if (c == U'\n' || c == U'\r') {
      endLine();
      continue;
    }
    double w = IsWideChar(c) ? em : em / 2;
    if (wrapWidthPx > 0 && lineWidth > 0 && lineWidth + w > wrapWidthPx) endLine();
    lineWidth += w;
  }
  endLine();
  return {std::ceil(widest), lines * lineHeight};
}

Desktop::Desktop(Loop& loop) : loop_(&loop), alive_(std::make_shared<bool>(true)) {}

Desktop::~Desktop() {
  *alive_ = false;
  dispatchDepth_ = 0;
  deadControls_.clear();
  deadForms_.clear();
}

void Desktop::AddObserver(FormObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void Desktop::RemoveObserver(FormObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Desktop::ForEachObserver(const std::function<void(FormObserver&)>& f) {
  if (frontEnd_) f(*static_cast<FormObserver*>(frontEnd_));
  // A copy: an observer may remove itself while it is told.
  std::vector<FormObserver*> copy = observers_;
  for (FormObserver* o : copy)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) f(*o);
}

int Desktop::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  MsgBoxRequest request{prompt, buttons, title};
  DispatchScope scope(*this);
  if (frontEnd_) return frontEnd_->ShowMsgBox(request);
  return OffscreenMsgBox(request);
}

SizeF Desktop::MeasureText(const StdFont& font, std::string_view text, double wrapWidthPx) const {
  if (frontEnd_) return frontEnd_->MeasureText(font, text, wrapWidthPx);
  return EstimateTextSize(font, text, wrapWidthPx, screen_.TwipsPerPixelY);
}

Form* Desktop::FormFromHwnd(std::int64_t hWnd) const {
  for (Form* f : forms_)
    if (f->hWnd() == hWnd) return f;
  return nullptr;
}

std::int64_t Desktop::RegisterForm(Form* form) {
  forms_.push_back(form);
  nextHwnd_ += 4;
  return nextHwnd_;
}

void Desktop::ForgetForm(Form* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (capture_.form == form) capture_ = {};
  if (activeForm_ == form) activeForm_ = nullptr;
  if (focused_ && &focused_->Parent() == form) {
    focused_ = nullptr;
    ForEachObserver([](FormObserver& o) { o.FocusChanged(nullptr); });
  }
}

void Desktop::ForgetControl(Control* control) {
  if (capture_.control == control) capture_ = {};
  if (focused_ == control) {
    focused_ = nullptr;
    ForEachObserver([](FormObserver& o) { o.FocusChanged(nullptr); });
  }
}

void Desktop::ReleaseCapture() { capture_ = {}; }

void Desktop::SetActiveForm(Form* form) {
  if (form == activeForm_) return;
  DispatchScope scope(*this);
  Form* old = activeForm_;
  activeForm_ = form;
  if (old && old->IsLoaded()) old->Form_Deactivate();
  UpdateFocus();
  if (form && form == activeForm_ && form->IsLoaded()) form->Form_Activate();
}

void Desktop::UpdateFocus() {
  Control* now = activeForm_ ? activeForm_->UsableActiveControl() : nullptr;
  if (now == focused_) return;
  DispatchScope scope(*this);
  Control* old = focused_;
  focused_ = now;
  if (old) {
    old->Changed();
    old->RaiseLostFocus();
  }
  // A LostFocus handler may have moved the focus again; the last word stands.
  if (focused_ == now && now) {
    now->Changed();
    now->RaiseGotFocus();
  }
  ForEachObserver([this](FormObserver& o) { o.FocusChanged(focused_); });
}

void Desktop::Bury(std::unique_ptr<Form> form) {
  deadForms_.push_back(std::move(form));
  DrainGraveyard();
}

void Desktop::Bury(std::unique_ptr<Control> control) {
  deadControls_.push_back(std::move(control));
  DrainGraveyard();
}

void Desktop::DrainGraveyard() {
  if (deadControls_.empty() && deadForms_.empty()) return;
  if (dispatchDepth_ > 0) return;  // the outermost scope drains on its way out
  // Outside any handler, destruction still waits for the next turn of the loop, so the code that
  // asked for the unload (perhaps a method of the form itself) can return first.
  if (drainPosted_) return;
  drainPosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  loop_->Post([this, alive] {
    if (alive.expired()) return;
    drainPosted_ = false;
    if (dispatchDepth_ > 0) return;
    // Controls first: a buried array member may belong to a buried form.
    auto controls = std::move(deadControls_);
    controls.clear();
    auto forms = std::move(deadForms_);
    forms.clear();
  });
}

Desktop::DispatchScope::DispatchScope(Desktop& desktop) : desktop_(desktop) { ++desktop_.dispatchDepth_; }

Desktop::DispatchScope::~DispatchScope() {
  if (--desktop_.dispatchDepth_ == 0) desktop_.DrainGraveyard();
}

}  // namespace kavo::forms
