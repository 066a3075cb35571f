#include "frontend/qt/window_host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <array>
#include <cstdlib>

#include "frontend/qt/form_window.h"
#include "frontend/qt/qt_convert.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/text_metrics.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace kavo::qt {

namespace {

// How long an activation the layer asked for may take to come back from the window system.
constexpr qint64 kActivationEchoMs = 500;
// The caret's blink, the desktop's default.
constexpr int kCaretBlinkMs = 530;
// As in the desktop's own text fields, the caret rests (shown) after some ten seconds without a
// key or a click: a table left waiting for the other players does not wake twice a second for it.
constexpr int kCaretTogglesBeforeRest = 10'000 / kCaretBlinkMs;

struct ButtonSet {
  std::array<QMessageBox::StandardButton, 3> buttons;
  int count;
};

ButtonSet ButtonsOf(int style) {
  switch (style & 0x7) {
    case forms::kVbOkCancel: return {{QMessageBox::Ok, QMessageBox::Cancel}, 2};
    case forms::kVbAbortRetryIgnore: return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, 3};
    case forms::kVbYesNoCancel: return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, 3};
    case forms::kVbYesNo: return {{QMessageBox::Yes, QMessageBox::No}, 2};
    case forms::kVbRetryCancel: return {{QMessageBox::Retry, QMessageBox::Cancel}, 2};
    default: return {{QMessageBox::Ok}, 1};
  }
}

int AnswerOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Cancel: return forms::kVbCancel;
    case QMessageBox::Abort: return forms::kVbAbort;
    case QMessageBox::Retry: return forms::kVbRetry;
    case QMessageBox::Ignore: return forms::kVbIgnore;
    case QMessageBox::Yes: return forms::kVbYes;
    case QMessageBox::No: return forms::kVbNo;
    default: return forms::kVbOk;
  }
}

const char* CaptionOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Cancel: return "取消";
    case QMessageBox::Abort: return "中止(&A)";
    case QMessageBox::Retry: return "重试(&R)";
    case QMessageBox::Ignore: return "忽略(&I)";
    case QMessageBox::Yes: return "是(&Y)";
    case QMessageBox::No: return "否(&N)";
    default: return "确定";
  }
}

QMessageBox::Icon IconOf(int style) {
  switch (style & 0x70) {
    case forms::kVbCritical: return QMessageBox::Critical;
    case forms::kVbQuestion: return QMessageBox::Question;
    case forms::kVbExclamation: return QMessageBox::Warning;
    case forms::kVbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

bool UseOffscreenWithoutDisplay() {
  if (std::getenv("QT_QPA_PLATFORM")) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x && *x) || (wayland && *wayland)) return false;
  return ::setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
}

WindowHost::WindowHost(forms::Desktop& desktop, QtLoop& loop)
    : desktop_(desktop), loop_(loop), caretBlinkMs_(kCaretBlinkMs) {
  offscreen_ = QGuiApplication::platformName() == QLatin1String("offscreen");
  if (!offscreen_) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      forms::ScreenMetrics m = desktop_.Screen();
      const QSize px = screen->geometry().size();
      m.Width = px.width() * m.TwipsPerPixelX;
      m.Height = px.height() * m.TwipsPerPixelY;
      desktop_.SetScreen(m);
    }
  }
  caretBlink_.setSingleShot(true);
  QObject::connect(&caretBlink_, &QTimer::timeout, [this] { BlinkIfDue(true); });
  dispatcher_ = QAbstractEventDispatcher::instance();
  paintAtTurnEnd_ = dispatcher_ != nullptr;
  desktop_.SetFrontEnd(this);
  for (forms::Form* f : desktop_.Forms()) MakeWindow(*f);
}

WindowHost::~WindowHost() {
  if (desktop_.frontEnd() == this) desktop_.SetFrontEnd(nullptr);
  for (auto& [form, window] : windows_) window->Detach();
  windows_.clear();
}

FormWindow* WindowHost::Find(const forms::Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.get();
}

QWidget* WindowHost::WindowOf(const forms::Form& form) const { return Find(form); }

void WindowHost::MakeWindow(forms::Form& form) {
  if (Find(form)) return;
  windows_[&form] = std::make_unique<FormWindow>(*this, form);
}

// ---- FrontEnd ----------------------------------------------------------------------------------

std::unique_ptr<QMessageBox> MakeMessageBox(const forms::MsgBoxRequest& request, QWidget* owner) {
  const int style = request.buttons;
  const QString title = request.title.empty() ? QCoreApplication::applicationName() : ToQString(request.title);
  auto box = std::make_unique<QMessageBox>(IconOf(style), title, ToQString(request.prompt), QMessageBox::NoButton, owner);
  const ButtonSet set = ButtonsOf(style);
  for (int i = 0; i < set.count; ++i) {
    const QMessageBox::StandardButton b = set.buttons[static_cast<std::size_t>(i)];
    // Qt would caption them in English; the table's players read the desktop's Chinese words.
    box->addButton(b)->setText(ToQString(CaptionOf(b)));
  }
  const int which = std::min((style & 0x300) >> 8, set.count - 1);
  box->setDefaultButton(set.buttons[static_cast<std::size_t>(which)]);
  // Escape answers Cancel where there is one, and OK on a box that has only OK.
  for (int i = 0; i < set.count; ++i)
    if (set.buttons[static_cast<std::size_t>(i)] == QMessageBox::Cancel) box->setEscapeButton(QMessageBox::Cancel);
  if (set.count == 1) box->setEscapeButton(QMessageBox::Ok);
  box->setWindowModality(Qt::ApplicationModal);
  if (owner && (owner->windowFlags() & Qt::WindowStaysOnTopHint)) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  return box;
}

int WindowHost::ShowMsgBox(const forms::MsgBoxRequest& request) {
  if (offscreen_) return forms::OffscreenMsgBox(request);
  QWidget* owner = nullptr;
  if (forms::Form* active = desktop_.ActiveForm()) owner = Find(*active);
  std::unique_ptr<QMessageBox> box = MakeMessageBox(request, owner);
  box->exec();
  QAbstractButton* clicked = box->clickedButton();
  if (!clicked) return forms::MsgBoxDefaultAnswer(request.buttons);
  return AnswerOf(box->standardButton(clicked));
}

forms::SizeF WindowHost::MeasureText(const forms::StdFont& font, std::string_view text, double wrapWidthPx) {
  return MeasureTextPx(ToQFont(font, desktop_.Screen().TwipsPerPixelY), text, wrapWidthPx);
}

// ---- FormObserver ------------------------------------------------------------------------------

void WindowHost::FormLoaded(forms::Form& form) {
  MakeWindow(form);
  if (formWatcher_) formWatcher_(form);
}

void WindowHost::FormUnloaded(forms::Form& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  std::unique_ptr<FormWindow> window = std::move(it->second);
  windows_.erase(it);
  if (expectActivation_ == &form) expectActivation_ = nullptr;
  window->Detach();
  window->hide();
  // The unload may come from inside this window's own event handler: Qt deletes it once that
  // handler has returned.
  window.release()->deleteLater();
}

void WindowHost::FormVisibilityChanged(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->SyncVisibility();
  if (formWatcher_) formWatcher_(form);
}

void WindowHost::FormGeometryChanged(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->SyncGeometry();
}

void WindowHost::FormWindowStateChanged(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->SyncWindowState();
}

void WindowHost::FormCaptionChanged(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->SyncCaption();
}

void WindowHost::FormChromeChanged(forms::Form& form) {
  if (FormWindow* w = Find(form)) {
    w->SyncFlags();
    w->SyncCaption();
    // The client area follows the frame (none for BorderStyle 0).
    w->SyncGeometry();
  }
}

void WindowHost::FormTopmostChanged(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->SyncFlags();
}

void WindowHost::FormAlphaChanged(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->SyncAlpha();
}

void WindowHost::FormDirtied(forms::Form& form) {
  if (FormWindow* w = Find(form)) Mark(*w, w->rect());
  if (formWatcher_) formWatcher_(form);
}

void WindowHost::FormAreaDirtied(forms::Form& form, const forms::RectF& area) {
  FormWindow* w = Find(form);
  if (!w) return;
  if (formWatcher_) formWatcher_(form);
  // A colour-keyed window recomputes its mask from the whole picture.
  Mark(*w, form.ColorKey() ? w->rect() : QRectF(area.x, area.y, area.w, area.h).toAlignedRect());
}

void WindowHost::Mark(FormWindow& w, const QRect& part) {
  if (!paintAtTurnEnd_) {
    w.update(part);
    return;
  }
  w.Mark(part);
  marked_ = true;
  HookTurnEnd();
}

void WindowHost::PaintMarked() {
  if (marked_) {
    marked_ = false;
    for (auto& [form, window] : windows_) window->PaintMarked();
  }
  UnhookWhenIdle();
}

void WindowHost::HookTurnEnd() {
  if (hooked_ || !dispatcher_) return;
  hooked_ = true;
  // The thread wakes anyway (a table's tick, twenty times a second): a blink nearly due is taken
  // along before it waits again, so the caret costs no wake of its own.
  blockHook_ = QObject::connect(dispatcher_, &QAbstractEventDispatcher::aboutToBlock, &caretBlink_, [this] {
    BlinkIfDue(false);
    PaintMarked();
  });
  // What the handlers of a turn changed is painted once they are done, before the thread waits:
  // a paint request posted to the event loop would cost it another round first.
  awakeHook_ = QObject::connect(dispatcher_, &QAbstractEventDispatcher::awake, &caretBlink_, [this] { PaintMarked(); });
}

void WindowHost::UnhookWhenIdle() {
  // The wakes of a waiting table with nothing to paint and no caret blinking run no code of ours.
  if (!hooked_ || marked_ || caretBlinking_) return;
  hooked_ = false;
  QObject::disconnect(blockHook_);
  QObject::disconnect(awakeHook_);
}

void WindowHost::FormRaised(forms::Form& form) {
  FormWindow* w = Find(form);
  if (!w || !form.Visible()) return;
  expectActivation_ = &form;
  expectSince_.start();
  w->Raise();
}

void WindowHost::FormLowered(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->lower();
}

void WindowHost::FormSystemMove(forms::Form& form) {
  if (FormWindow* w = Find(form)) w->StartSystemMove();
}

void WindowHost::FocusChanged(forms::Control*) { RestartCaret(); }

// ---- For the windows ---------------------------------------------------------------------------

bool WindowHost::BlockedByModal(const forms::Form& form) const {
  for (const forms::Form* f : desktop_.Forms())
    if (f != &form && f->IsModal() && f->Visible()) return true;
  return false;
}

void WindowHost::WindowActivated(forms::Form& form) {
  if (expectActivation_) {
    const bool mine = expectActivation_ == &form;
    const bool fresh = expectSince_.isValid() && expectSince_.elapsed() < kActivationEchoMs;
    if (mine || fresh) {
      // The echo of our own request, or a stale activation overtaken by it.
      if (mine) expectActivation_ = nullptr;
      return;
    }
    expectActivation_ = nullptr;
  }
  if (desktop_.ActiveForm() != &form) desktop_.ReportActivated(&form);
}

void WindowHost::RestartCaret() {
  caretOn_ = true;
  caretToggles_ = 0;
  const forms::Control* focused = desktop_.ActiveControl();
  caretBlinking_ = focused && focused->Kind() == forms::ControlKind::TextBox;
  if (caretBlinking_) {
    caretToggled_.start();
    caretBlink_.start(caretBlinkMs_);
    HookTurnEnd();
  } else {
    caretBlink_.stop();
    UnhookWhenIdle();
  }
}

void WindowHost::BlinkIfDue(bool timerFired) {
  if (!caretBlinking_) return;
  // Up to a tenth of the blink early: a table's 50 ms tick always falls in that span.
  if (!timerFired && caretToggled_.elapsed() < caretBlinkMs_ - caretBlinkMs_ / 10) return;
  caretOn_ = !caretOn_;
  caretToggled_.start();
  if (++caretToggles_ >= kCaretTogglesBeforeRest && caretOn_) {
    caretBlinking_ = false;
    caretBlink_.stop();
  } else {
    // Wakes the thread for the next blink only if nothing else does before.
    caretBlink_.start(caretBlinkMs_);
  }
  // Only the text box with the caret is painted again, not the window around it.
  if (forms::Control* c = desktop_.ActiveControl()) FormAreaDirtied(c->Parent(), c->VisibleRectPx());
}

}  // namespace kavo::qt
