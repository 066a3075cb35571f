// The art generator's drawing kit: the one font all pictures use (loaded from a fixed file, so the
// system's font set-up cannot change a picture), canvases, and the few painting steps that many
// pictures share (rounded panels, stars, bevels, outlined text).
#pragma once

#include <QColor>
#include <cmath>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace kavo::art {

class Kit {
 public:
  explicit Kit(QString family) : family_(std::move(family)) {}

  // A font of the given pixel size; bold is synthesised from the one weight the file has.
  QFont Font(int pixel_size, bool bold = false) const;
  const QString& family() const { return family_; }

 private:
  QString family_;
};

// A transparent (or filled) canvas ready for painting.
QImage NewCanvas(int width, int height, QColor fill = Qt::transparent);

// Starts a painter with the settings every picture uses.
void Prepare(QPainter& painter);

QPainterPath RoundedRect(const QRectF& rect, double radius);

// A rounded panel: rect filled with `fill`, then its outline stroked with `edge`. The painter is left
// with that pen and no brush, so further outlines can follow.
void DrawRoundedPanel(QPainter& painter, const QRectF& rect, double radius, const QBrush& fill, const QPen& edge);

// A closed star of `points` tips around centre, tips at radius outer and the notches between them
// at radius inner; the first tip stands at start_angle (radians, the default points straight up).
QPainterPath StarPath(QPointF centre, int points, double outer, double inner, double start_angle = -M_PI / 2);

// Linear gradient from top to bottom of rect.
QBrush VerticalGradient(const QRectF& rect, QColor top, QColor bottom);

// Text centred in rect, with an optional outline (width 0: none) and a one-pixel drop shadow.
struct TextStyle {
  QColor fill = Qt::white;
  QColor outline = Qt::transparent;
  double outline_width = 0;
  QColor shadow = Qt::transparent;
  QPointF shadow_offset{1, 1};
};
void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const TextStyle& style,
              int flags = Qt::AlignCenter);

// Text as a path centred on a point, for large outlined captions.
void DrawOutlinedText(QPainter& painter, QPointF centre, const QString& text, const QFont& font, QColor fill,
                      QColor outline, double outline_width);

// Colours mixed: t = 0 gives a, t = 1 gives b.
QColor Mix(QColor a, QColor b, double t);
QColor Lighter(QColor c, double t);  // towards white
QColor Darker(QColor c, double t);   // towards black
QColor Grey(QColor c);               // desaturated, for disabled looks

// A deterministic pseudo-random sequence for textures (fixed seed per call site).
class Noise {
 public:
  explicit Noise(unsigned seed) : state_(seed * 2654435761u + 1u) {}
  unsigned Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  double Unit() { return (Next() & 0xFFFF) / 65535.0; }

 private:
  unsigned state_;
};

}  // namespace kavo::art
