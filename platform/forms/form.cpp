#include "platform/forms/form.h"

#include <algorithm>

#include "platform/errors/errors.h"
#include "platform/forms/control.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form_ref.h"
#include "platform/loop/loop.h"

namespace kavo::forms {

Form::Form(Desktop& desktop, std::string name)
    : Container(*this), desktop_(&desktop), name_(std::move(name)), alive_(std::make_shared<bool>(true)) {
  windowProc_ = [this](std::int64_t, std::uint32_t msg, std::uint64_t w, std::uint64_t l) {
    return DefWindowProc(msg, w, l);
  };
}

Form::~Form() {
  if (loaded_) Discard();
}

void Form::Notify(const std::function<void(FormObserver&)>& f) {
  if (!loaded_) return;
  desktop_->ForEachObserver(f);
}

void Form::ForEachControl(const std::function<void(Control&)>& f) {
  std::function<void(Container&)> walk = [&](Container& c) {
    std::vector<Control*> children = c.Children();
    for (Control* child : children) {
      f(*child);
      if (Container* inner = child->AsContainer()) walk(*inner);
    }
  };
  walk(*this);
}

void Form::MarkDirty() {
  ++changeCount_;
  if (wholeDirty_) return;
  dirty_ = wholeDirty_ = true;
  Notify([this](FormObserver& o) { o.FormDirtied(*this); });
}

void Form::MarkDirtyArea(const RectF& area) {
  if (wholeDirty_ || area.Empty()) return;
  dirty_ = true;
  Notify([this, &area](FormObserver& o) { o.FormAreaDirtied(*this, area); });
}

void Form::RaiseResize() {
  if (!loaded_) return;
  Desktop::DispatchScope scope(*desktop_);
  Form_Resize();
}

// ---- Life ----

void Form::Load() {
  if (loaded_) return;
  Desktop::DispatchScope scope(*desktop_);
  loaded_ = true;
  hWnd_ = desktop_->RegisterForm(this);
  Notify([this](FormObserver& o) { o.FormLoaded(*this); });
  ForEachControl([](Control& c) { c.OnFormLoaded(); });
  Form_Load();
}

void Form::Discard() {
  if (!loaded_) return;
  Notify([this](FormObserver& o) { o.FormUnloaded(*this); });
  desktop_->ForgetForm(this);
  loaded_ = false;
  ForEachControl([](Control& c) { c.OnFormUnloaded(); });
  visible_ = false;
  modal_ = false;
  activeControl_ = nullptr;
  hWnd_ = 0;
}

bool Form::Unload(int unloadMode) {
  if (!loaded_) return true;
  if (unloading_) return false;
  Desktop::DispatchScope scope(*desktop_);
  unloading_ = true;
  int cancel = 0;
  Form_QueryUnload(cancel, unloadMode);
  if (cancel == 0 && loaded_) Form_Unload(cancel);
  unloading_ = false;
  if (cancel != 0 || !loaded_) return cancel == 0;
  Discard();
  if (holder_) {
    FormRefBase* holder = holder_;
    holder_ = nullptr;
    desktop_->Bury(holder->Release());
  }
  return true;
}

void Form::Show(int modal, Form* owner) {
  Load();
  if (!loaded_) return;  // Form_Load unloaded it again
  Desktop::DispatchScope scope(*desktop_);
  if (owner) owner_ = owner;
  if (!visible_) {
    visible_ = true;
    MarkDirty();
    Notify([this](FormObserver& o) { o.FormVisibilityChanged(*this); });
    if (!shownOnce_) {
      shownOnce_ = true;
      RaiseResize();
    }
  }
  if (!loaded_) return;
  Notify([this](FormObserver& o) { o.FormRaised(*this); });
  desktop_->SetActiveForm(this);
  if (modal != 0 && loaded_ && visible_) {
    // The scope keeps this object alive however the pump unloads it.
    modal_ = true;
    desktop_->loop().PumpUntil([this] { return !loaded_ || !visible_; });
    modal_ = false;
  }
}

void Form::Hide() {
  Load();
  if (!loaded_ || !visible_) return;
  Desktop::DispatchScope scope(*desktop_);
  visible_ = false;
  modal_ = false;
  MarkDirty();
  Notify([this](FormObserver& o) { o.FormVisibilityChanged(*this); });
  if (desktop_->ActiveForm() == this) desktop_->SetActiveForm(nullptr);
}

void Form::SetVisible(bool on) {
  if (on)
    Show();
  else
    Hide();
}

// ---- Properties ----

void Form::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  MarkDirty();
  Notify([this](FormObserver& o) { o.FormCaptionChanged(*this); });
}

void Form::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  MarkDirty();
}

void Form::SetWindowState(int state) {
  if (state < kWindowNormal || state > kWindowMaximized)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": WindowState " + std::to_string(state));
  if (state == windowState_) return;
  windowState_ = state;
  MarkDirty();
  Notify([this](FormObserver& o) { o.FormWindowStateChanged(*this); });
  RaiseResize();
}

void Form::SetBorderStyle(int style) {
  if (style < 0 || style > 5)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": BorderStyle " + std::to_string(style));
  if (style == borderStyle_) return;
  borderStyle_ = style;
  MarkDirty();
  Notify([this](FormObserver& o) { o.FormChromeChanged(*this); });
}

void Form::SetShowInTaskbar(bool on) {
  if (on == showInTaskbar_) return;
  showInTaskbar_ = on;
  Notify([this](FormObserver& o) { o.FormChromeChanged(*this); });
}

void Form::SetControlBox(bool on) {
  if (on == controlBox_) return;
  controlBox_ = on;
  Notify([this](FormObserver& o) { o.FormChromeChanged(*this); });
}

void Form::SetIcon(PicturePtr icon) {
  if (icon == icon_) return;
  icon_ = std::move(icon);
  Notify([this](FormObserver& o) { o.FormChromeChanged(*this); });
}

void Form::SetLeft(double twips) { Move(twips); }
void Form::SetTop(double twips) { Move(left_, twips); }
void Form::SetWidth(double twips) { Move(left_, top_, twips); }
void Form::SetHeight(double twips) { Move(left_, top_, width_, twips); }

void Form::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height) {
  double t = top.value_or(top_), w = width.value_or(width_), h = height.value_or(height_);
  if (w < 0 || h < 0)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": negative size");
  bool moved = left != left_ || t != top_;
  bool resized = w != width_ || h != height_;
  if (!moved && !resized) return;
  if (moved) startUpPosition_ = kStartUpManual;
  left_ = left;
  top_ = t;
  width_ = w;
  height_ = h;
  if (resized) MarkDirty();
  Notify([this](FormObserver& o) { o.FormGeometryChanged(*this); });
  if (resized) RaiseResize();
}

void Form::SetBackColor(VbColor color) {
  if (color == backColor_) return;
  backColor_ = color;
  MarkDirty();
}

void Form::SetForeColor(VbColor color) {
  if (color == foreColor_) return;
  foreColor_ = color;
  MarkDirty();
}

void Form::SetFont(const StdFont& font) {
  if (font == font_) return;
  font_ = font;
  MarkDirty();
}

void Form::SetFontSize(double points) {
  if (points <= 0 || points > 2160)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": FontSize out of range");
  StdFont f = font_;
  f.Size = points;
  SetFont(f);
}

void Form::SetMousePointer(int pointer) {
  if (pointer == mousePointer_) return;
  mousePointer_ = pointer;
  MarkDirty();
}

void Form::SetMouseIcon(PicturePtr icon) {
  if (icon == mouseIcon_) return;
  mouseIcon_ = std::move(icon);
  MarkDirty();
}

void Form::SetTopmost(bool on) {
  if (on == topmost_) return;
  topmost_ = on;
  Notify([this](FormObserver& o) { o.FormTopmostChanged(*this); });
}

void Form::SetWindowPos(std::int64_t insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  Desktop::DispatchScope scope(*desktop_);
  if (!(flags & kSwpNoZOrder)) {
    if (insertAfter == kHwndTopmost) {
      SetTopmost(true);
      Notify([this](FormObserver& o) { o.FormRaised(*this); });
    } else if (insertAfter == kHwndNoTopmost) {
      // Leaves the topmost band and stands first among the ordinary windows.
      SetTopmost(false);
      Notify([this](FormObserver& o) { o.FormRaised(*this); });
    } else if (insertAfter == kHwndTop) {
      Notify([this](FormObserver& o) { o.FormRaised(*this); });
    } else if (insertAfter == kHwndBottom) {
      SetTopmost(false);
      Notify([this](FormObserver& o) { o.FormLowered(*this); });
    }
  }
  const ScreenMetrics& s = desktop_->Screen();
  double l = left_, t = top_, w = width_, h = height_;
  if (!(flags & kSwpNoMove)) {
    l = x * s.TwipsPerPixelX;
    t = y * s.TwipsPerPixelY;
  }
  if (!(flags & kSwpNoSize)) {
    w = std::max(0, cx) * s.TwipsPerPixelX;
    h = std::max(0, cy) * s.TwipsPerPixelY;
  }
  Move(l, t, w, h);
  if (flags & kSwpShowWindow && !visible_ && loaded_) {
    visible_ = true;
    MarkDirty();
    Notify([this](FormObserver& o) { o.FormVisibilityChanged(*this); });
  } else if (flags & kSwpHideWindow) {
    Hide();
  }
}

void Form::SetLayeredWindowAttributes(VbColor colorKey, int alpha, unsigned flags) {
  int a = (flags & kLwaAlpha) ? std::clamp(alpha, 0, 255) : 255;
  std::optional<VbColor> key = (flags & kLwaColorKey) ? std::optional<VbColor>(colorKey & 0xFFFFFF) : std::nullopt;
  if (a == alpha_ && key == colorKey_) return;
  alpha_ = a;
  colorKey_ = key;
  MarkDirty();
  Notify([this](FormObserver& o) { o.FormAlphaChanged(*this); });
}

void Form::ZOrder(int position) {
  if (position == 0)
    Notify([this](FormObserver& o) { o.FormRaised(*this); });
  else
    Notify([this](FormObserver& o) { o.FormLowered(*this); });
}

void Form::SetFocus() {
  if (!loaded_ || !visible_ || !enabled_) ThrowRuntimeError(VbError::InvalidCall, name_ + ": cannot take the focus now");
  desktop_->SetActiveForm(this);
}

Control* Form::UsableActiveControl() const {
  Control* c = activeControl_;
  if (!c || !c->Live() || !c->ShownInForm() || !c->Enabled()) return nullptr;
  return c;
}

// ---- Window procedure ----

WindowProc Form::SetWindowProc(WindowProc proc) {
  WindowProc old = std::move(windowProc_);
  if (proc)
    windowProc_ = std::move(proc);
  else
    windowProc_ = [this](std::int64_t, std::uint32_t msg, std::uint64_t w, std::uint64_t l) {
      return DefWindowProc(msg, w, l);
    };
  return old;
}

std::int64_t Form::SendMessage(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  Desktop::DispatchScope scope(*desktop_);
  WindowProc proc = windowProc_;  // the procedure may replace itself while it runs
  return proc(hWnd_, msg, wParam, lParam);
}

void Form::PostMessage(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  std::weak_ptr<bool> alive = alive_;
  desktop_->loop().Post([this, alive, msg, wParam, lParam] {
    if (!alive.expired() && loaded_) SendMessage(msg, wParam, lParam);
  });
}

std::int64_t Form::DefWindowProc(std::uint32_t msg, std::uint64_t wParam, std::uint64_t /*lParam*/) {
  if (!loaded_) return 0;
  if (msg == kWmSysCommand) {
    switch (wParam & 0xFFF0) {
      case kScRestore: SetWindowState(kWindowNormal); break;
      case kScMinimize: SetWindowState(kWindowMinimized); break;
      case kScMaximize: SetWindowState(kWindowMaximized); break;
      case kScMove: BeginSystemMove(); break;
      case kScClose: Unload(kUnloadFormControlMenu); break;
      default: break;
    }
  } else if (msg == kWmClose) {
    Unload(kUnloadFormControlMenu);
  } else if (msg == kWmNcLButtonDown && wParam == kHtCaption) {
    BeginSystemMove();
  }
  return 0;
}

void Form::BeginSystemMove() {
  desktop_->ReleaseCapture();
  Notify([this](FormObserver& o) { o.FormSystemMove(*this); });
}

// ---- Geometry ----

FrameInsets Form::FrameInsetsPx() const {
  if (borderStyle_ == kBorderNone) return {0, 0, 0, 0};
  return desktop_->Frame();
}

RectF Form::ScreenRectPx() const {
  const ScreenMetrics& s = desktop_->Screen();
  return {left_ / s.TwipsPerPixelX, top_ / s.TwipsPerPixelY, width_ / s.TwipsPerPixelX, height_ / s.TwipsPerPixelY};
}

SizeF Form::ClientSizePx() const {
  const ScreenMetrics& s = desktop_->Screen();
  FrameInsets f = FrameInsetsPx();
  return {std::max(0.0, width_ / s.TwipsPerPixelX - f.left - f.right),
          std::max(0.0, height_ / s.TwipsPerPixelY - f.top - f.bottom)};
}

RectF Form::ClientRectPx() const {
  SizeF s = ClientSizePx();
  return {0, 0, s.w, s.h};
}

}  // namespace kavo::forms
