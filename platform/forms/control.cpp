/*
 * Implements what all controls share: property setters that mark the area to repaint, the climb
 * through nested containers for geometry, visibility and focus, and the raising of events. Plain
 * properties live in props_, and a setter that alters what is shown ends in Changed. A non-null
 * host_ means the control is attached; it becomes null through DetachFromForm or when the
 * container dies first, while form_ keeps its value. Events pass through Live, so none are raised
 * before the form is loaded or after the control has left it.
 */
#include "platform/forms/control.h"

#include "platform/errors/errors.h"
#include "platform/forms/container.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace kavo::forms {

Control::Control(Container& host, std::string name, ControlKind kind)
    : kind_(kind), name_(std::move(name)), form_(&host.HostForm()), host_(&host) {
  // Attach appends, so a new control starts in front of the others in its layer. It only stores
  // the pointer, which matters because the derived part is not built yet.
  host_->Attach(this);
}

Control::~Control() {
  // After DetachFromForm, or when the container died first, there is nothing left to undo.
  if (host_) {
    host_->Detach(this);
    DropFocusAndCapture(false);
    // Quietly: the form may be on its way out too, and observers must not look at it now.
    form_->dirty_ = true;
    ++form_->changeCount_;
  }
}

Desktop& Control::desktop() const { return form_->desktop(); }

// Focus and capture are given up without events while the control is still attached. Clearing
// host_ then turns off Live, and makes the destructor skip its own clean-up.
void Control::DetachFromForm() {
  if (!host_) return;
  DropFocusAndCapture(false);
  OnFormUnloaded();
  host_->Detach(this);
  host_ = nullptr;
  form_->MarkDirty();
}

void Control::DropFocusAndCapture(bool raiseEvents) {
  Desktop& d = form_->desktop();
  // Climbs from the given control outwards through its containers, so a picture box also counts as
  // holding the focus of a button nested inside it. The climb ends at the form.
  auto inside = [this](const Control* c) {
    for (; c; c = c->host_ && c->host_ != form_ ? dynamic_cast<const Control*>(c->host_) : nullptr)
      if (c == this) return true;
    return false;
  };
  if (d.capture_.control && inside(d.capture_.control)) d.ReleaseCapture();
  if (form_->activeControl_ && inside(form_->activeControl_)) {
    Control* had = form_->activeControl_;
    // Cleared before the desktop is told, so the form no longer names this control while focus is
    // worked out; had keeps the pointer for the quiet path.
    form_->activeControl_ = nullptr;
    if (raiseEvents)
      d.UpdateFocus();
    else
      d.ForgetControl(had);
  }
}

bool Control::Live() const { return host_ && form_->IsLoaded(); }

void Control::Changed() {
  if (!host_) return;
  // Counted even when the control is hidden and no area results.
  ++form_->changeCount_;
  // Where it was drawn and where it is drawn now: a move or a shrink uncovers what was below.
  const RectF now = !IsInvisibleAtRunTime() && ShownInForm() ? VisibleRectPx() : RectF{};
  // A move from x = 0 to x = 5 marks the old rectangle and the new one. Hiding gives an empty new
  // rectangle, so just the old place is repainted. The new area is marked even if it is unchanged,
  // which is what makes Refresh work.
  if (!(lastDrawnPx_ == now)) form_->MarkDirtyArea(lastDrawnPx_);
  form_->MarkDirtyArea(now);
  lastDrawnPx_ = now;
}

// The return leaves the calling setter itself: an equal value causes no repaint and no count, and
// a step placed after the macro would be skipped. The value is evaluated more than once, so pass a
// plain variable.
#define KAVO_SET(field, value) \
  do {                         \
    if (props_.field == (value)) return; \
    props_.field = (value);    \
    Changed();                 \
  } while (0)

void Control::SetLeft(double v) { KAVO_SET(left, v); }
void Control::SetTop(double v) { KAVO_SET(top, v); }
void Control::SetWidth(double v) {
  // Zero is allowed; a negative value throws before anything is stored.
  if (v < 0) ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": negative Width");
  KAVO_SET(width, v);
}
void Control::SetHeight(double v) {
  if (v < 0) ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": negative Height");
  KAVO_SET(height, v);
}

// Width and height go through the virtual setters, so overrides take part. Each value that differs
// triggers its own Changed, and left and top are already stored if a negative width throws.
void Control::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height) {
  SetLeft(left);
  if (top) SetTop(*top);
  if (width) SetWidth(*width);
  if (height) SetHeight(*height);
}

void Control::SetVisible(bool on) {
  if (props_.visible == on) return;
  props_.visible = on;
  Changed();
  // Hiding a container also takes the focus from a control inside it. Focus events are raised only
  // if the form is loaded.
  if (!on && host_) DropFocusAndCapture(Live());
}

void Control::SetEnabled(bool on) {
  if (props_.enabled == on) return;
  props_.enabled = on;
  Changed();
  if (!on && host_) DropFocusAndCapture(Live());
}

void Control::SetToolTipText(std::string text) { KAVO_SET(toolTipText, text); }
void Control::SetMousePointer(int pointer) { KAVO_SET(mousePointer, pointer); }
void Control::SetMouseIcon(PicturePtr icon) { KAVO_SET(mouseIcon, icon); }
void Control::SetFont(const StdFont& font) { KAVO_SET(font, font); }
// Like the other single-font setters, this edits a copy and passes it to the virtual SetFont, so
// an override sees every font change and an equal font does nothing.
void Control::SetFontName(std::string name) {
  StdFont f = props_.font;
  f.Name = std::move(name);
  SetFont(f);
}
void Control::SetFontSize(double points) {
  if (points <= 0 || points > 2160)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": FontSize out of range");
  StdFont f = props_.font;
  f.Size = points;
  SetFont(f);
}
void Control::SetFontBold(bool on) {
  StdFont f = props_.font;
  f.Bold = on;
  SetFont(f);
}
void Control::SetFontItalic(bool on) {
  StdFont f = props_.font;
  f.Italic = on;
  SetFont(f);
}
void Control::SetFontUnderline(bool on) {
  StdFont f = props_.font;
  f.Underline = on;
  SetFont(f);
}
void Control::SetForeColor(VbColor color) { KAVO_SET(foreColor, color); }
void Control::SetBackColor(VbColor color) { KAVO_SET(backColor, color); }
void Control::SetBackStyle(int style) {
  if (style != kBackTransparent && style != kBackOpaque)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": BackStyle " + std::to_string(style));
  KAVO_SET(backStyle, style);
}
void Control::SetBorderStyle(int style) {
  if (style != 0 && style != 1)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), name_ + ": BorderStyle " + std::to_string(style));
  KAVO_SET(borderStyle, style);
}

#undef KAVO_SET

// Any position other than 0 sends the control to the back, not just 1.
void Control::ZOrder(int position) {
  if (!host_) return;
  if (position == 0)
    host_->MoveToFront(this);
  else
    host_->MoveToBack(this);
}

void Control::SetFocus() {
  if (!Live() || !CanTakeFocus() || !form_->Visible() || !form_->Enabled() || !ShownInForm() || !Enabled())
    ThrowRuntimeError(VbError::InvalidCall, name_ + ": cannot take the focus now");
  // ShownInForm has checked that the containers are visible; this climb checks that they are
  // enabled. A button whose own Enabled is True still throws if the picture box around it is
  // disabled.
  for (const Container* c = host_; c != form_;) {
    const Control* box = dynamic_cast<const Control*>(c);
    if (!box || !box->Enabled())
      ThrowRuntimeError(VbError::InvalidCall, name_ + ": cannot take the focus now");
    c = box->host_;
    if (!c) ThrowRuntimeError(VbError::InvalidCall, name_ + ": cannot take the focus now");
  }
  // Set before the desktop is called, since both paths below rely on the form already naming its
  // new active control.
  form_->activeControl_ = this;
  Desktop& d = desktop();
  if (d.ActiveForm() != form_)
    d.SetActiveForm(form_);
  else
    d.UpdateFocus();
}

bool Control::HasFocus() const { return host_ && form_->desktop().ActiveControl() == this; }

void Control::Refresh() { Changed(); }

double Control::BorderPx() const { return (IsWindowed() && props_.borderStyle == 1) ? 2.0 : 0.0; }

RectF Control::RectPx() const {
  if (!host_) return {};
  return RectPxIn(host_->ClientRectPx());
}

// The stored position is in the host's unit, relative to its inside. With the inside at x = 20 and
// 15 twips per pixel, a Left of 150 gives 20 + 10 = 30.
RectF Control::RectPxIn(const RectF& inside) const {
  if (!host_) return {};
  double ux = host_->UnitsPerPixelX(), uy = host_->UnitsPerPixelY();
  return {inside.x + props_.left / ux, inside.y + props_.top / uy, props_.width / ux, props_.height / uy};
}

// Cuts the rectangle by each container in turn and last by the form: a control 100 pixels wide at
// the left edge of a box with a 60 pixel inside keeps 60. Visibility is not tested here; Changed
// asks ShownInForm for that.
RectF Control::VisibleRectPx() const {
  RectF r = RectPx();
  for (const Container* c = host_; c && c != form_;) {
    r = r.Intersect(c->ClientRectPx());
    const Control* box = dynamic_cast<const Control*>(c);
    c = box ? box->host_ : nullptr;
  }
  return r.Intersect(form_->ClientRectPx());
}

bool Control::ShownInForm() const {
  const Control* c = this;
  while (c) {
    if (!c->props_.visible || !c->host_) return false;
    if (c->host_ == form_) return true;
    // The cast yields the picture box as a control, whose own flag and host are tested in the next
    // round.
    c = dynamic_cast<const Control*>(c->host_);
  }
  return false;
}

// Takes over the whole of props_, including Visible and Tag. Name, index, container and event
// handlers stay the control's own.
void Control::CopyStateFrom(const Control& source) {
  props_ = source.props_;
  Changed();
}

// Events: the control's own handler, then its array's with the Index.
void Control::RaiseClick() {
  if (!Live()) return;
  if (OnClick) OnClick();
  // The control's own handler may have unloaded it, which clears host_, so host_ is tested again
  // before the array's handler. The other Raise methods with two handlers do the same.
  if (arrayEvents_ && arrayEvents_->OnClick && host_) arrayEvents_->OnClick(index_);
}
void Control::RaiseDblClick() {
  if (!Live()) return;
  if (OnDblClick) OnDblClick();
  if (arrayEvents_ && arrayEvents_->OnDblClick && host_) arrayEvents_->OnDblClick(index_);
}
void Control::RaiseMouseDown(int button, int shift, double x, double y) {
  if (!Live()) return;
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
  if (arrayEvents_ && arrayEvents_->OnMouseDown && host_) arrayEvents_->OnMouseDown(index_, button, shift, x, y);
}
void Control::RaiseMouseUp(int button, int shift, double x, double y) {
  if (!Live()) return;
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
  if (arrayEvents_ && arrayEvents_->OnMouseUp && host_) arrayEvents_->OnMouseUp(index_, button, shift, x, y);
}
void Control::RaiseMouseMove(int button, int shift, double x, double y) {
  if (!Live()) return;
  if (OnMouseMove) OnMouseMove(button, shift, x, y);
  if (arrayEvents_ && arrayEvents_->OnMouseMove && host_) arrayEvents_->OnMouseMove(index_, button, shift, x, y);
}
void Control::RaiseKeyDown(int& keyCode, int shift) {
  if (!Live()) return;
  if (OnKeyDown) OnKeyDown(keyCode, shift);
  // keyCode is passed by reference through both handlers: if the first sets it to 0, the array's
  // handler receives 0, and so does the caller. RaiseKeyUp and RaiseKeyPress work alike.
  if (arrayEvents_ && arrayEvents_->OnKeyDown && host_) arrayEvents_->OnKeyDown(index_, keyCode, shift);
}
void Control::RaiseKeyUp(int& keyCode, int shift) {
  if (!Live()) return;
  if (OnKeyUp) OnKeyUp(keyCode, shift);
  if (arrayEvents_ && arrayEvents_->OnKeyUp && host_) arrayEvents_->OnKeyUp(index_, keyCode, shift);
}
void Control::RaiseKeyPress(int& keyAscii) {
  if (!Live()) return;
  if (OnKeyPress) OnKeyPress(keyAscii);
  if (arrayEvents_ && arrayEvents_->OnKeyPress && host_) arrayEvents_->OnKeyPress(index_, keyAscii);
}
void Control::RaiseGotFocus() {
  if (!Live()) return;
  if (OnGotFocus) OnGotFocus();
  if (arrayEvents_ && arrayEvents_->OnGotFocus && host_) arrayEvents_->OnGotFocus(index_);
}
void Control::RaiseLostFocus() {
  if (!Live()) return;
  if (OnLostFocus) OnLostFocus();
  if (arrayEvents_ && arrayEvents_->OnLostFocus && host_) arrayEvents_->OnLostFocus(index_);
}
void Control::RaiseChange() {
  if (!Live()) return;
  if (OnChange) OnChange();
  if (arrayEvents_ && arrayEvents_->OnChange && host_) arrayEvents_->OnChange(index_);
}

// Control has no timer handler of its own, so just the array's is called, and no second test of
// host_ is needed.
void Control::RaiseTimer() {
  if (!Live()) return;
  if (arrayEvents_ && arrayEvents_->OnTimer) arrayEvents_->OnTimer(index_);
}

}  // namespace kavo::forms
