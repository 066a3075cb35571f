// The Qt window of one loaded form: mirrors the form's window properties, paints the form when it
// is dirty, and turns Qt's mouse, wheel, key and input-method events into the Desktop's input
// calls in client pixels. A list box's scroll bar is handled here, since the layer keeps only the
// first visible row.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "frontend/qt/picture_cache.h"

namespace kavo::forms {
class Control;
class Form;
class ListBox;
}  // namespace kavo::forms

namespace kavo::qt {

class WindowHost;

class FormWindow : public QWidget {
 public:
  FormWindow(WindowHost& host, forms::Form& form);
  ~FormWindow() override;

  // The form is going: from now on this window neither reads nor feeds it.
  void Detach();
  forms::Form* form() const { return form_; }

  void SyncAll();
  void SyncGeometry();
  void SyncVisibility();
  void SyncWindowState();
  void SyncCaption();
  // Frame, taskbar, control box and topmost band (window flags).
  void SyncFlags();
  void SyncAlpha();
  void Raise();
  void StartSystemMove();

  // A part to paint at the end of the thread's turn, and that paint: at once, all parts marked
  // since the last (nothing while the window is hidden: showing it paints it whole).
  void Mark(const QRect& part) { marked_ += part; }
  void PaintMarked();

  // Paints so far, and the region the last one covered (what an idle table must not cost).
  int PaintCount() const { return paintCount_; }
  const QRegion& LastPaintRegion() const { return lastPaintRegion_; }
  // Backing stores whose pages were taken in at once before their first paint.
  int PrefaultedStores() const { return prefaultedStores_; }
  // Pictures kept converted for painting.
  std::size_t CachedPictures() const { return pictures_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Whether input may reach the form now.
  bool Accepting() const;
  void Press(QMouseEvent* event, bool doubleClick);
  // A press on a list box's scroll bar scrolls it and goes no further.
  bool PressOnScrollBar(const QPointF& at);
  void UpdateCursor(const QPointF& at);
  void UpdateInputMethod();
  const forms::Control* PressedButton() const;
  Qt::WindowFlags WantedFlags() const;
  // A backing store Qt has just made (no page of it in memory yet) is faulted in at once: the
  // paint that follows writes every pixel of it.
  void PrefaultFreshStore();

  WindowHost& host_;
  forms::Form* form_;
  PictureCache pictures_;
  // Where the layer's geometry was last applied, to tell the user's moves from our own.
  QPoint appliedPos_;
  QSize appliedSize_;
  bool geometryApplied_ = false;
  // Input state the layer does not keep: the input method's composition among it.
  QString preedit_;
  QPointF lastMouse_;
  QPoint lastGlobal_;
  bool leftHeld_ = false;
  // Dragging a scroll bar's thumb.
  forms::ListBox* thumbDrag_ = nullptr;
  double thumbStartY_ = 0;
  int thumbStartTop_ = 0;
  // Moving the window by hand where the window system offers no move of its own.
  bool manualMove_ = false;
  QPoint moveOffset_;
  // The last mask made for a colour key.
  QRegion keyMask_;
  int paintCount_ = 0;
  QRegion lastPaintRegion_;
  QRegion marked_;
  // The backing store's pixels last seen, to tell a fresh store from the one painted before.
  const uchar* storeBits_ = nullptr;
  qsizetype storeBytes_ = 0;
  int prefaultedStores_ = 0;
};

}  // namespace kavo::qt
