#include "frontend/qt/form_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

#include "frontend/qt/caption_text.h"
#include "frontend/qt/list_box_geometry.h"
#include "frontend/qt/picture_cache.h"
#include "frontend/qt/qt_convert.h"
#include "frontend/qt/text_box_view.h"
#include "frontend/qt/text_metrics.h"
#include "platform/forms/forms.h"

namespace kavo::qt {

namespace {

using forms::Control;
using forms::ControlKind;

// The classic three-dimensional edge colours.
const QColor kHighlight3d(255, 255, 255);
const QColor kLight3d(212, 208, 200);
const QColor kShadow3d(128, 128, 128);
const QColor kDarkShadow3d(64, 64, 64);
const QColor kGreyText(128, 128, 128);

struct Ctx {
  QPainter& p;
  PictureCache& pictures;
  const PaintState& state;
  double twipsPerPixelY;
};

void Line(QPainter& p, const QColor& c, int x1, int y1, int x2, int y2) {
  p.setPen(c);
  p.drawLine(x1, y1, x2, y2);
}

// Two pixel rings: the first colour pair on top and left, the second on bottom and right.
void Edge(QPainter& p, const QRect& r, const QColor& outerTl, const QColor& outerBr, const QColor& innerTl,
          const QColor& innerBr) {
  if (r.width() < 2 || r.height() < 2) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
  Line(p, outerTl, l, t, rr - 1, t);
  Line(p, outerTl, l, t, l, b - 1);
  Line(p, outerBr, l, b, rr, b);
  Line(p, outerBr, rr, t, rr, b);
  if (r.width() > 4 && r.height() > 4) {
    Line(p, innerTl, l + 1, t + 1, rr - 2, t + 1);
    Line(p, innerTl, l + 1, t + 1, l + 1, b - 2);
    Line(p, innerBr, l + 1, b - 1, rr - 1, b - 1);
    Line(p, innerBr, rr - 1, t + 1, rr - 1, b - 1);
  }
  p.restore();
}

void SunkenEdge(QPainter& p, const QRect& r) { Edge(p, r, kShadow3d, kHighlight3d, kDarkShadow3d, kLight3d); }
void RaisedEdge(QPainter& p, const QRect& r) { Edge(p, r, kHighlight3d, kDarkShadow3d, kLight3d, kShadow3d); }
void PressedEdge(QPainter& p, const QRect& r) { Edge(p, r, kDarkShadow3d, kDarkShadow3d, kShadow3d, kShadow3d); }

void DrawImageAt(Ctx& c, const PicturePtr& pic, const QPointF& at) {
  const QImage& img = c.pictures.Get(pic);
  if (!img.isNull()) c.p.drawImage(at, img);
}

void FocusFrame(QPainter& p, const QRect& r) {
  p.save();
  QPen pen(Qt::black, 1, Qt::DotLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

void PaintControl(Ctx& c, const Control& control);

// The drawn-on canvas, only the part being painted: the whole would be converted on every paint.
void DrawCanvas(Ctx& c, const Picture& canvas, const QPoint& at) {
  QRect part(0, 0, canvas.width(), canvas.height());
  if (!c.state.exposed.isNull()) part &= c.state.exposed.translated(-at);
  if (part.isEmpty()) return;
  const auto* bytes = reinterpret_cast<const uchar*>(canvas.pixels().data());
  const qsizetype stride = static_cast<qsizetype>(canvas.width()) * 4;
  const QImage image(bytes + part.top() * stride + part.left() * 4, part.width(), part.height(), stride,
                     QImage::Format_ARGB32);
  c.p.drawImage(at + part.topLeft(), image);
}

// Whether a control's whole rectangle comes near the exposed one. Its visible part (a walk up
// its containers, the costly step of a small paint) lies inside it, so a control that is not near
// is not painted; the pixel of margin covers the rounding between the two.
bool NearExposed(const Ctx& c, const forms::RectF& whole) {
  if (c.state.exposed.isNull()) return true;
  return QRectF(whole.x - 1, whole.y - 1, whole.w + 2, whole.h + 2).toAlignedRect().intersects(c.state.exposed);
}

// What a paint can reach of a box: its inside, within the part being painted.
QRect Reach(const Ctx& c, const QRect& inside) {
  return c.state.exposed.isNull() ? inside : inside.intersected(c.state.exposed);
}

// Whether the painter lands every pixel of a rectangle on whole device pixels (no transform, or a
// whole-number scale and offset), so that what is drawn over a rectangle covers each pixel another
// drawing of it covered. Only then is what lies under an opaque covering left unpainted.
bool WholePixels(const QPainter& p) {
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxScale) return false;
  auto whole = [](qreal v) { return v == std::floor(v); };
  return whole(t.m11()) && whole(t.m22()) && t.m11() >= 1 && t.m22() >= 1 && whole(t.dx()) && whole(t.dy());
}

// Whether a text box paints every pixel of its rectangle opaquely: it fills its inside with its
// back colour (always opaque) and draws its border's two pixel rings around it. With pixels one to
// one and the box on whole pixels the fill and the rings meet edge to edge; between pixels the
// fill's rounding can leave a column to what is below, and the inner ring is drawn only round a box
// of more than four pixels each way.
bool TextBoxFillsItsRect(const QPainter& p, const forms::TextBox& box) {
  const QTransform& device = p.deviceTransform();
  if (device.type() > QTransform::TxTranslate) return false;
  const forms::RectF r = box.RectPx();
  const auto whole = [](double v) { return v == std::floor(v); };
  if (!whole(r.x) || !whole(r.y) || !whole(r.w) || !whole(r.h)) return false;
  return box.BorderStyle() != 1 || (r.w > 4 && r.h > 4);
}

// Whether a child fills all of the reach with opaque pixels of its own, so that nothing painted
// before it would be seen. A picture box's colour is opaque and fills its inside where it shows
// (the table fills its window, so a whole paint of the window is one fill less); a text box fills
// its whole rectangle (a blinking caret and typing repaint only the text box, mostly over labels
// and the table's picture).
bool Covers(const Ctx& c, const Control& child, const QRect& reach) {
  if (child.Kind() == ControlKind::PictureBox) {
    const auto& inner = static_cast<const forms::PictureBox&>(child);
    return ToQRect(inner.ClientRectPx()).contains(reach) && ToQRect(inner.VisibleRectPx()).contains(reach);
  }
  if (child.Kind() == ControlKind::TextBox)
    return ToQRect(child.VisibleRectPx()).contains(reach) &&
           TextBoxFillsItsRect(c.p, static_cast<const forms::TextBox&>(child));
  return false;
}

// Colour, picture, canvas and the controls inside a form or picture box. One walk of the children
// finds those the paint reaches, in paint order, from the last that covers all of it on: the table
// holds some hundred and fifty controls, and a walk of them is a good part of a small paint.
void PaintInside(Ctx& c, const forms::Container& box, forms::VbColor back) {
  const forms::RectF client = box.ClientRectPx();
  const QRect inside = ToQRect(client);
  const QRect reach = Reach(c, inside);
  const bool exact = !reach.isEmpty() && WholePixels(c.p);
  QVarLengthArray<const Control*, 32> shown;
  bool covered = false;
  box.ForEachInPaintOrder([&](const Control& child) {
    if (!child.Visible()) return;
    if (exact && Covers(c, child, reach)) {
      shown.clear();
      covered = true;
    } else if (!NearExposed(c, child.RectPxIn(client))) {
      return;
    }
    shown.push_back(&child);
  });
  if (!covered) {
    const PicturePtr picture = box.Picture();
    // An opaque picture over all the reach (the table's) leaves nothing of the colour to see.
    const bool hidden = exact && picture && picture->Opaque() &&
                        QRect(inside.topLeft(), QSize(picture->width(), picture->height())).contains(reach);
    if (!hidden) c.p.fillRect(inside, ToQColor(back));
    DrawImageAt(c, picture, inside.topLeft());
    if (const Picture* canvas = box.Canvas()) DrawCanvas(c, *canvas, inside.topLeft());
  }
  for (const Control* child : shown) PaintControl(c, *child);
}

void PaintPictureBox(Ctx& c, const forms::PictureBox& box, const QRect& r) {
  c.p.save();
  c.p.setClipRect(ToQRect(box.ClientRectPx()), Qt::IntersectClip);
  PaintInside(c, box, box.BackColor());
  c.p.restore();
  if (box.BorderStyle() == 1) SunkenEdge(c.p, r);
}

void PaintImage(Ctx& c, const forms::Image& image, const QRect& r) {
  const QImage& img = c.pictures.Get(image.Picture());
  if (img.isNull()) return;
  const forms::RectF at = image.RectPx();
  const auto whole = [](double v) { return v == std::floor(v); };
  // A kept copy stands for the stretch only where the painter puts pixels one to one.
  const QTransform& device = c.p.deviceTransform();
  const bool oneToOne = device.type() <= QTransform::TxTranslate && whole(device.dx()) && whole(device.dy());
  if (image.Stretch() && oneToOne && whole(at.x) && whole(at.y) && whole(at.w) && whole(at.h)) {
    // On whole pixels the scaled picture is kept and only copied.
    c.p.drawImage(QPointF(at.x, at.y), c.pictures.GetScaled(image.Picture(), QSize(static_cast<int>(at.w), static_cast<int>(at.h))));
  } else if (image.Stretch() && oneToOne) {
    // Between pixels (the small scale, or twips that fall between them): stretched once over the
    // same place inside the pixel grid, then copied.
    QPoint corner;
    const QImage& stretched = c.pictures.GetStretched(image.Picture(), QRectF(at.x, at.y, at.w, at.h), corner);
    c.p.drawImage(corner, stretched);
  } else if (image.Stretch()) {
    c.p.save();
    c.p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    c.p.drawImage(QRectF(at.x, at.y, at.w, at.h), img);
    c.p.restore();
  } else {
    c.p.drawImage(r.topLeft(), img);
  }
}

void PaintLabel(Ctx& c, const forms::Label& label, const QRect& r) {
  if (label.BackStyle() == forms::kBackOpaque) c.p.fillRect(r, ToQColor(label.BackColor()));
  c.p.setPen(label.Enabled() ? ToQColor(label.ForeColor()) : kGreyText);
  // The toolkit's label always breaks long captions at its width; WordWrap only decides how
  // AutoSize grows, which the layer has done already.
  DrawCaption(c.p, r, CaptionFlags(label.Alignment(), true), NormaliseLineBreaks(label.Caption()),
              ToQFont(label.Font(), c.twipsPerPixelY));
}

void PaintScrollArrow(QPainter& p, const QRectF& box, bool up) {
  const QRect r = box.toAlignedRect();
  p.fillRect(r, kLight3d);
  RaisedEdge(p, r);
  const QPointF mid = box.center();
  const double s = std::max(2.0, std::min(box.width(), box.height()) / 4);
  QPainterPath tri;
  if (up) {
    tri.moveTo(mid.x() - s, mid.y() + s / 2);
    tri.lineTo(mid.x() + s, mid.y() + s / 2);
    tri.lineTo(mid.x(), mid.y() - s / 2);
  } else {
    tri.moveTo(mid.x() - s, mid.y() - s / 2);
    tri.lineTo(mid.x() + s, mid.y() - s / 2);
    tri.lineTo(mid.x(), mid.y() + s / 2);
  }
  tri.closeSubpath();
  p.fillPath(tri, Qt::black);
}

void PaintListBox(Ctx& c, const forms::ListBox& list, const QRect& r) {
  const ListGeometry g = ListGeometryOf(list);
  c.p.fillRect(g.inside, ToQColor(list.BackColor()));
  const QFont font = ToQFont(list.Font(), c.twipsPerPixelY);
  c.p.setFont(font);
  const bool focused = c.state.focused == &list;
  c.p.save();
  c.p.setClipRect(g.rows, Qt::IntersectClip);
  const int last = std::min(list.ListCount(), list.TopIndex() + g.visibleRows + 1);
  for (int i = list.TopIndex(); i < last; ++i) {
    const QRectF row(g.rows.left(), g.rows.top() + (i - list.TopIndex()) * g.rowHeight, g.rows.width(), g.rowHeight);
    const bool selected = i == list.ListIndex();
    if (selected) c.p.fillRect(row, ToQColor(0x8000000Du));
    c.p.setPen(!list.Enabled() ? kGreyText : selected ? ToQColor(0x8000000Eu) : ToQColor(list.ForeColor()));
    c.p.drawText(row.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                 ToQString(list.List(i)));
    if (selected && focused) FocusFrame(c.p, row.toAlignedRect());
  }
  c.p.restore();
  if (g.hasBar) {
    // The track in the toolkit's dithered grey, approximated by a light solid.
    c.p.fillRect(g.track, QColor(236, 233, 216));
    PaintScrollArrow(c.p, g.up, true);
    PaintScrollArrow(c.p, g.down, false);
    const QRect thumb = g.thumb.toAlignedRect();
    c.p.fillRect(thumb, kLight3d);
    RaisedEdge(c.p, thumb);
  }
  if (list.BorderStyle() == 1) SunkenEdge(c.p, r);
}

void PaintTextBox(Ctx& c, const forms::TextBox& box, const QRect& r) {
  const bool focused = c.state.focused == &box;
  const TextBoxView view(box, ToQFont(box.Font(), c.twipsPerPixelY), focused ? c.state.preedit : QString());
  c.p.fillRect(view.Inside(), ToQColor(box.BackColor()));
  view.Draw(c.p, focused, c.state.showCaret);
  if (box.BorderStyle() == 1) SunkenEdge(c.p, r);
}

void PaintButtonCaption(Ctx& c, const forms::ButtonBase& b, const QRect& r, int flags) {
  c.p.setFont(ToQFont(b.Font(), c.twipsPerPixelY));
  if (b.Enabled()) {
    c.p.setPen(ToQColor(b.ForeColor()));
    c.p.drawText(r, flags, NormaliseLineBreaks(b.Caption()));
  } else {
    // Grey text with a white relief, the toolkit's disabled look.
    c.p.setPen(kHighlight3d);
    c.p.drawText(r.translated(1, 1), flags, NormaliseLineBreaks(b.Caption()));
    c.p.setPen(kShadow3d);
    c.p.drawText(r, flags, NormaliseLineBreaks(b.Caption()));
  }
}

// A push button, or an option or check box in the graphical style: a face with picture and caption.
void PaintButtonFace(Ctx& c, const forms::ButtonBase& b, const QRect& r, bool down) {
  c.p.fillRect(r, ToQColor(b.BackColor()));
  QRect inner = r.adjusted(2, 2, -2, -2);
  if (down) inner.translate(1, 1);
  const PicturePtr pic = (down && b.DownPicture()) ? b.DownPicture() : b.Picture();
  const QImage& img = b.Style() == 1 ? c.pictures.Get(pic) : QImage();
  const bool hasCaption = !b.Caption().empty();
  if (!img.isNull()) {
    // The picture centred, above the caption when there is one.
    const int captionH = hasCaption ? QFontMetrics(ToQFont(b.Font(), c.twipsPerPixelY)).height() : 0;
    const QPoint at(inner.left() + (inner.width() - img.width()) / 2,
                    inner.top() + (inner.height() - captionH - img.height()) / 2);
    c.p.drawImage(at, img);
    if (hasCaption) {
      const QRect cap(inner.left(), inner.bottom() - captionH, inner.width(), captionH);
      PaintButtonCaption(c, b, cap, Qt::AlignHCenter | Qt::AlignVCenter);
    }
  } else if (hasCaption) {
    PaintButtonCaption(c, b, inner, Qt::AlignCenter | Qt::TextWordWrap);
  }
  if (down)
    PressedEdge(c.p, r);
  else
    RaisedEdge(c.p, r);
  if (c.state.focused == &b) FocusFrame(c.p, r.adjusted(4, 4, -4, -4));
}

void PaintOptionOrCheck(Ctx& c, const forms::ButtonBase& b, const QRect& r, bool isOption, int value) {
  if (b.Style() == 1) {
    PaintButtonFace(c, b, r, value != 0 || c.state.pressed == &b);
    return;
  }
  c.p.fillRect(r, ToQColor(b.BackColor()));
  constexpr int kMark = 13;
  const QRect mark(r.left(), r.top() + (r.height() - kMark) / 2, kMark, kMark);
  c.p.save();
  if (isOption) {
    c.p.setRenderHint(QPainter::Antialiasing, true);
    c.p.setPen(kShadow3d);
    c.p.setBrush(b.Enabled() ? QColor(Qt::white) : kLight3d);
    c.p.drawEllipse(QRectF(mark).adjusted(0.5, 0.5, -0.5, -0.5));
    if (value) {
      c.p.setPen(Qt::NoPen);
      c.p.setBrush(b.Enabled() ? QColor(Qt::black) : kShadow3d);
      c.p.drawEllipse(QRectF(mark).adjusted(4, 4, -4, -4));
    }
  } else {
    c.p.fillRect(mark.adjusted(2, 2, -2, -2), value == 2 ? kLight3d : QColor(Qt::white));
    SunkenEdge(c.p, mark);
    if (value) {
      c.p.setRenderHint(QPainter::Antialiasing, true);
      c.p.setPen(QPen(value == 2 || !b.Enabled() ? kShadow3d : QColor(Qt::black), 2));
      c.p.drawPolyline(QPolygonF({QPointF(mark.left() + 3, mark.top() + 6.5), QPointF(mark.left() + 5.5, mark.top() + 9),
                                  QPointF(mark.left() + 10, mark.top() + 4)}));
    }
  }
  c.p.restore();
  const QRect text = r.adjusted(kMark + 4, 0, 0, 0);
  PaintButtonCaption(c, b, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
  if (c.state.focused == &b) {
    const QFont font = ToQFont(b.Font(), c.twipsPerPixelY);
    const QRect used = QFontMetrics(font).boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                                                       NormaliseLineBreaks(b.Caption()));
    FocusFrame(c.p, used.adjusted(-1, 0, 2, 1).intersected(r));
  }
}

void PaintControl(Ctx& c, const Control& control) {
  const forms::RectF visible = control.VisibleRectPx();
  if (visible.Empty()) return;
  if (!c.state.exposed.isNull() &&
      !QRectF(visible.x, visible.y, visible.w, visible.h).toAlignedRect().intersects(c.state.exposed))
    return;
  const QRect r = ToQRect(control.RectPx());
  c.p.save();
  c.p.setClipRect(ToQRect(visible), Qt::IntersectClip);
  switch (control.Kind()) {
    case ControlKind::PictureBox: PaintPictureBox(c, static_cast<const forms::PictureBox&>(control), r); break;
    case ControlKind::Image: PaintImage(c, static_cast<const forms::Image&>(control), r); break;
    case ControlKind::Label: PaintLabel(c, static_cast<const forms::Label&>(control), r); break;
    case ControlKind::ListBox: PaintListBox(c, static_cast<const forms::ListBox&>(control), r); break;
    case ControlKind::TextBox: PaintTextBox(c, static_cast<const forms::TextBox&>(control), r); break;
    case ControlKind::CommandButton: {
      const auto& b = static_cast<const forms::CommandButton&>(control);
      PaintButtonFace(c, b, r, c.state.pressed == &b);
      break;
    }
    case ControlKind::OptionButton: {
      const auto& b = static_cast<const forms::OptionButton&>(control);
      PaintOptionOrCheck(c, b, r, true, b.Value() ? 1 : 0);
      break;
    }
    case ControlKind::CheckBox: {
      const auto& b = static_cast<const forms::CheckBox&>(control);
      PaintOptionOrCheck(c, b, r, false, b.Value());
      break;
    }
    // A browser pane is a window of the web engine's over the form; without one it shows nothing.
    case ControlKind::Pane: break;
    case ControlKind::UserControl:
      // The control drew itself at its last paint; showing nothing lets what is below show.
      DrawImageAt(c, static_cast<const forms::UserControl&>(control).Shown(), r.topLeft());
      break;
    case ControlKind::Timer: break;
  }
  c.p.restore();
}

}  // namespace

void PaintForm(QPainter& p, const forms::Form& form, PictureCache& pictures, const PaintState& state) {
  Ctx c{p, pictures, state, form.desktop().Screen().TwipsPerPixelY};
  p.save();
  p.setClipRect(ToQRect(form.ClientRectPx()), Qt::IntersectClip);
  PaintInside(c, form, form.BackColor());
  p.restore();
}

}  // namespace kavo::qt
