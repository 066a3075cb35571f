/*
 * Draws the small pictures of the table, each on its own canvas of fixed size. The functions share
 * no state: each makes a canvas, calls Prepare, and paints from back to front, so the order of the
 * calls decides what covers what. Plate, Inset and Coin are the common parts of the badges, and
 * they leave their own pen and brush set on the painter. That is why the code sets both again
 * before it draws a shape of its own.
 */
#include "resources/artgen/furniture.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace kavo::art {
namespace {

const QColor kGold(214, 172, 70);

void Plate(QPainter& p, const QRectF& r, double radius, QColor top, QColor bottom, QColor border) {
  DrawRoundedPanel(p, r, radius, VerticalGradient(r, top, bottom), QPen(border, 1.2));
}

// The fill runs from a shade 30% nearer black at the top to the plain colour at the bottom, like a
// shadow cast by the upper edge, so the area looks sunk.
void Inset(QPainter& p, const QRectF& r, double radius, QColor inside) {
  DrawRoundedPanel(p, r, radius, VerticalGradient(r, Darker(inside, 0.3), inside), QPen(QColor(0, 0, 0, 170), 1));
}

// The gradient's centre lies up and left of the coin's, which puts the highlight there. Ring and
// mark follow from r: at 10.5 the inner ring has radius 8 and the mark is 12 pixels high, 12.6 cut
// to a whole number. The ring needs r above 2.5.
void Coin(QPainter& p, QPointF c, double r, const Kit& kit, const QString& mark) {
  QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
  g.setColorAt(0, QColor(255, 240, 160));
  g.setColorAt(1, QColor(200, 140, 20));
  p.setPen(QPen(QColor(140, 90, 10), 1));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(170, 110, 10), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r - 2.5, r - 2.5);
  DrawText(p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), mark, kit.Font(static_cast<int>(r * 1.2), true),
           TextStyle{QColor(150, 80, 0)});
}

}  // namespace

QImage DrawClock(const Kit& kit) {
  QImage image = NewCanvas(81, 38);
  QPainter p(&image);
  Prepare(p);
  // The plate runs from 0.5 to 80.5, so its border is centred on the outermost pixels. Starting at
  // 0 would push half of the line off the canvas.
  Plate(p, QRectF(0.5, 0.5, 80, 37), 8, QColor(96, 60, 30), QColor(46, 28, 12), kGold);
  // An alarm clock on the left; the seconds stand in the window from x 48.
  const QPointF c(22, 20);
  p.setPen(QPen(QColor(120, 30, 20), 1));
  p.setBrush(QColor(214, 60, 40));
  // The two bells come before the clock's body, which then covers their lower parts.
  p.drawEllipse(QPointF(c.x() - 10, c.y() - 11), 5, 4);
  p.drawEllipse(QPointF(c.x() + 10, c.y() - 11), 5, 4);
  p.setBrush(QColor(230, 70, 46));
  p.drawEllipse(c, 14, 14);
  p.setBrush(QColor(255, 252, 240));
  p.drawEllipse(c, 11, 11);
  p.setPen(QPen(QColor(60, 40, 30), 1));
  // Twelve ticks 30 degrees apart, the first at three o'clock. They reach from radius 9 to 10.5
  // and so stay on the white dial of radius 11.
  for (int h = 0; h < 12; ++h) {
    const double a = h * M_PI / 6;
    p.drawLine(QPointF(c.x() + 9 * std::cos(a), c.y() + 9 * std::sin(a)),
               QPointF(c.x() + 10.5 * std::cos(a), c.y() + 10.5 * std::sin(a)));
  }
  p.setPen(QPen(QColor(40, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(0, -7));
  p.drawLine(c, c + QPointF(5, 2));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 40, 30));
  p.drawEllipse(c, 1.5, 1.5);
  // The window is left blank here; its inside runs from x 44 to 77.
  Inset(p, QRectF(44, 4, 33, 30), 5, QColor(16, 24, 16));
  (void)kit;
  return image;
}

QImage DrawWealthBadge(const Kit& kit) {
  QImage image = NewCanvas(89, 29);
  QPainter p(&image);
  Prepare(p);
  // Radius 14 is half the height of 28, which makes the ends full half circles.
  Plate(p, QRectF(0.5, 0.5, 88, 28), 14, QColor(196, 50, 40), QColor(120, 20, 20), kGold);
  // The coin covers x 3.5 to 24.5, the text box follows from 25 to 51 and the inset starts at 51.
  // A larger coin would run into the text.
  Coin(p, QPointF(14, 14.5), 10.5, kit, "财");
  TextStyle style{QColor(255, 232, 150)};
  style.shadow = QColor(60, 0, 0);
  DrawText(p, QRectF(25, 0, 26, 29), "加倍", kit.Font(12, true), style);
  Inset(p, QRectF(51, 5, 34, 19), 9, QColor(90, 10, 10));
  return image;
}

QImage DrawMultiplierBadge(const Kit& kit) {
  QImage image = NewCanvas(100, 40);
  QPainter p(&image);
  Prepare(p);
  Plate(p, QRectF(0.5, 0.5, 99, 39), 10, QColor(120, 70, 200), QColor(60, 30, 120), kGold);
  TextStyle style{QColor(255, 236, 160)};
  style.shadow = QColor(20, 0, 40);
  DrawText(p, QRectF(2, 0, 40, 40), "倍数", kit.Font(15, true), style);
  Inset(p, QRectF(42, 5, 53, 30), 7, QColor(40, 16, 80));
  return image;
}

QImage DrawWildcardFrame() {
  QImage image = NewCanvas(86, 118);
  QPainter p(&image);
  Prepare(p);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 200, 40), 3.2));
  p.drawPath(RoundedRect(QRectF(1.6, 1.6, 82.8, 114.8), 7));
  p.setPen(QPen(QColor(255, 246, 190), 1.2));
  p.drawPath(RoundedRect(QRectF(3.8, 3.8, 78.4, 110.4), 5));
  // A star tab at the top right marks the card as standing for another rank.
  const QPainterPath star = StarPath(QPointF(73, 13), 5, 9, 4);
  p.setPen(QPen(QColor(170, 110, 0), 1));
  p.setBrush(QColor(255, 210, 50));
  p.drawPath(star);
  return image;
}

QImage DrawShufflePlate(const Kit& kit) {
  QImage image = NewCanvas(180, 36);
  QPainter p(&image);
  Prepare(p);
  Plate(p, QRectF(0.5, 0.5, 179, 35), 9, QColor(60, 40, 22), QColor(30, 18, 8), kGold);
  // Two curved arrows on the right: seats being swapped.
  p.setPen(QPen(QColor(255, 214, 110), 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
  // cover 30 to 180 and 210 to 360 degrees, and the arrowheads sit at their starting ends, the
  // right one pointing up and the left one down.
  p.drawArc(QRectF(148, 8, 20, 20), 30 * 16, 150 * 16);
  p.drawArc(QRectF(148, 8, 20, 20), 210 * 16, 150 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 214, 110));
  p.drawPolygon(QPolygonF({QPointF(166, 7), QPointF(170, 14), QPointF(162, 14)}));
  p.drawPolygon(QPolygonF({QPointF(150, 29), QPointF(146, 22), QPointF(154, 22)}));
  (void)kit;
  return image;
}

QImage DrawAdFrame(const Kit& kit) {
  QImage image = NewCanvas(82, 80);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(0.5, 0.5, 81, 79);
  p.fillPath(RoundedRect(body, 6), VerticalGradient(body, QColor(150, 200, 240), QColor(230, 244, 255)));
  p.setPen(QPen(kGold, 2));
  p.setBrush(Qt::NoBrush);
  // The line moves in to 1 so that a pen 2 wide ends exactly at the canvas edge; on the body's own
  // outline, at 0.5, it would be cut.
  p.drawPath(RoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 6));
  // A small bird in flight.
  p.setPen(QPen(QColor(40, 60, 110), 2.2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath wings;
  wings.moveTo(22, 32);
  wings.quadTo(32, 22, 41, 33);
  wings.quadTo(50, 22, 60, 32);
  p.drawPath(wings);
  p.setPen(QPen(QColor(40, 60, 110, 140), 1.6, Qt::SolidLine, Qt::RoundCap));
  QPainterPath small;
  small.moveTo(54, 18);
  small.quadTo(58, 14, 62, 19);
  small.quadTo(66, 14, 70, 18);
  p.drawPath(small);
  DrawText(p, QRectF(0, 50, 82, 22), "逐星牌", kit.Font(13, true), TextStyle{QColor(40, 60, 110)});
  return image;
}

// Positions 1 and 2 have their own shapes and any other value gets the one for the right. The left
// and right shapes mirror each other about x 40.5: the body spans 12 to 78 or 3 to 69 and the tip
// is at 1 or 80. A change to one has to be mirrored in the other.
QImage DrawPassBubble(const Kit& kit, int position) {
  QImage image = NewCanvas(81, 81);
  QPainter p(&image);
  Prepare(p);
  // The body leaves room on the seat's side for the tail.
  QRectF body(4, 10, 73, 52);
  QPolygonF tail;
  if (position == 1) {  // seat on the left
    body = QRectF(12, 14, 66, 50);
    tail = QPolygonF({QPointF(18, 32), QPointF(1, 24), QPointF(20, 46)});
  } else if (position == 2) {  // seat above
    body = QRectF(5, 20, 71, 50);
    tail = QPolygonF({QPointF(30, 24), QPointF(24, 3), QPointF(46, 24)});
  } else {  // seat on the right
    body = QRectF(3, 14, 66, 50);
    tail = QPolygonF({QPointF(63, 32), QPointF(80, 24), QPointF(61, 46)});
  }
  QPainterPath bubble;
  bubble.addRoundedRect(body, 22, 22);
  QPainterPath tail_path;
  tail_path.addPolygon(tail);
  tail_path.closeSubpath();
  // The base of each tail lies inside the body, so the union is one shape and the outline runs
  // round both. Drawn apart, the border would cut across the root of the tail.
  bubble = bubble.united(tail_path);
  p.setPen(QPen(QColor(80, 60, 30), 2));
  p.setBrush(VerticalGradient(body, QColor(255, 255, 250), QColor(250, 236, 196)));
  p.drawPath(bubble);
  // Centred on the body and not on the canvas, so the text moves with the shape: (45, 39) for the
  // left seat, (40.5, 45) for the top one.
  DrawOutlinedText(p, body.center(), "不出", kit.Font(24, true), QColor(200, 40, 30), QColor(255, 255, 255), 1.5);
  return image;
}

QImage DrawCursor() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  Prepare(p);
  // A pointing hand whose index fingertip is the hot spot (12, 4).
  QPainterPath hand;
  // The fingertip's curve peaks near y 3.1 between x 10 and 14, so the hot spot lies just inside
  // it. If the outline moves, the hot spot has to move with it.
  hand.moveTo(10, 5);
  hand.cubicTo(10, 2.5, 14, 2.5, 14, 5);
  hand.lineTo(14, 13);
  hand.cubicTo(14, 11, 18, 11, 18, 13.5);
  hand.cubicTo(18, 11.5, 22, 11.5, 22, 14.5);
  hand.cubicTo(22, 12.5, 26, 12.5, 26, 15.5);
  hand.lineTo(26, 22);
  hand.cubicTo(26, 26, 23, 29, 19, 29);
  hand.lineTo(15, 29);
  hand.cubicTo(12, 29, 10, 27, 8, 24);
  hand.lineTo(4, 18);
  hand.cubicTo(3, 16, 6, 14, 8, 16.5);
  hand.lineTo(10, 19);
  hand.closeSubpath();
  p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawLine(QPointF(18, 14), QPointF(18, 19));
  p.drawLine(QPointF(22, 15), QPointF(22, 20));
  return image;
}

QImage DrawIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(0.5, 0.5, 31, 31);
  DrawRoundedPanel(p, body, 6, VerticalGradient(body, QColor(50, 140, 80), QColor(16, 70, 36)), QPen(kGold, 1.2));
  // Two cards and a star.
  p.save();
  p.translate(14, 18);
  p.rotate(-14);
  p.setPen(QPen(QColor(80, 80, 80), 0.8));
  p.setBrush(QColor(36, 84, 168));
  p.drawRoundedRect(QRectF(-7, -10, 13, 18), 2, 2);
  p.restore();
  p.save();
  p.translate(19, 18);
  p.rotate(10);
  p.setPen(QPen(QColor(80, 80, 80), 0.8));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(-7, -10, 13, 18), 2, 2);
  p.restore();
  const QPainterPath star = StarPath(QPointF(20, 17), 5, 6, 2.6);
  p.setPen(QPen(QColor(160, 100, 0), 0.8));
  p.setBrush(QColor(255, 200, 40));
  p.drawPath(star);
  return image;
}

QImage DrawNeutral(int id) {
  const std::array<QColor, 6> tints = {QColor(70, 130, 180), QColor(90, 150, 90),   QColor(170, 120, 60),
                                       QColor(140, 90, 160), QColor(110, 110, 120), QColor(60, 140, 140)};
  // The remainder keeps any id inside the table: 14 gives 14 % 6 = 2, the brown. The cast makes
  // the value unsigned first, so a negative id cannot give a negative index.
  const QColor tint = tints[static_cast<std::size_t>(id) % tints.size()];
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(1.5, 1.5, 29, 29);
  DrawRoundedPanel(p, body, 6, VerticalGradient(body, Lighter(tint, 0.35), Darker(tint, 0.15)),
                   QPen(Darker(tint, 0.45), 1));
  QPainterPath gem;
  gem.moveTo(16, 8);
  gem.lineTo(23, 16);
  gem.lineTo(16, 24);
  gem.lineTo(9, 16);
  gem.closeSubpath();
  p.setPen(QPen(Darker(tint, 0.5), 1));
  p.setBrush(Lighter(tint, 0.7));
  p.drawPath(gem);
  return image;
}

QImage DrawMessageArt(const Kit& kit, int width, int height, const QString& text, int font_px) {
  QImage image = NewCanvas(width, height);
  QPainter p(&image);
  Prepare(p);
  const QStringList lines = text.split('\n');
  // The lines share the height equally: three lines in 90 get 30 each, with centres at 15, 45 and
  // 75. A blank line keeps its share, and an empty text still splits into one line, so the divisor
  // is not zero. The font size is used as given and is not fitted to the canvas.
  const double line_height = static_cast<double>(height) / lines.size();
  for (int i = 0; i < lines.size(); ++i) {
    const QPointF centre(width / 2.0, line_height * (i + 0.5));
    DrawOutlinedText(p, centre, lines[i], kit.Font(font_px, true), QColor(255, 222, 120), QColor(70, 30, 6), 1.6);
  }
  return image;
}

}  // namespace kavo::art
