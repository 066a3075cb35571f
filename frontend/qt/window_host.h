// The real windows of the forms layer: one top-level Qt window per loaded form, shown while the
// form is visible, mirroring its caption, icon, frame, geometry, state, topmost band and alpha,
// painting its controls when the form is dirty and feeding mouse, keys and typed or composed text
// back through the Desktop. Also the layer's FrontEnd: modal message boxes and text measurement,
// and the screen's size.
//
// Wiring in main:
//   kavo::qt::UseOffscreenWithoutDisplay();   // before QApplication
//   QApplication app(argc, argv);
//   kavo::qt::QtLoop loop;
//   kavo::forms::Desktop desktop(loop);
//   kavo::qt::WindowHost host(desktop, loop);  // becomes the Desktop's front end
//   ... make and show forms ...
//   loop.Run();
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "platform/forms/desktop.h"

class QAbstractEventDispatcher;
class QMessageBox;
class QWidget;

namespace kavo::qt {

class FormWindow;
class QtLoop;

// The modal box a MsgBox call shows (not yet shown): its icon, buttons captioned in Chinese, the
// default and the Escape button as the request's style asks.
std::unique_ptr<QMessageBox> MakeMessageBox(const forms::MsgBoxRequest& request, QWidget* owner);

class WindowHost : public forms::FrontEnd {
 public:
  // Needs the QApplication; takes the screen's size (unless offscreen, where the Desktop's own
  // setting stays) and makes windows for forms already loaded.
  WindowHost(forms::Desktop& desktop, QtLoop& loop);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  forms::Desktop& desktop() const { return desktop_; }
  QtLoop& loop() const { return loop_; }
  // The window of a loaded form; nullptr for others.
  QWidget* WindowOf(const forms::Form& form) const;
  // No display: message boxes go to standard error.
  bool Offscreen() const { return offscreen_; }
  // Told when a form's controls, visibility or window may have changed (the browser panes'
  // views follow their panes); nullptr: nobody.
  void SetFormWatcher(std::function<void(forms::Form&)> watcher) { formWatcher_ = std::move(watcher); }

  // ---- FrontEnd ----
  int ShowMsgBox(const forms::MsgBoxRequest& request) override;
  forms::SizeF MeasureText(const forms::StdFont& font, std::string_view text, double wrapWidthPx) override;

  // ---- FormObserver ----
  void FormLoaded(forms::Form& form) override;
  void FormUnloaded(forms::Form& form) override;
  void FormVisibilityChanged(forms::Form& form) override;
  void FormGeometryChanged(forms::Form& form) override;
  void FormWindowStateChanged(forms::Form& form) override;
  void FormCaptionChanged(forms::Form& form) override;
  void FormChromeChanged(forms::Form& form) override;
  void FormTopmostChanged(forms::Form& form) override;
  void FormAlphaChanged(forms::Form& form) override;
  void FormDirtied(forms::Form& form) override;
  void FormAreaDirtied(forms::Form& form, const forms::RectF& area) override;
  void FormRaised(forms::Form& form) override;
  void FormLowered(forms::Form& form) override;
  void FormSystemMove(forms::Form& form) override;
  void FocusChanged(forms::Control* focused) override;

  // ---- For the windows ----
  // Another visible form is modal: input to this one is refused, as the toolkit does.
  bool BlockedByModal(const forms::Form& form) const;
  // The window system made this window active: tell the layer, unless it is the late answer to an
  // activation the layer asked for itself.
  void WindowActivated(forms::Form& form);
  bool CaretOn() const { return caretOn_; }
  bool CaretBlinking() const { return caretBlinking_; }
  // The blink's half period (the desktop's 530 ms unless a test wants it quicker); it rests after
  // as many blinks either way.
  void SetCaretBlinkMs(int ms) { caretBlinkMs_ = ms; }
  // Typing or a click shows the caret at once and sets it blinking again (in a focused text box).
  void RestartCaret();

 private:
  FormWindow* Find(const forms::Form& form) const;
  void MakeWindow(forms::Form& form);

  forms::Desktop& desktop_;
  QtLoop& loop_;
  bool offscreen_ = false;
  std::map<const forms::Form*, std::unique_ptr<FormWindow>> windows_;
  // The form the layer last asked to activate, and when.
  const forms::Form* expectActivation_ = nullptr;
  QElapsedTimer expectSince_;
  // Blinks when due at a wake of the thread, or when this timer wakes it (nothing else did).
  void BlinkIfDue(bool timerFired);
  // A part of a window to paint at the end of the thread's turn; painted by PaintMarked.
  void Mark(FormWindow& window, const QRect& part);
  void PaintMarked();
  // Listens to the dispatcher's turns while something is marked or the caret blinks, not else.
  void HookTurnEnd();
  void UnhookWhenIdle();

  QTimer caretBlink_;
  QElapsedTimer caretToggled_;
  int caretBlinkMs_;
  bool caretBlinking_ = false;
  bool caretOn_ = true;
  std::function<void(forms::Form&)> formWatcher_;
  int caretToggles_ = 0;
  // Windows are painted when the dispatcher tells the thread is done with a turn (without one
  // to tell, through Qt's own paint requests).
  bool paintAtTurnEnd_ = false;
  bool marked_ = false;
  QAbstractEventDispatcher* dispatcher_ = nullptr;
  QMetaObject::Connection blockHook_;
  QMetaObject::Connection awakeHook_;
  bool hooked_ = false;
};

// Chooses Qt's offscreen platform when neither an X nor a Wayland display is named (and nobody
// chose a platform); call before making the QApplication. Returns whether it did.
bool UseOffscreenWithoutDisplay();

}  // namespace kavo::qt
