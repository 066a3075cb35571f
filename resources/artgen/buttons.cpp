#include "resources/artgen/buttons.h"

#include <QPainter>
#include <array>

namespace kavo::art {
namespace {

const QColor kGlow(255, 214, 96);

}  // namespace

QImage DrawButton(const Kit& kit, int width, int height, const QString& label, const ButtonPaint& paint,
                  ButtonLook look) {
  QImage image = NewCanvas(width, height);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(0.5, 0.5, width - 1.0, height - 1.0);
  const double radius = std::min(paint.radius, height / 2.0 - 0.5);
  const QPainterPath shape = RoundedRect(body, radius);

  QColor base = paint.base;
  QColor text = paint.text;
  QColor border = Darker(paint.base, 0.55);
  if (look == ButtonLook::Hover) {
    base = Lighter(paint.base, 0.22);
    text = QColor(255, 250, 214);
    border = kGlow;
  } else if (look == ButtonLook::Grey) {
    base = Grey(paint.base);
    text = QColor(236, 236, 236);
    border = QColor(120, 120, 120);
  } else if (look == ButtonLook::Dimmed) {
    base = Darker(paint.base, 0.3);
    text = QColor(226, 214, 190);
  }
  const bool flat = look == ButtonLook::Grey || look == ButtonLook::Dimmed;

  // A dimmed button is lit from below, as if pressed in.
  const QColor top = look == ButtonLook::Dimmed ? Darker(base, 0.2) : flat ? Lighter(base, 0.12) : Lighter(base, 0.38);
  const QColor bottom = look == ButtonLook::Dimmed ? Lighter(base, 0.1)
                        : flat                     ? Darker(base, 0.05)
                                                   : Darker(base, 0.22);
  p.fillPath(shape, VerticalGradient(body, top, bottom));

  if (!flat) {
    // Gloss over the upper half.
    p.save();
    p.setClipPath(shape);
    const QRectF gloss(body.left(), body.top(), body.width(), body.height() * 0.48);
    p.fillRect(gloss, VerticalGradient(gloss, QColor(255, 255, 255, look == ButtonLook::Hover ? 120 : 90),
                                       QColor(255, 255, 255, 20)));
    p.restore();
  }

  p.setBrush(Qt::NoBrush);
  if (look == ButtonLook::Hover) {
    p.setPen(QPen(kGlow, 2));
    p.drawPath(RoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    p.setPen(QPen(QColor(255, 244, 190, 160), 1));
    p.drawPath(RoundedRect(body.adjusted(2, 2, -2, -2), std::max(1.0, radius - 1.5)));
  } else {
    p.setPen(QPen(border, 1));
    p.drawPath(shape);
    if (look == ButtonLook::Normal) {
      p.setPen(QPen(Lighter(paint.base, 0.55), 1));
      p.drawLine(QPointF(radius, 1.5), QPointF(width - radius, 1.5));
    }
  }

  TextStyle style{text};
  if (look != ButtonLook::Grey) {
    style.shadow = Darker(paint.base, 0.6);
    style.outline =
        QColor(Darker(paint.base, 0.5).red(), Darker(paint.base, 0.5).green(), Darker(paint.base, 0.5).blue(), 150);
    style.outline_width = height >= 24 ? 1 : 0;
  } else {
    style.shadow = QColor(90, 90, 90, 160);
  }
  const bool multi = label.size() >= 4 && height < 30;
  QFont font = kit.Font(multi ? paint.font_px - 1 : paint.font_px, true);
  if (label.size() >= 4 && width < 60) font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
  DrawText(p, body.adjusted(0, -0.5, 0, -0.5), label, font, style);
  return image;
}

ButtonPaint ToolbarPaint(int height) {
  const bool tall = height >= 30;
  return {.base = QColor(168, 104, 36), .font_px = tall ? 15 : 12, .radius = tall ? 6.0 : 5.0};
}

ButtonPaint PlayPaint(QColor base) { return {.base = base, .font_px = 18, .radius = 8}; }

ButtonPaint DialogPaint(QColor base) { return {.base = base, .font_px = 14, .radius = 5}; }

QImage DrawReadyMark(const Kit& kit, int coin_class) {
  // Coin classes: copper below 20 000 coins, silver below 60 000, gold above.
  const std::array<QColor, 3> bodies = {QColor(40, 150, 70), QColor(60, 110, 190), QColor(214, 160, 30)};
  const QColor base = bodies.at(static_cast<std::size_t>(coin_class));
  QImage image = NewCanvas(70, 29);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(0.5, 0.5, 69, 28);
  p.fillPath(RoundedRect(body, 13.5), VerticalGradient(body, Lighter(base, 0.35), Darker(base, 0.2)));
  p.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(RoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), 12));
  // A tick in a white disc.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(15, 14.5), 9, 9);
  QPen tick(base.darker(120), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(tick);
  QPainterPath mark;
  mark.moveTo(10.5, 14.5);
  mark.lineTo(14, 18);
  mark.lineTo(19.5, 10.5);
  p.drawPath(mark);
  TextStyle style{Qt::white};
  style.shadow = Darker(base, 0.5);
  DrawText(p, QRectF(25, 0, 43, 29), "准备", kit.Font(15, true), style);
  return image;
}

QImage DrawChromeButton(bool close, int state) {
  QImage image = NewCanvas(16, 16);
  QPainter p(&image);
  Prepare(p);
  QColor base = close ? QColor(196, 54, 44) : QColor(70, 100, 150);
  if (state == 1) base = Lighter(base, 0.25);
  if (state == 2) base = Darker(base, 0.25);
  const QRectF body(0.5, 0.5, 15, 15);
  DrawRoundedPanel(p, body, 3, VerticalGradient(body, Lighter(base, 0.3), Darker(base, 0.15)),
                   QPen(state == 1 ? QColor(255, 230, 150) : Darker(base, 0.5), 1));
  const double shift = state == 2 ? 0.7 : 0;
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  if (close) {
    p.drawLine(QPointF(5 + shift, 5 + shift), QPointF(11 + shift, 11 + shift));
    p.drawLine(QPointF(11 + shift, 5 + shift), QPointF(5 + shift, 11 + shift));
  } else {
    p.drawLine(QPointF(4.5 + shift, 10.5 + shift), QPointF(11.5 + shift, 10.5 + shift));
  }
  return image;
}

QImage DrawCloseBox(int size, bool hover) {
  QImage image = NewCanvas(size, size);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(1, 1, size - 2.0, size - 2.0);
  const QColor fill = hover ? QColor(214, 52, 40) : QColor(120, 72, 30);
  p.setPen(QPen(hover ? QColor(255, 226, 140) : QColor(226, 188, 110), 1.5));
  p.setBrush(VerticalGradient(body, Lighter(fill, 0.3), Darker(fill, 0.15)));
  p.drawEllipse(body);
  const double m = size * 0.32;
  p.setPen(QPen(Qt::white, size >= 20 ? 2.4 : 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
  p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
  return image;
}

}  // namespace kavo::art
