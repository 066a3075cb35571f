// The table window as other programs see it: the lobby finds it by its caption and sends it window
// messages. This keeps a message window bound to the form's caption while the form is loaded (a
// new caption re-binds it) and hands every message that arrives there to the form's own window
// procedure, so replacing that procedure (subclassing) is what answers the lobby.
#pragma once

#include <memory>

#include "platform/forms/forms.h"
#include "platform/winmsg/bus.h"
#include "platform/winmsg/window.h"

namespace kavo {

class WindowLink final : public forms::FormObserver {
 public:
  WindowLink(winmsg::Bus& bus, forms::Form& form);
  ~WindowLink() override;
  WindowLink(const WindowLink&) = delete;
  WindowLink& operator=(const WindowLink&) = delete;

  // The message window while the form is loaded, else nullptr.
  winmsg::Window* window() const { return window_.get(); }

  void FormLoaded(forms::Form& form) override;
  void FormUnloaded(forms::Form& form) override;
  void FormCaptionChanged(forms::Form& form) override;

 private:
  void Open();

  winmsg::Bus& bus_;
  forms::Form& form_;
  std::unique_ptr<winmsg::Window> window_;
};

}  // namespace kavo
