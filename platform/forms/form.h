// A top-level window of the system: the base of MainForm, Score, Talk and the other forms, which
// hold their controls as members named as the system names them. Units are twips; Left and Top are
// on the screen, Width and Height include the system frame. Its events are virtual functions the
// form classes override (Form_Load, Form_Unload …). The layer keeps the state; a front end, if
// any, mirrors it in a real window through the FormObserver calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/container.h"
#include "platform/forms/desktop.h"
#include "platform/forms/types.h"

namespace kavo::forms {

class Control;
class Desktop;
class FormRefBase;

// A window procedure: (hWnd, msg, wParam, lParam) → result.
using WindowProc = std::function<std::int64_t(std::int64_t, std::uint32_t, std::uint64_t, std::uint64_t)>;

class Form : public Container {
 public:
  Form(Desktop& desktop, std::string name);
  ~Form() override;

  Desktop& desktop() const { return *desktop_; }
  const std::string& Name() const { return name_; }

  // ---- Life ----
  // Registers the window (hWnd) and runs Form_Load, hidden; nothing when already loaded.
  void Load();
  bool IsLoaded() const { return loaded_; }
  // Loads if needed, shows and activates; modal 1 pumps the loop until the form is hidden or gone.
  void Show(int modal = 0, Form* owner = nullptr);
  void Hide();
  // QueryUnload then Form_Unload; unless one cancels, the form is hidden, its timers stop, its
  // window goes and — when a FormRef holds it — the object is destroyed (after the handler that
  // asked has returned), so the next touch builds it afresh. Returns false when cancelled.
  bool Unload(int unloadMode = kUnloadFormCode);
  Form* Owner() const { return owner_; }
  bool IsModal() const { return modal_; }

  // ---- Properties ----
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  int WindowState() const { return windowState_; }
  void SetWindowState(int state);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void SetShowInTaskbar(bool on);
  bool ControlBox() const { return controlBox_; }
  void SetControlBox(bool on);

  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double twips);
  void SetTop(double twips);
  void SetWidth(double twips);
  void SetHeight(double twips);
  void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
            std::optional<double> height = {});
  // kStartUpWindowsDefault leaves the window's place to the window manager until the program sets
  // Left or Top, which makes it kStartUpManual again; the place the window got is reported back.
  int StartUpPosition() const { return startUpPosition_; }
  void SetStartUpPosition(int position) { startUpPosition_ = position; }

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  VbColor BackColor() const { return backColor_; }
  void SetBackColor(VbColor color);
  VbColor ForeColor() const { return foreColor_; }
  void SetForeColor(VbColor color);
  const StdFont& Font() const { return font_; }
  void SetFont(const StdFont& font);
  void SetFontSize(double points);
  PicturePtr Icon() const { return icon_; }
  void SetIcon(PicturePtr icon);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int pointer);
  PicturePtr MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(PicturePtr icon);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Stays above ordinary windows.
  bool Topmost() const { return topmost_; }
  void SetTopmost(bool on);
  // Layered window: whole-window alpha 0..255 (255 opaque), and an optional colour key shown
  // transparent.
  int Alpha() const { return alpha_; }
  std::optional<VbColor> ColorKey() const { return colorKey_; }
  // SetWindowPos: insertAfter kHwndTopmost/kHwndNoTopmost/kHwndTop/kHwndBottom; x, y, cx, cy in
  // pixels; flags kSwp*.
  void SetWindowPos(std::int64_t insertAfter, int x, int y, int cx, int cy, unsigned flags);
  // SetLayeredWindowAttributes: colorKey (0x00BBGGRR) used with kLwaColorKey, alpha with kLwaAlpha.
  void SetLayeredWindowAttributes(VbColor colorKey, int alpha, unsigned flags);
  // 0: the window in front of the others; 1: behind them.
  void ZOrder(int position = 0);

  // The window handle: unique on this Desktop, valid from Load until Unload.
  std::int64_t hWnd() const { return hWnd_; }
  // The control that has (or gets, when the form is activated) the keyboard focus.
  Control* ActiveControl() const { return activeControl_; }
  // Activates the form; RuntimeError 5 when it is hidden.
  void SetFocus();

  // ---- Window procedure (subclassing) ----
  // Installs a procedure and returns the one it replaces (first the default one), as
  // SetWindowLong(GWL_WNDPROC) does; the new one passes what it does not handle to the old one.
  WindowProc SetWindowProc(WindowProc proc);
  // Runs the current procedure.
  std::int64_t SendMessage(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  // Runs it on a later turn of the loop.
  void PostMessage(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  // The default procedure: WM_SYSCOMMAND restores, minimises, maximises, closes or starts a move;
  // WM_CLOSE closes; WM_NCLBUTTONDOWN on the caption starts a move. Answers 0.
  std::int64_t DefWindowProc(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  // The system move: the front end moves the window with the pointer (a caption drag).
  void BeginSystemMove();

  // ---- Repaint bookkeeping ----
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = wholeDirty_ = false; }
  // Counts every change since the form was made.
  std::uint64_t ChangeCount() const { return changeCount_; }
  // Asks for a repaint.
  void Refresh() { MarkDirty(); }

  // ---- Geometry for the front end ----
  // The frame around the client area in pixels (zero for BorderStyle 0).
  FrameInsets FrameInsetsPx() const;
  // The outer window on the screen, pixels.
  RectF ScreenRectPx() const;
  RectF ClientRectPx() const override;
  // What a press at this client pixel reaches: the topmost visible control under it, searched
  // inside picture boxes. A disabled control (or one inside a disabled picture box) gives the
  // press to its container; nullptr means the form itself.
  Control* HitTest(double xPx, double yPx) const;

  // ---- Events (override in the form class) ----
  virtual void Form_Load() {}
  virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
  virtual void Form_Unload(int& /*cancel*/) {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_MouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
  virtual void Form_KeyUp(int& /*keyCode*/, int /*shift*/) {}
  virtual void Form_KeyPress(int& /*keyAscii*/) {}

 protected:
  SizeF ClientSizePx() const override;
  const StdFont& ContainerFont() const override { return font_; }
  void ContainerChanged() override { MarkDirty(); }

 private:
  friend class Control;
  friend class Desktop;
  friend class FormRefBase;

  void MarkDirty();
  // A part only (a control's rectangle in client pixels); nothing for an empty one.
  void MarkDirtyArea(const RectF& area);
  void RaiseResize();
  // Unregisters a loaded form without its unload events.
  void Discard();
  void SetActiveControl(Control* control) { activeControl_ = control; }
  // The focused control if it can hold the focus now.
  Control* UsableActiveControl() const;
  void Notify(const std::function<void(FormObserver&)>& f);
  void ForEachControl(const std::function<void(Control&)>& f);

  Desktop* desktop_;
  std::string name_;
  FormRefBase* holder_ = nullptr;
  bool loaded_ = false;
  bool unloading_ = false;
  bool visible_ = false;
  bool shownOnce_ = false;
  bool enabled_ = true;
  bool modal_ = false;
  Form* owner_ = nullptr;
  std::string caption_;
  int windowState_ = kWindowNormal;
  int borderStyle_ = kBorderSizable;
  bool showInTaskbar_ = true;
  bool controlBox_ = true;
  double left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  int startUpPosition_ = kStartUpManual;
  bool keyPreview_ = false;
  VbColor backColor_ = kSysButtonFace;
  VbColor foreColor_ = kSysButtonText;
  StdFont font_;
  PicturePtr icon_;
  int mousePointer_ = kPointerDefault;
  PicturePtr mouseIcon_;
  std::string tag_;
  bool topmost_ = false;
  int alpha_ = 255;
  std::optional<VbColor> colorKey_;
  std::int64_t hWnd_ = 0;
  Control* activeControl_ = nullptr;
  WindowProc windowProc_;
  bool dirty_ = true;
  bool wholeDirty_ = true;
  std::uint64_t changeCount_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace kavo::forms
