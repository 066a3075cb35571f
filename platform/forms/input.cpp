// Mouse and key input from the front end, delivered to forms and controls in the order VB code
// expects: capture from press to release, Click after a release over the pressing control,
// DblClick in place of the second press, KeyPreview before the focused control.
#include <vector>

#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/forms/utf8.h"

namespace kavo::forms {

namespace {

// What a press at (x, y) inside box reaches; nullptr: box itself.
Control* HitInside(const Container& box, double x, double y) {
  std::vector<Control*> order = box.PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Control* c = *it;
    if (!c->Visible() || !c->RectPx().Contains(x, y)) continue;
    // A disabled control takes nothing: the press belongs to its container.
    if (!c->Enabled()) return nullptr;
    if (const Container* inner = c->AsContainer()) {
      if (!inner->ClientRectPx().Contains(x, y)) return c;  // on its border
      Control* deeper = HitInside(*inner, x, y);
      return deeper ? deeper : c;
    }
    return c;
  }
  return nullptr;
}

// The event's X and Y: a picture box and the form count from their inside in their own scale;
// every other control counts from its top left in its container's scale.
void LocalPoint(const Form& form, const Control* target, double x, double y, double& lx, double& ly) {
  if (!target) {
    lx = x * form.UnitsPerPixelX();
    ly = y * form.UnitsPerPixelY();
  } else if (const Container* box = target->AsContainer()) {
    RectF in = box->ClientRectPx();
    lx = (x - in.x) * box->UnitsPerPixelX();
    ly = (y - in.y) * box->UnitsPerPixelY();
  } else {
    RectF r = target->RectPx();
    lx = (x - r.x) * target->Host().UnitsPerPixelX();
    ly = (y - r.y) * target->Host().UnitsPerPixelY();
  }
}

}  // namespace

Control* Form::HitTest(double xPx, double yPx) const {
  if (!ClientRectPx().Contains(xPx, yPx)) return nullptr;
  return HitInside(*this, xPx, yPx);
}

void Desktop::MouseDown(Form& form, double x, double y, int button, int shift, bool doubleClick) {
  if (!form.IsLoaded() || !form.Enabled()) return;
  DispatchScope scope(*this);
  Control* target;
  const bool fresh = !(capture_.form == &form && capture_.buttons != 0);
  if (fresh) {
    target = form.HitTest(x, y);
    capture_ = {&form, target, 0, false};
  } else {
    target = capture_.control;  // another button while one is held goes where the first went
  }
  capture_.buttons |= button;
  const bool dbl = doubleClick && button == kLeftButton && (target ? target->HasDblClick() : true);
  capture_.clickPending = fresh && !dbl;
  capture_.clickButton = button;

  // A press activates our window, then gives the focus to a control that takes it: whatever the
  // activation's handler focused, the pressed control has the last word.
  if (activeForm_ != &form) SetActiveForm(&form);
  if (!form.IsLoaded() || (target && !target->Live())) return;
  if (target && target->CanTakeFocus()) form.SetActiveControl(target);
  UpdateFocus();
  if (!form.IsLoaded() || (target && !target->Live())) return;

  double lx, ly;
  LocalPoint(form, target, x, y, lx, ly);
  if (!target) {
    if (dbl)
      form.Form_DblClick();
    else
      form.Form_MouseDown(button, shift, lx, ly);
    return;
  }
  if (dbl) {
    target->AfterMouseDown(x, y, button);
    if (target->Live()) target->RaiseDblClick();
  } else {
    target->RaiseMouseDown(button, shift, lx, ly);
    if (target->Live()) target->AfterMouseDown(x, y, button);
  }
}

void Desktop::MouseMove(Form& form, double x, double y, int buttons, int shift) {
  if (!form.IsLoaded() || !form.Enabled()) return;
  DispatchScope scope(*this);
  const bool captured = capture_.form == &form && capture_.buttons != 0;
  if (capture_.form && capture_.form != &form && capture_.buttons != 0) return;
  Control* target = captured ? capture_.control : form.HitTest(x, y);
  double lx, ly;
  LocalPoint(form, target, x, y, lx, ly);
  if (target)
    target->RaiseMouseMove(buttons, shift, lx, ly);
  else
    form.Form_MouseMove(buttons, shift, lx, ly);
}

void Desktop::MouseUp(Form& form, double x, double y, int button, int shift) {
  if (!form.IsLoaded() || !form.Enabled()) return;
  DispatchScope scope(*this);
  const bool captured = capture_.form == &form && (capture_.buttons & button) != 0;
  Control* target = captured ? capture_.control : form.HitTest(x, y);
  const bool click = captured && capture_.clickPending && capture_.clickButton == button;
  if (captured) {
    capture_.buttons &= ~button;
    if (capture_.buttons == 0)
      capture_ = {};
    else if (capture_.clickButton == button)
      capture_.clickPending = false;
  }
  double lx, ly;
  LocalPoint(form, target, x, y, lx, ly);
  if (!target) {
    form.Form_MouseUp(button, shift, lx, ly);
    if (click && form.IsLoaded() && form.ClientRectPx().Contains(x, y) &&
        (button == kLeftButton || button == kRightButton))
      form.Form_Click();
    return;
  }
  target->RaiseMouseUp(button, shift, lx, ly);
  if (click && target->Live() && target->ShownInForm() && target->Enabled() && target->ClickButton(button) &&
      target->VisibleRectPx().Contains(x, y))
    target->ClickedByMouse();
}

void Desktop::KeyDown(Form& form, int keyCode, int shift) {
  if (!form.IsLoaded() || !form.Enabled()) return;
  DispatchScope scope(*this);
  Control* c = form.UsableActiveControl();
  if (!c || form.KeyPreview()) {
    form.Form_KeyDown(keyCode, shift);
    if (!c || keyCode == 0) return;
  }
  if (!c->Live()) return;
  c->RaiseKeyDown(keyCode, shift);
  if (keyCode != 0 && c->Live()) c->DefaultKeyDown(keyCode, shift);
}

void Desktop::KeyUp(Form& form, int keyCode, int shift) {
  if (!form.IsLoaded() || !form.Enabled()) return;
  DispatchScope scope(*this);
  Control* c = form.UsableActiveControl();
  if (!c || form.KeyPreview()) {
    form.Form_KeyUp(keyCode, shift);
    if (!c || keyCode == 0) return;
  }
  if (c->Live()) c->RaiseKeyUp(keyCode, shift);
}

void Desktop::KeyPress(Form& form, int keyAscii) {
  if (!form.IsLoaded() || !form.Enabled()) return;
  DispatchScope scope(*this);
  Control* c = form.UsableActiveControl();
  if (!c || form.KeyPreview()) {
    form.Form_KeyPress(keyAscii);
    if (!c || keyAscii == 0) return;
  }
  if (!c->Live()) return;
  c->RaiseKeyPress(keyAscii);
  if (keyAscii != 0 && c->Live()) c->DefaultKeyPress(keyAscii);
}

void Desktop::TypeText(Form& form, std::string_view utf8) {
  for (char32_t ch : DecodeUtf8(utf8)) KeyPress(form, static_cast<int>(ch));
}

void Desktop::PasteText(Form& form, std::string_view utf8) {
  if (!form.IsLoaded() || !form.Enabled()) return;
  DispatchScope scope(*this);
  if (Control* c = form.UsableActiveControl()) c->DefaultPaste(utf8);
}

void Desktop::ReportActivated(Form* form) {
  if (form && !form->IsLoaded()) return;
  SetActiveForm(form);
}

void Desktop::ReportMoved(Form& form, double leftPx, double topPx) {
  form.left_ = leftPx * screen_.TwipsPerPixelX;
  form.top_ = topPx * screen_.TwipsPerPixelY;
}

void Desktop::ReportResized(Form& form, double widthPx, double heightPx) {
  double w = widthPx * screen_.TwipsPerPixelX, h = heightPx * screen_.TwipsPerPixelY;
  if (w == form.width_ && h == form.height_) return;
  form.width_ = w;
  form.height_ = h;
  form.MarkDirty();
  form.RaiseResize();
}

void Desktop::ReportWindowState(Form& form, int windowState) {
  if (windowState < kWindowNormal || windowState > kWindowMaximized || windowState == form.windowState_) return;
  form.windowState_ = windowState;
  form.MarkDirty();
  form.RaiseResize();
}

void Desktop::ReportCloseRequest(Form& form) {
  DispatchScope scope(*this);
  form.Unload(kUnloadFormControlMenu);
}

}  // namespace kavo::forms
