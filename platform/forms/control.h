// The common base of every control: the VB properties all of them have (position in the
// container's unit, visibility, font, colours, pointer, z-order), the events they raise, and the
// link to a control array when the control is one of its members. Input reaches a control only
// through the Desktop, which raises these events in VB's order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/types.h"
#include "platform/picture/picture.h"

namespace kavo::forms {

class Container;
class Desktop;
class Form;

enum class ControlKind { PictureBox, Image, Label, ListBox, TextBox, CommandButton, OptionButton, CheckBox, Timer, Pane, UserControl };

// The events of a control array, each with the member's Index first. A member raises its own
// handler (if set) and then the array's.
struct ArrayEvents {
  std::function<void(int index)> OnClick;
  std::function<void(int index)> OnDblClick;
  std::function<void(int index, int button, int shift, double x, double y)> OnMouseDown;
  std::function<void(int index, int button, int shift, double x, double y)> OnMouseUp;
  std::function<void(int index, int button, int shift, double x, double y)> OnMouseMove;
  std::function<void(int index, int& keyCode, int shift)> OnKeyDown;
  std::function<void(int index, int& keyCode, int shift)> OnKeyUp;
  std::function<void(int index, int& keyAscii)> OnKeyPress;
  std::function<void(int index)> OnGotFocus;
  std::function<void(int index)> OnLostFocus;
  std::function<void(int index)> OnChange;
  std::function<void(int index)> OnTimer;
};

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  // The member's index in its control array; -1 for a control that is no array member.
  int Index() const { return index_; }
  bool IsArrayMember() const { return index_ >= 0; }

  // VB's Parent (the form) and Container (the form or picture box the control lies in).
  Form& Parent() const { return *form_; }
  Container& Host() const { return *host_; }
  Desktop& desktop() const;

  // Position and size in the container's unit; fractions are kept as given.
  double Left() const { return props_.left; }
  double Top() const { return props_.top; }
  double Width() const { return props_.width; }
  double Height() const { return props_.height; }
  void SetLeft(double v);
  void SetTop(double v);
  virtual void SetWidth(double v);
  virtual void SetHeight(double v);
  void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
            std::optional<double> height = {});

  bool Visible() const { return props_.visible; }
  virtual void SetVisible(bool on);
  virtual bool Enabled() const { return props_.enabled; }
  virtual void SetEnabled(bool on);
  const std::string& Tag() const { return props_.tag; }
  void SetTag(std::string tag) { props_.tag = std::move(tag); }
  const std::string& ToolTipText() const { return props_.toolTipText; }
  void SetToolTipText(std::string text);
  int MousePointer() const { return props_.mousePointer; }
  void SetMousePointer(int pointer);
  PicturePtr MouseIcon() const { return props_.mouseIcon; }
  void SetMouseIcon(PicturePtr icon);

  const StdFont& Font() const { return props_.font; }
  virtual void SetFont(const StdFont& font);
  void SetFontName(std::string name);
  void SetFontSize(double points);
  void SetFontBold(bool on);
  void SetFontItalic(bool on);
  void SetFontUnderline(bool on);
  VbColor ForeColor() const { return props_.foreColor; }
  void SetForeColor(VbColor color);
  VbColor BackColor() const { return props_.backColor; }
  void SetBackColor(VbColor color);
  // kBackTransparent or kBackOpaque (labels; other controls are always opaque).
  int BackStyle() const { return props_.backStyle; }
  void SetBackStyle(int style);
  // 0 none, 1 fixed single (a 2-pixel sunken edge on windowed controls).
  int BorderStyle() const { return props_.borderStyle; }
  virtual void SetBorderStyle(int style);

  // 0: in front of the others in its container (within its layer); 1: behind them.
  void ZOrder(int position = 0);
  // Gives the control the keyboard focus; RuntimeError 5 when it cannot take it now (hidden,
  // disabled, on a hidden form, or a kind that takes no focus).
  void SetFocus();
  bool HasFocus() const;
  // Asks for a repaint.
  void Refresh();

  // Events. Mouse X and Y: relative to the control's top left, in the control's own scale for a
  // picture box and in its container's scale for every other control.
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void(int button, int shift, double x, double y)> OnMouseDown;
  std::function<void(int button, int shift, double x, double y)> OnMouseUp;
  std::function<void(int button, int shift, double x, double y)> OnMouseMove;
  std::function<void(int& keyCode, int shift)> OnKeyDown;
  std::function<void(int& keyCode, int shift)> OnKeyUp;
  std::function<void(int& keyAscii)> OnKeyPress;
  std::function<void()> OnGotFocus;
  std::function<void()> OnLostFocus;
  std::function<void()> OnChange;

  // ---- For the front end ----
  // The control's rectangle in pixels of the form's client area.
  RectF RectPx() const;
  // The same, given its container's ClientRectPx (a painter walking the containers has it).
  RectF RectPxIn(const RectF& hostClientPx) const;
  // The part of it not cut off by the containers around it.
  RectF VisibleRectPx() const;
  // Visible itself and every container up to the form (the form's own visibility aside).
  bool ShownInForm() const;
  // Drawn above all graphical controls of its container (a window of its own in VB).
  virtual bool IsWindowed() const { return true; }
  // Never drawn nor hit (the Timer).
  virtual bool IsInvisibleAtRunTime() const { return false; }
  virtual bool CanTakeFocus() const { return false; }
  // The container inside this control, for a picture box.
  virtual Container* AsContainer() { return nullptr; }
  virtual const Container* AsContainer() const { return nullptr; }

 protected:
  Control(Container& host, std::string name, ControlKind kind);

  // Marks the control's rectangle dirty (where it was and where it is).
  void Changed();
  // Still inside its form (false after a control-array Unload).
  bool IsAttached() const { return host_ != nullptr; }
  // Events are raised only once the form is loaded and while the control is alive in it.
  bool Live() const;

  void RaiseClick();
  void RaiseDblClick();
  void RaiseMouseDown(int button, int shift, double x, double y);
  void RaiseMouseUp(int button, int shift, double x, double y);
  void RaiseMouseMove(int button, int shift, double x, double y);
  void RaiseKeyDown(int& keyCode, int shift);
  void RaiseKeyUp(int& keyCode, int shift);
  void RaiseKeyPress(int& keyAscii);
  void RaiseGotFocus();
  void RaiseLostFocus();
  void RaiseChange();
  void RaiseTimer();

  // ---- Behaviour the Desktop asks of each kind ----
  virtual bool HasDblClick() const { return true; }
  // Whether a press and release of this button over the control makes a Click.
  virtual bool ClickButton(int button) const { return button == kLeftButton || button == kRightButton; }
  // After MouseDown (a list box selects the row under the pointer). Pixels of the form's client.
  virtual void AfterMouseDown(double /*xPx*/, double /*yPx*/, int /*button*/) {}
  // Release over the control that pressed it.
  virtual void ClickedByMouse() { RaiseClick(); }
  virtual void DefaultKeyDown(int /*keyCode*/, int /*shift*/) {}
  virtual void DefaultKeyPress(int /*keyAscii*/) {}
  virtual void DefaultPaste(std::string_view /*utf8*/) {}
  // The pixel inset of the inside from the outer rectangle.
  double BorderPx() const;

  // Copies the properties a control-array Load takes over from member 0.
  virtual void CopyStateFrom(const Control& source);
  virtual void OnFormLoaded() {}
  virtual void OnFormUnloaded() {}

  struct Props {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    std::string tag;
    std::string toolTipText;
    int mousePointer = kPointerDefault;
    PicturePtr mouseIcon;
    StdFont font;
    VbColor foreColor = kSysWindowText;
    VbColor backColor = kSysWindow;
    int backStyle = kBackOpaque;
    int borderStyle = 0;
  };
  Props props_;

 private:
  friend class Container;
  friend class Desktop;
  friend class Form;
  template <typename T>
  friend class ControlArray;

  // Leaves the container (for a control-array Unload); the object is destroyed later.
  void DetachFromForm();
  // Drops focus and capture held by this control or anything inside it.
  void DropFocusAndCapture(bool raiseEvents);

  ControlKind kind_;
  std::string name_;
  int index_ = -1;
  const ArrayEvents* arrayEvents_ = nullptr;
  Form* form_;
  Container* host_;
  // The rectangle last marked for painting: what a change must paint over.
  RectF lastDrawnPx_;
};

}  // namespace kavo::forms
