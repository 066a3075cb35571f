/*
 * Ties a bus window's lifetime to the form's loaded state, driven by the desktop's observer calls,
 * which report every form and are filtered by address.
 */
#include "ui/window_link.h"

namespace kavo {

WindowLink::WindowLink(winmsg::Bus& bus, forms::Form& form) : bus_(bus), form_(form) {
  form_.desktop().AddObserver(this);
  // A form loaded before this observer was added gets its window here.
  if (form_.IsLoaded()) Open();
}

WindowLink::~WindowLink() { form_.desktop().RemoveObserver(this); }

void WindowLink::Open() {
  window_ = std::make_unique<winmsg::Window>(bus_, form_.Caption());
  window_->SetWndProc([this](winmsg::Window&, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
    return form_.IsLoaded() ? form_.SendMessage(msg, wParam, lParam) : 0;
  });
}

void WindowLink::FormLoaded(forms::Form& form) {
  if (&form == &form_) Open();
}

void WindowLink::FormUnloaded(forms::Form& form) {
  if (&form == &form_) window_.reset();
}

void WindowLink::FormCaptionChanged(forms::Form& form) {
  // Without a window there is nothing to retitle; Open reads the caption afresh.
  if (&form == &form_ && window_) window_->SetTitle(form_.Caption());
}

}  // namespace kavo
