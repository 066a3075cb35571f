/*
 * Holds the drawing helpers shared by the pictures: fonts, canvases, paths, text and colour
 * mixing. Callers make a canvas, set the painter up with Prepare and combine the rest freely.
 * DrawText and DrawOutlinedText restore the painter's state, while DrawRoundedPanel leaves its
 * edge pen set and the brush off.
 */
#include "resources/artgen/kit.h"

#include <algorithm>
#include <cmath>

namespace kavo::art {

QFont Kit::Font(int pixel_size, bool bold) const {
  QFont font(family_);
  // Qt rejects pixel sizes of 0 or less, so small computed sizes are raised to 1.
  font.setPixelSize(std::max(1, pixel_size));
  font.setBold(bold);
  // Hinting would follow the machine's font configuration; without it the glyphs depend only on
  // the font file and Qt's rasteriser.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setKerning(true);
  return font;
}

QImage NewCanvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the fill is needed even where drawing follows.
  image.fill(fill);
  return image;
}

void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPainterPath RoundedRect(const QRectF& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

void DrawRoundedPanel(QPainter& painter, const QRectF& rect, double radius, const QBrush& fill, const QPen& edge) {
  const QPainterPath path = RoundedRect(rect, radius);
  painter.fillPath(path, fill);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

QPainterPath StarPath(QPointF centre, int points, double outer, double inner, double start_angle) {
  QPainterPath star;
  // Even steps use the outer radius and odd ones the inner: 5 points make 10 corners, 36 degrees
  // apart.
  for (int i = 0; i < 2 * points; ++i) {
    const double a = start_angle + i * M_PI / points;
    const double r = i % 2 == 0 ? outer : inner;
    const QPointF q(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    if (i == 0)
      star.moveTo(q);
    else
      star.lineTo(q);
  }
  star.closeSubpath();
  return star;
}

// The gradient is fixed to the coordinates of rect, not to the shape it fills, so the brush suits
// only shapes at that place.
QBrush VerticalGradient(const QRectF& rect, QColor top, QColor bottom) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return QBrush(gradient);
}

void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const TextStyle& style,
              int flags) {
  painter.save();
  painter.setFont(font);
  // The width check also keeps the loops finite, as a step of 0 would never end. They visit -w, 0
  // and w on each axis and skip the middle, which makes eight copies.
  if (style.outline_width > 0 && style.outline.alpha() > 0) {
    // An outline made of offset copies keeps small text crisp, where a stroked path would blur.
    painter.setPen(style.outline);
    const double w = style.outline_width;
    for (double dx = -w; dx <= w; dx += w)
      for (double dy = -w; dy <= w; dy += w)
        if (dx != 0 || dy != 0) painter.drawText(rect.translated(dx, dy), flags, text);
  }
  if (style.shadow.alpha() > 0) {
    painter.setPen(style.shadow);
    painter.drawText(rect.translated(style.shadow_offset), flags, text);
  }
  painter.setPen(style.fill);
  painter.drawText(rect, flags, text);
  painter.restore();
}

void DrawOutlinedText(QPainter& painter, QPointF centre, const QString& text, const QFont& font, QColor fill,
                      QColor outline, double outline_width) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF box = path.boundingRect();
  // Centres the box of the glyphs themselves, without the font's ascent and spacing.
  path.translate(centre - box.center());
  painter.save();
  if (outline_width > 0) {
    // The pen is twice the width because the fill, drawn afterwards, covers its inner half: 1.5
    // needs a pen of 3.
    QPen pen(outline, outline_width * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
  }
  painter.fillPath(path, fill);
  painter.restore();
}

// With t from 0 to 1, adding 0.5 before the cut rounds to the nearest value: 90 to 0 at 0.3 gives
// 63.
QColor Mix(QColor a, QColor b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

// The target takes c's alpha, so only the colour changes.
QColor Lighter(QColor c, double t) { return Mix(c, QColor(255, 255, 255, c.alpha()), t); }
QColor Darker(QColor c, double t) { return Mix(c, QColor(0, 0, 0, c.alpha()), t); }

// Squeezes brightness into 110 to 200: (214, 60, 40) has l = 104 and becomes 110 + 36 = 146.
QColor Grey(QColor c) {
  const int l = (c.red() * 30 + c.green() * 59 + c.blue() * 11) / 100;
  const int v = 110 + l * 90 / 255;
  return QColor(v, v, v, c.alpha());
}

}  // namespace kavo::art
