#include "frontend/qt/form_window.h"

#include <QApplication>
#include <QBackingStore>
#include <QBitmap>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/qt/first_paint.h"
#include "frontend/qt/form_painter.h"
#include "frontend/qt/key_map.h"
#include "frontend/qt/list_box_geometry.h"
#include "frontend/qt/prefault.h"
#include "frontend/qt/qt_convert.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/text_box_view.h"
#include "frontend/qt/window_host.h"
#include "platform/forms/forms.h"
#include "platform/forms/utf8.h"

namespace kavo::qt {

namespace {

using forms::Control;
using forms::ControlKind;

// Rows a wheel notch scrolls, as the desktop's default setting has it.
constexpr int kWheelRows = 3;

bool IsButtonFace(const Control* c) {
  if (!c) return false;
  if (c->Kind() == ControlKind::CommandButton) return true;
  if (c->Kind() == ControlKind::OptionButton || c->Kind() == ControlKind::CheckBox)
    return static_cast<const forms::ButtonBase*>(c)->Style() == 1;
  return false;
}

bool Holds(const forms::Container& box, const Control* wanted) {
  for (const Control* c : box.Children()) {
    if (c == wanted) return true;
    if (const forms::Container* inner = c->AsContainer())
      if (Holds(*inner, wanted)) return true;
  }
  return false;
}

Qt::CursorShape ShapeFor(int pointer) {
  switch (pointer) {
    case forms::kPointerCross: return Qt::CrossCursor;
    case forms::kPointerIBeam: return Qt::IBeamCursor;
    case 5:
    case forms::kPointerSizeAll: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case forms::kPointerSizeNS: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case forms::kPointerSizeWE: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case forms::kPointerHourglass: return Qt::WaitCursor;
    case forms::kPointerNoDrop: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case forms::kPointerHand: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}

QCursor MakeCursor(int pointer, const PicturePtr& icon, Qt::CursorShape fallback) {
  if (pointer == forms::kPointerCustom) {
    if (icon && !icon->empty()) {
      return QCursor(QPixmap::fromImage(ToQImage(*icon)), icon->hotSpotX(), icon->hotSpotY());
    }
    return QCursor(fallback);
  }
  if (pointer == forms::kPointerDefault) return QCursor(fallback);
  return QCursor(ShapeFor(pointer));
}

}  // namespace

FormWindow::FormWindow(WindowHost& host, forms::Form& form) : QWidget(nullptr), host_(host), form_(&form) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  SyncAll();
}

FormWindow::~FormWindow() = default;

void FormWindow::Detach() {
  form_ = nullptr;
  thumbDrag_ = nullptr;
}

bool FormWindow::Accepting() const {
  return form_ && form_->IsLoaded() && !host_.BlockedByModal(*form_);
}

// ---- Mirroring the form ----------------------------------------------------------------------

void FormWindow::SyncAll() {
  SyncFlags();
  SyncCaption();
  SyncAlpha();
  SyncGeometry();
  SyncVisibility();
}

void FormWindow::SyncGeometry() {
  if (!form_) return;
  const forms::RectF outer = form_->ScreenRectPx();
  const forms::RectF client = form_->ClientRectPx();
  const QPoint pos(static_cast<int>(std::lround(outer.x)), static_cast<int>(std::lround(outer.y)));
  const QSize size(std::max(1, static_cast<int>(std::lround(client.w))),
                   std::max(1, static_cast<int>(std::lround(client.h))));
  appliedPos_ = pos;
  appliedSize_ = size;
  geometryApplied_ = true;
  const int b = form_->BorderStyle();
  // Fixed frames (single, dialog, tool window) cannot be resized by the user.
  if (b == forms::kBorderSizable || b == 5) {
    setMinimumSize(1, 1);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
  } else {
    setFixedSize(size);
  }
  // A window's position is that of its frame. Left to the window manager, the window is not
  // moved at all: the place it gets comes back through moveEvent.
  if (form_->StartUpPosition() != forms::kStartUpWindowsDefault) move(pos);
}

void FormWindow::SyncVisibility() {
  if (!form_) return;
  if (form_->Visible()) {
    if (!isVisible()) {
      SyncWindowState();
      if (!isVisible()) show();
    }
  } else if (isVisible()) {
    hide();
  }
}

void FormWindow::SyncWindowState() {
  if (!form_) return;
  Qt::WindowStates want = Qt::WindowNoState;
  if (form_->WindowState() == forms::kWindowMinimized) want = Qt::WindowMinimized;
  if (form_->WindowState() == forms::kWindowMaximized) want = Qt::WindowMaximized;
  if (!form_->Visible()) {
    setWindowState(want);
    return;
  }
  if (want == Qt::WindowMinimized)
    showMinimized();
  else if (want == Qt::WindowMaximized)
    showMaximized();
  else
    showNormal();
}

void FormWindow::SyncCaption() {
  if (!form_) return;
  setWindowTitle(ToQString(form_->Caption()));
  const PicturePtr icon = form_->Icon();
  setWindowIcon(icon && !icon->empty() ? QIcon(QPixmap::fromImage(ToQImage(*icon))) : QIcon());
}

Qt::WindowFlags FormWindow::WantedFlags() const {
  Qt::WindowFlags f = Qt::Window;
  const int b = form_->BorderStyle();
  const bool tool = b == 4 || b == 5 || !form_->ShowInTaskbar();
  if (tool) f = Qt::Tool;
  if (b == forms::kBorderNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form_->ControlBox()) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (!tool) f |= Qt::WindowMinimizeButtonHint;
      if (b == forms::kBorderSizable) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (form_->Topmost()) f |= Qt::WindowStaysOnTopHint;
  return f;
}

void FormWindow::SyncFlags() {
  if (!form_) return;
  const Qt::WindowFlags want = WantedFlags();
  if (want == windowFlags()) return;
  const bool shown = isVisible();
  setWindowFlags(want);  // hides the window
  if (shown) {
    SyncGeometry();
    show();
  }
}

void FormWindow::SyncAlpha() {
  if (!form_) return;
  const double opacity = form_->Alpha() / 255.0;
  if (opacity != windowOpacity()) setWindowOpacity(opacity);
  if (!form_->ColorKey() && !keyMask_.isEmpty()) {
    keyMask_ = QRegion();
    clearMask();
  }
  update();
}

void FormWindow::Raise() {
  if (!isVisible()) return;
  // The offscreen platform keeps no stacking order (and says so on every call).
  if (!host_.Offscreen()) raise();
  activateWindow();
}

void FormWindow::StartSystemMove() {
  leftHeld_ = false;
  QWindow* w = windowHandle();
  if (w && w->startSystemMove()) return;
  // Without a window manager's move, follow the pointer until the button is released.
  manualMove_ = true;
  moveOffset_ = lastGlobal_ - frameGeometry().topLeft();
  if (!host_.Offscreen()) grabMouse();
}

// ---- Painting ----------------------------------------------------------------------------------

const Control* FormWindow::PressedButton() const {
  if (!form_ || !leftHeld_) return nullptr;
  forms::Desktop& d = host_.desktop();
  if (d.CaptureForm() != form_) return nullptr;
  const Control* c = d.CaptureControl();
  if (!IsButtonFace(c) || !c->VisibleRectPx().Contains(lastMouse_.x(), lastMouse_.y())) return nullptr;
  return c;
}

void FormWindow::PaintMarked() {
  if (marked_.isEmpty()) return;
  const QRegion part = std::exchange(marked_, QRegion());
  if (isVisible()) repaint(part);
}

void FormWindow::PrefaultFreshStore() {
  QBackingStore* store = backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return;
  const auto& image = *static_cast<const QImage*>(device);
  if (image.constBits() == storeBits_ && image.sizeInBytes() == storeBytes_) return;
  storeBits_ = image.constBits();
  storeBytes_ = image.sizeInBytes();
  // Qt made this store for this paint (the first, or one at a new size) and paints all of it now.
  if (PrefaultForWriting(storeBits_, static_cast<std::size_t>(storeBytes_))) ++prefaultedStores_;
}

void FormWindow::paintEvent(QPaintEvent* event) {
  ++paintCount_;
  PrefaultFreshStore();
  lastPaintRegion_ = event->region();
  QPainter p(this);
  if (!form_) {
    p.fillRect(rect(), palette().window());
    return;
  }
  PaintState state;
  forms::Desktop& d = host_.desktop();
  if (d.ActiveForm() == form_ && d.ActiveControl() && &d.ActiveControl()->Parent() == form_)
    state.focused = d.ActiveControl();
  state.pressed = PressedButton();
  state.showCaret = host_.CaretOn();
  state.preedit = preedit_;
  state.exposed = event->rect();
  if (form_->ColorKey()) {
    state.exposed = QRect();
    // A colour key makes its pixels see-through: paint aside, then cut them out of the window.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    {
      QPainter ip(&image);
      PaintForm(ip, *form_, pictures_, state);
    }
    const QColor key = ToQColor(*form_->ColorKey());
    QRegion mask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    if (mask != keyMask_) {
      keyMask_ = mask;
      setMask(mask);
    }
    p.drawImage(0, 0, image);
  } else {
    PaintForm(p, *form_, pictures_, state);
  }
  form_->ClearDirty();
  // Only a whole paint tells which pictures are no longer shown. (QRegion::contains(QRect) asks
  // whether they overlap, which any paint does; a region whose bounds leave part of the window out
  // cannot cover it, which most paints show without a region being made.)
  if (event->rect().contains(rect()) && QRegion(rect()).subtracted(event->region()).isEmpty())
    pictures_.Sweep();
  else
    pictures_.ForgetUnheld();
  if (paintCount_ == 1) NoteFirstPaint(form_->Name());
}

// ---- Mouse -------------------------------------------------------------------------------------

void FormWindow::UpdateCursor(const QPointF& at) {
  if (!form_) return;
  const Control* c = form_->HitTest(at.x(), at.y());
  // A graphical control with the default pointer shows its container's; a windowed one its own
  // kind's (an I-beam over text).
  while (c && c->MousePointer() == forms::kPointerDefault && !c->IsWindowed()) {
    const forms::Container& host = c->Host();
    c = (&host == form_) ? nullptr : dynamic_cast<const Control*>(&host);
  }
  if (c) {
    const Qt::CursorShape own = c->Kind() == ControlKind::TextBox ? Qt::IBeamCursor : Qt::ArrowCursor;
    setCursor(MakeCursor(c->MousePointer(), c->MouseIcon(), own));
  } else {
    setCursor(MakeCursor(form_->MousePointer(), form_->MouseIcon(), Qt::ArrowCursor));
  }
}

bool FormWindow::PressOnScrollBar(const QPointF& at) {
  Control* hit = form_->HitTest(at.x(), at.y());
  if (!hit || hit->Kind() != ControlKind::ListBox) return false;
  auto* list = static_cast<forms::ListBox*>(hit);
  const ListGeometry g = ListGeometryOf(*list);
  if (!g.hasBar || !g.bar.contains(at)) return false;
  forms::Desktop::DispatchScope scope(host_.desktop());
  if (g.up.contains(at))
    list->SetTopIndex(list->TopIndex() - 1);
  else if (g.down.contains(at))
    list->SetTopIndex(list->TopIndex() + 1);
  else if (g.thumb.contains(at)) {
    thumbDrag_ = list;
    thumbStartY_ = at.y();
    thumbStartTop_ = list->TopIndex();
  } else if (at.y() < g.thumb.top())
    list->SetTopIndex(list->TopIndex() - g.visibleRows);
  else
    list->SetTopIndex(list->TopIndex() + g.visibleRows);
  return true;
}

void FormWindow::Press(QMouseEvent* event, bool doubleClick) {
  if (!Accepting()) return;
  const int button = ButtonFromQt(event->button());
  if (button == 0) return;
  const QPointF at = event->position();
  lastMouse_ = at;
  lastGlobal_ = event->globalPosition().toPoint();
  if (button == forms::kLeftButton && PressOnScrollBar(at)) return;
  if (button == forms::kLeftButton) leftHeld_ = true;
  host_.RestartCaret();
  host_.loop().CallFromQt([&] {
    host_.desktop().MouseDown(*form_, at.x(), at.y(), button, ShiftFromQt(event->modifiers()), doubleClick);
  });
  UpdateInputMethod();
  update();
}

void FormWindow::mousePressEvent(QMouseEvent* event) { Press(event, false); }

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  lastGlobal_ = event->globalPosition().toPoint();
  if (manualMove_) {
    move(event->globalPosition().toPoint() - moveOffset_);
    return;
  }
  if (!Accepting()) return;
  const QPointF at = event->position();
  const bool wasPressed = PressedButton() != nullptr;
  lastMouse_ = at;
  if (thumbDrag_) {
    if (!Holds(*form_, thumbDrag_)) {
      thumbDrag_ = nullptr;
    } else {
      const ListGeometry g = ListGeometryOf(*thumbDrag_);
      const double free = g.track.height() - g.thumb.height();
      if (free > 0 && g.maxTop > 0) {
        const int rows = static_cast<int>(std::lround((at.y() - thumbStartY_) / free * g.maxTop));
        thumbDrag_->SetTopIndex(thumbStartTop_ + rows);
      }
    }
    return;
  }
  host_.loop().CallFromQt([&] {
    host_.desktop().MouseMove(*form_, at.x(), at.y(), ButtonsFromQt(event->buttons()), ShiftFromQt(event->modifiers()));
  });
  if (!form_) return;
  UpdateCursor(at);
  if (wasPressed != (PressedButton() != nullptr)) update();
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (manualMove_) {
    manualMove_ = false;
    if (!host_.Offscreen()) releaseMouse();
    return;
  }
  const int button = ButtonFromQt(event->button());
  if (button == forms::kLeftButton) {
    leftHeld_ = false;
    if (thumbDrag_) {
      thumbDrag_ = nullptr;
      return;
    }
  }
  if (!Accepting() || button == 0) return;
  const QPointF at = event->position();
  lastMouse_ = at;
  host_.loop().CallFromQt([&] {
    host_.desktop().MouseUp(*form_, at.x(), at.y(), button, ShiftFromQt(event->modifiers()));
  });
  update();
}

void FormWindow::wheelEvent(QWheelEvent* event) {
  if (!Accepting()) return;
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  const QPointF at = event->position();
  Control* c = form_->HitTest(at.x(), at.y());
  if (!c || c->Kind() != ControlKind::ListBox) {
    // The focused list scrolls when the pointer is elsewhere, as the wheel goes to the focus.
    Control* focused = host_.desktop().ActiveControl();
    c = (focused && &focused->Parent() == form_ && focused->Kind() == ControlKind::ListBox) ? focused : nullptr;
  }
  if (!c) return;
  auto* list = static_cast<forms::ListBox*>(c);
  forms::Desktop::DispatchScope scope(host_.desktop());
  list->SetTopIndex(list->TopIndex() - notches * kWheelRows);
  event->accept();
}

// ---- Keys and text -----------------------------------------------------------------------------

bool FormWindow::focusNextPrevChild(bool) {
  // Tab belongs to the form's controls, not to Qt's focus chain.
  return false;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (!Accepting()) return;
  host_.RestartCaret();
  const int vk = VirtualKeyFromQt(event->key(), event->modifiers());
  const int shift = ShiftFromQt(event->modifiers());
  forms::Desktop& d = host_.desktop();
  forms::Form& form = *form_;
  host_.loop().CallFromQt([&] {
    // One scope over the key and its characters: a handler that unloads the form leaves the
    // object alive until the last of them has looked at it.
    forms::Desktop::DispatchScope scope(d);
    if (vk != 0) d.KeyDown(form, vk, shift);
    if (!form.IsLoaded()) return;
    Control* focused = d.ActiveControl();
    const bool inTextBox = focused && &focused->Parent() == &form && focused->Kind() == ControlKind::TextBox;
    if (inTextBox && (shift & forms::kCtrlMask) && !(shift & forms::kAltMask)) {
      // The edit control's own clipboard keys.
      auto* box = static_cast<forms::TextBox*>(focused);
      if (vk == 'V') {
        d.PasteText(form, ToUtf8(QGuiApplication::clipboard()->text()));
        return;
      }
      if (vk == 'C' || vk == 'X') {
        if (box->PasswordChar() == 0 && box->SelLength() > 0)
          QGuiApplication::clipboard()->setText(ToQString(box->SelText()));
        if (vk == 'X' && !box->Locked() && box->SelLength() > 0) box->SetSelText("");
        return;
      }
    }
    if (vk == 0x09) return;  // Tab moves no text
    for (char32_t ch : event->text().toUcs4()) {
      // Delete is a key, not a character, in the toolkit.
      if (ch == 0x7F || !form.IsLoaded()) continue;
      d.KeyPress(form, static_cast<int>(ch));
    }
  });
  UpdateInputMethod();
  update();
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
  if (!Accepting()) return;
  const int vk = VirtualKeyFromQt(event->key(), event->modifiers());
  if (vk == 0) return;
  host_.loop().CallFromQt([&] { host_.desktop().KeyUp(*form_, vk, ShiftFromQt(event->modifiers())); });
}

void FormWindow::inputMethodEvent(QInputMethodEvent* event) {
  if (!Accepting()) return;
  const QString commit = event->commitString();
  // What is being composed shows at the caret until it is committed or given up.
  preedit_ = event->preeditString();
  if (!commit.isEmpty()) {
    host_.RestartCaret();
    host_.loop().CallFromQt([&] { host_.desktop().TypeText(*form_, ToUtf8(commit)); });
  }
  event->accept();
  UpdateInputMethod();
  update();
}

QVariant FormWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
  const Control* focused = form_ ? host_.desktop().ActiveControl() : nullptr;
  const bool text = focused && &focused->Parent() == form_ && focused->Kind() == ControlKind::TextBox;
  if (query == Qt::ImEnabled) return text;
  if (!text) return QWidget::inputMethodQuery(query);
  const auto& box = static_cast<const forms::TextBox&>(*focused);
  switch (query) {
    case Qt::ImCursorRectangle: {
      const TextBoxView view(box, ToQFont(box.Font(), host_.desktop().Screen().TwipsPerPixelY));
      return view.CaretRect().toAlignedRect();
    }
    case Qt::ImFont: return ToQFont(box.Font(), host_.desktop().Screen().TwipsPerPixelY);
    case Qt::ImHints:
      return static_cast<int>(box.PasswordChar() != 0 ? (Qt::ImhHiddenText | Qt::ImhNoPredictiveText) : Qt::ImhNone);
    case Qt::ImSurroundingText: return box.PasswordChar() != 0 ? QString() : ToQString(box.Text());
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
      // Qt counts UTF-16 units, the layer characters.
      const std::u32string chars = forms::DecodeUtf8(box.Text());
      const auto n = std::min<std::size_t>(chars.size(), static_cast<std::size_t>(std::max(0, box.SelStart())));
      return static_cast<int>(QString::fromUcs4(chars.data(), static_cast<qsizetype>(n)).size());
    }
    default: return QWidget::inputMethodQuery(query);
  }
}

void FormWindow::UpdateInputMethod() {
  const Control* focused = form_ ? host_.desktop().ActiveControl() : nullptr;
  const bool text = focused && &focused->Parent() == form_ && focused->Kind() == ControlKind::TextBox;
  if (testAttribute(Qt::WA_InputMethodEnabled) != text) {
    setAttribute(Qt::WA_InputMethodEnabled, text);
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }
  if (text && hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

// ---- The window system -------------------------------------------------------------------------

void FormWindow::closeEvent(QCloseEvent* event) {
  // The layer decides: QueryUnload may refuse, and an unload takes the window away itself.
  event->ignore();
  if (!form_ || host_.BlockedByModal(*form_)) return;
  forms::Form& form = *form_;
  host_.loop().CallFromQt([&] { host_.desktop().ReportCloseRequest(form); });
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (!form_) return;
  if (event->type() == QEvent::WindowStateChange) {
    int state = forms::kWindowNormal;
    if (isMinimized()) state = forms::kWindowMinimized;
    else if (isMaximized()) state = forms::kWindowMaximized;
    if (state != form_->WindowState() && form_->Visible()) {
      forms::Form& form = *form_;
      host_.loop().CallFromQt([&] { host_.desktop().ReportWindowState(form, state); });
    }
  } else if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      forms::Form& form = *form_;
      host_.loop().CallFromQt([&] { host_.WindowActivated(form); });
      UpdateInputMethod();
    }
    update();
  }
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!form_ || !geometryApplied_ || !isVisible()) return;
  const QPoint pos = frameGeometry().topLeft();
  if (pos == appliedPos_) return;
  appliedPos_ = pos;
  host_.desktop().ReportMoved(*form_, pos.x(), pos.y());
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!form_ || !geometryApplied_ || !isVisible() || isMinimized()) return;
  const QSize s = size();
  if (s == appliedSize_) return;
  appliedSize_ = s;
  // The layer counts the frame it was designed with, whatever this window manager draws.
  const forms::FrameInsets f = form_->FrameInsetsPx();
  forms::Form& form = *form_;
  host_.loop().CallFromQt(
      [&] { host_.desktop().ReportResized(form, s.width() + f.left + f.right, s.height() + f.top + f.bottom); });
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && form_) {
    auto* help = static_cast<QHelpEvent*>(event);
    const Control* c = form_->HitTest(help->pos().x(), help->pos().y());
    const QString tip = c ? ToQString(c->ToolTipText()) : QString();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this, ToQRect(c->VisibleRectPx()));
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace kavo::qt
