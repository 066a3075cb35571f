// The one context of the user interface: the loop, the screen's metrics, the live forms, focus and
// mouse capture, the message box, and the two seams to the outside: observers (the Qt front end,
// the window-message facility) that hear what forms do, and the input entry points through which
// the front end feeds mouse and keys. There is no process-wide state: the program and every test
// make their own Desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/types.h"

namespace kavo {
class Loop;
}

namespace kavo::forms {

class Control;
class Form;

// The twips per pixel that the forms' designs are measured in (and the screen's, unless the front
// end or a test says otherwise).
inline constexpr double kDesignTwipsPerPixel = 15;

// Screen size in twips and the twips per pixel the layer converts with.
struct ScreenMetrics {
  double Width = 1024 * kDesignTwipsPerPixel;
  double Height = 768 * kDesignTwipsPerPixel;
  double TwipsPerPixelX = kDesignTwipsPerPixel;
  double TwipsPerPixelY = kDesignTwipsPerPixel;
};

// The system frame around a framed form (BorderStyle other than 0), in pixels; the front end
// reports its window manager's real values.
struct FrameInsets {
  double left = 4, top = 26, right = 4, bottom = 4;
};

struct MsgBoxRequest {
  std::string prompt;
  int buttons = kVbOkOnly;
  std::string title;
};

// Hears what forms do. Every call comes on the UI thread, after the model has changed, and only for
// loaded forms. The form's own state is the truth: an observer reads it back from the Form.
class FormObserver {
 public:
  virtual ~FormObserver() = default;
  // Load() finished registering the form (hWnd valid); Form_Load runs after this.
  virtual void FormLoaded(Form&) {}
  // The form is being unloaded: its window should go. The object itself may live a little longer.
  virtual void FormUnloaded(Form&) {}
  virtual void FormVisibilityChanged(Form&) {}
  // Left, Top, Width or Height set by the program (not echoed for Report* calls).
  virtual void FormGeometryChanged(Form&) {}
  virtual void FormWindowStateChanged(Form&) {}
  virtual void FormCaptionChanged(Form&) {}
  // BorderStyle, Icon, ShowInTaskbar or ControlBox.
  virtual void FormChromeChanged(Form&) {}
  virtual void FormTopmostChanged(Form&) {}
  virtual void FormAlphaChanged(Form&) {}
  // The whole form went dirty: schedule a repaint, then ClearDirty() when painted.
  virtual void FormDirtied(Form&) {}
  // Only this rectangle (client pixels) needs painting again; observers that cannot paint a part
  // repaint the whole.
  virtual void FormAreaDirtied(Form& form, const RectF&) { FormDirtied(form); }
  // Show, ZOrder 0 or SetWindowPos HWND_TOP asked for the window in front of the others.
  virtual void FormRaised(Form&) {}
  // ZOrder 1 or HWND_BOTTOM.
  virtual void FormLowered(Form&) {}
  // The system move command: start moving the window with the pointer until the button is up.
  virtual void FormSystemMove(Form&) {}
  // The focused control changed (caret, focus frame).
  virtual void FocusChanged(Control* /*focused or nullptr*/) {}
};

// The real windows. At most one; without one (tests, offscreen) the defaults below apply.
class FrontEnd : public FormObserver {
 public:
  // Shows a modal message box and returns the button chosen (kVbOk …).
  virtual int ShowMsgBox(const MsgBoxRequest& request) = 0;
  // Size in pixels of text drawn in the font; wrapWidthPx > 0 wraps at word or character
  // boundaries within that width. Lines are separated by "\n" or "\r\n".
  virtual SizeF MeasureText(const StdFont& font, std::string_view text, double wrapWidthPx) = 0;
};

// Writes the message box's text to standard error and returns its default button: what MsgBox does
// with no display.
int OffscreenMsgBox(const MsgBoxRequest& request);
// An estimate of text size used with no front end: a CJK character is one em wide, others half an
// em; an em is the font size in pixels at 96 dpi; a line is 1.25 em.
SizeF EstimateTextSize(const StdFont& font, std::string_view text, double wrapWidthPx, double twipsPerPixelY);

class Desktop {
 public:
  explicit Desktop(Loop& loop);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  Loop& loop() const { return *loop_; }

  const ScreenMetrics& Screen() const { return screen_; }
  void SetScreen(const ScreenMetrics& screen) { screen_ = screen; }
  const FrameInsets& Frame() const { return frame_; }
  void SetFrame(const FrameInsets& frame) { frame_ = frame; }

  void SetFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  FrontEnd* frontEnd() const { return frontEnd_; }
  void AddObserver(FormObserver* observer);
  void RemoveObserver(FormObserver* observer);

  // VB's MsgBox: modal in a real window; with no front end, OffscreenMsgBox.
  int MsgBox(const std::string& prompt, int buttons = kVbOkOnly, const std::string& title = {});
  SizeF MeasureText(const StdFont& font, std::string_view text, double wrapWidthPx = 0) const;

  // Loaded forms, in the order they were loaded (VB's Forms collection).
  const std::vector<Form*>& Forms() const { return forms_; }
  Form* FormFromHwnd(std::int64_t hWnd) const;
  // Screen.ActiveForm and Screen.ActiveControl.
  Form* ActiveForm() const { return activeForm_; }
  Control* ActiveControl() const { return focused_; }
  // The control holding the mouse capture, and its form (the form itself when control is null).
  Form* CaptureForm() const { return capture_.form; }
  Control* CaptureControl() const { return capture_.control; }
  // ReleaseCapture: later moves and the button release go to what is under the pointer, and the
  // press makes no Click.
  void ReleaseCapture();

  // ---- Input from the front end. Coordinates are pixels in the form's client area. ----
  // A press; doubleClick marks the second press of a double click (DblClick then replaces
  // MouseDown for the left button, and the release makes no Click).
  void MouseDown(Form& form, double x, double y, int button, int shift, bool doubleClick = false);
  // buttons: the set held now.
  void MouseMove(Form& form, double x, double y, int buttons, int shift);
  void MouseUp(Form& form, double x, double y, int button, int shift);
  // Keys go to the form's focused control, after the form's own handler when KeyPreview is set;
  // with no focused control the form takes them.
  void KeyDown(Form& form, int keyCode, int shift);
  void KeyUp(Form& form, int keyCode, int shift);
  // One typed character (a Unicode code point, VB's KeyAscii).
  void KeyPress(Form& form, int keyAscii);
  // Typed or composed text: one KeyPress per character.
  void TypeText(Form& form, std::string_view utf8);
  // Pasted text into the focused text box: no KeyPress, but MaxLength and Locked hold.
  void PasteText(Form& form, std::string_view utf8);
  // The window system activated one of our forms (nullptr: none of ours is active now).
  void ReportActivated(Form* form);
  // The user moved or resized the window (outer rectangle, screen pixels).
  void ReportMoved(Form& form, double leftPx, double topPx);
  void ReportResized(Form& form, double widthPx, double heightPx);
  void ReportWindowState(Form& form, int windowState);
  // The close box: QueryUnload and Unload with kUnloadFormControlMenu.
  void ReportCloseRequest(Form& form);

  // Handlers of forms and controls run inside a scope; a form or control array member unloaded
  // inside it is destroyed when the outermost scope ends, so no handler runs on a dead object.
  // Other facilities that raise events into forms (sockets, window messages) open one too.
  class DispatchScope {
   public:
    explicit DispatchScope(Desktop& desktop);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    Desktop& desktop_;
  };

 private:
  friend class Form;
  friend class Control;
  template <typename T>
  friend class ControlArray;

  std::int64_t RegisterForm(Form* form);
  void ForgetForm(Form* form);
  void ForgetControl(Control* control);
  void SetActiveForm(Form* form);
  // Recomputes the focused control from the active form and raises LostFocus/GotFocus.
  void UpdateFocus();
  void Bury(std::unique_ptr<Form> form);
  void Bury(std::unique_ptr<Control> control);
  void DrainGraveyard();
  void ForEachObserver(const std::function<void(FormObserver&)>& f);

  struct Capture {
    Form* form = nullptr;
    Control* control = nullptr;  // nullptr: the form itself
    int buttons = 0;
    bool clickPending = false;  // the press may still end in a Click
    int clickButton = 0;
  };

  Loop* loop_;
  ScreenMetrics screen_;
  FrameInsets frame_;
  FrontEnd* frontEnd_ = nullptr;
  std::vector<FormObserver*> observers_;
  std::vector<Form*> forms_;
  std::int64_t nextHwnd_ = 0x10010;
  Form* activeForm_ = nullptr;
  Control* focused_ = nullptr;
  Capture capture_;
  int dispatchDepth_ = 0;
  bool drainPosted_ = false;
  std::vector<std::unique_ptr<Control>> deadControls_;
  std::vector<std::unique_ptr<Form>> deadForms_;
  std::shared_ptr<bool> alive_;
};

}  // namespace kavo::forms
