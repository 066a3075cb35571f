#include "resources/artgen/table.h"

#include <QPainter>

namespace kavo::art {
namespace {

const QColor kWoodLight(112, 70, 38);
const QColor kWoodDark(52, 30, 14);
const QColor kGoldLine(206, 168, 84);

struct FeltColours {
  QColor centre, edge, line, mark;
};

FeltColours ColoursOf(Felt felt) {
  if (felt == Felt::Blue)
    return {QColor(52, 108, 170), QColor(18, 46, 94), QColor(140, 186, 230, 120), QColor(200, 226, 255, 34)};
  return {QColor(48, 132, 74), QColor(16, 66, 36), QColor(150, 210, 150, 110), QColor(210, 250, 210, 32)};
}

void FillWood(QPainter& p, const QRectF& r, bool top_light) {
  p.fillRect(r, VerticalGradient(r, top_light ? kWoodLight : kWoodDark, top_light ? kWoodDark : kWoodLight));
  // A faint grain: long thin lines of slightly different shade.
  Noise noise(7);
  p.save();
  p.setClipRect(r);
  for (double y = r.top() + 3; y < r.bottom(); y += 5 + noise.Unit() * 4) {
    p.setPen(QPen(QColor(0, 0, 0, 22 + static_cast<int>(noise.Unit() * 14)), 1));
    QPainterPath grain;
    grain.moveTo(r.left(), y);
    const double wave = 1 + noise.Unit() * 2;
    for (double x = r.left(); x <= r.right(); x += 64) grain.quadTo(x + 32, y + wave, x + 64, y);
    p.drawPath(grain);
  }
  p.restore();
}

// A recessed plate: darker inside, a dark upper edge and a light lower edge.
void Recess(QPainter& p, const QRectF& r, double radius, QColor inside) {
  DrawRoundedPanel(p, r, radius, VerticalGradient(r, Darker(inside, 0.25), inside), QPen(QColor(0, 0, 0, 150), 1));
  p.setPen(QPen(QColor(255, 226, 160, 90), 1));
  p.drawLine(QPointF(r.left() + radius, r.bottom() + 1), QPointF(r.right() - radius, r.bottom() + 1));
}

// The wood of a bar across the whole table, with a gold line and a shadow under it along the edge
// that meets the felt (the lower edge of the top bar, the upper edge of the bottom bar).
void BarWood(QPainter& p, double height, bool top_bar) {
  FillWood(p, QRectF(0, 0, 1024, height), top_bar);
  const double gold = top_bar ? height - 1 : 1;
  const double shadow = top_bar ? height - 3 : 3;
  p.setPen(QPen(kGoldLine, 2));
  p.drawLine(QPointF(0, gold), QPointF(1024, gold));
  p.setPen(QPen(QColor(0, 0, 0, 120), 1));
  p.drawLine(QPointF(0, shadow), QPointF(1024, shadow));
}

// A dark-washed plate with a faint gold edge, on which a seat's pieces (or the toolbar) stand.
void SeatPlate(QPainter& p, const QRectF& r, int wash_alpha) {
  DrawRoundedPanel(p, r, 8, QColor(0, 0, 0, wash_alpha), QPen(QColor(206, 168, 84, 150), 1));
}

// The recess of a seat's three label rows, with faint rules between them at the given heights.
void LabelRows(QPainter& p, const QRectF& rows, double first_rule, double second_rule) {
  Recess(p, rows, 4, QColor(40, 26, 14));
  p.setPen(QPen(QColor(206, 168, 84, 60), 1));
  p.drawLine(QPointF(rows.left() + 4, first_rule), QPointF(rows.right() - 4, first_rule));
  p.drawLine(QPointF(rows.left() + 4, second_rule), QPointF(rows.right() - 4, second_rule));
}

}  // namespace

QImage DrawTable(const Kit& kit, int width, int height, Felt felt) {
  const FeltColours colours = ColoursOf(felt);
  QImage image = NewCanvas(width, height, colours.edge);
  QPainter p(&image);
  Prepare(p);
  // Drawn in the 1024 × 768 design space; the small table is the same picture at 0.78125.
  p.scale(width / 1024.0, height / 768.0);

  QRadialGradient felt_light(QPointF(512, 380), 620);
  felt_light.setColorAt(0, colours.centre);
  felt_light.setColorAt(0.6, Mix(colours.centre, colours.edge, 0.45));
  felt_light.setColorAt(1, colours.edge);
  p.fillRect(QRectF(0, 0, 1024, 768), felt_light);

  // The rail of the table: a long rounded field between the bars.
  const QRectF rail(40, 104, 944, 536);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 0, 0, 60), 6));
  p.drawPath(RoundedRect(rail.adjusted(3, 3, 3, 3), 200));
  p.setPen(QPen(colours.line, 2));
  p.drawPath(RoundedRect(rail, 200));
  p.setPen(QPen(colours.mark, 1));
  p.drawPath(RoundedRect(rail.adjusted(10, 10, -10, -10), 190));

  // Seat areas, softly lit: the left, top and right seats' fans and the own hand.
  struct Pad {
    QPointF centre;
    double rx, ry;
  };
  const Pad pads[] = {{{110, 376}, 104, 82}, {{490, 228}, 104, 78}, {{914, 376}, 104, 82}, {{566, 598}, 236, 62}};
  for (const Pad& pad : pads) {
    QColor inner = colours.mark;
    inner.setAlpha(inner.alpha() + 8);
    QColor outer = colours.mark;
    outer.setAlpha(0);
    p.save();
    p.translate(pad.centre);
    p.scale(pad.rx, pad.ry);
    QRadialGradient unit(QPointF(0, 0), 1.0);
    unit.setColorAt(0, inner);
    unit.setColorAt(0.75, QColor(inner.red(), inner.green(), inner.blue(), inner.alpha() / 2));
    unit.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(unit);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colours.mark, 1.2));
    p.drawEllipse(pad.centre, pad.rx - 4, pad.ry - 4);
  }

  // The emblem in the middle: a star in a ring and the game's name, faintly printed on the felt.
  const QPointF centre(512, 372);
  p.setPen(QPen(colours.mark, 2));
  p.drawEllipse(centre, 74, 74);
  p.setPen(QPen(colours.mark, 1));
  p.drawEllipse(centre, 82, 82);
  p.fillPath(StarPath(centre + QPointF(0, -12), 5, 40, 17), colours.mark);
  DrawText(p, QRectF(centre.x() - 80, centre.y() + 32, 160, 30), "逐星牌", kit.Font(24, true), TextStyle{colours.mark});

  // Under the bars the felt meets dark wood.
  FillWood(p, QRectF(0, 0, 1024, 92), true);
  FillWood(p, QRectF(0, 649, 1024, 119), false);
  p.setPen(QPen(kGoldLine, 2));
  p.drawLine(QPointF(0, 92), QPointF(1024, 92));
  p.drawLine(QPointF(0, 649), QPointF(1024, 649));
  return image;
}

QImage DrawTopBar(const Kit& kit) {
  QImage image = NewCanvas(1024, 90);
  QPainter p(&image);
  Prepare(p);
  BarWood(p, 90, true);

  // Plates of the left, top and right seats: portrait at (x, 15), labels from (label_x, 15).
  const int portraits[3] = {7, 350, 693};
  const int labels[3] = {165, 509, 852};
  const char* seats[3] = {"左家", "对家", "右家"};
  for (int k = 0; k < 3; ++k) {
    SeatPlate(p, QRectF(portraits[k] - 4, 8, labels[k] + 166 - portraits[k], 78), 70);
    Recess(p, QRectF(portraits[k] - 1, 14, 72, 64), 3, QColor(30, 20, 12));
    // Seat name under the portrait's gap and the three label rows.
    DrawText(p, QRectF(portraits[k] + 74, 14, 80, 64), seats[k], kit.Font(13, true),
             TextStyle{QColor(206, 168, 84, 190)}, Qt::AlignCenter);
    LabelRows(p, QRectF(labels[k] - 3, 13, 164, 70), 39, 62);
  }
  return image;
}

QImage DrawBottomBar(const Kit& kit) {
  QImage image = NewCanvas(1024, 117);
  QPainter p(&image);
  Prepare(p);
  BarWood(p, 117, false);

  // Own seat: the portrait (10, 668 → 17 here, 85 × 90) and the three labels from x 181.
  SeatPlate(p, QRectF(4, 10, 304, 104), 70);
  Recess(p, QRectF(9, 16, 87, 92), 3, QColor(30, 20, 12));
  DrawText(p, QRectF(98, 40, 80, 50), "本家", kit.Font(14, true), TextStyle{QColor(206, 168, 84, 200)});
  LabelRows(p, QRectF(178, 46, 126, 66), 72, 92);

  // The two ticker lines (312, 696) and the chat line (312, 732) with the send button beside it.
  Recess(p, QRectF(310, 43, 286, 30), 3, QColor(24, 16, 8));
  Recess(p, QRectF(310, 79, 254, 30), 3, QColor(236, 226, 204));
  // The chat-history opener (594, 695): a small scroll.
  const QRectF opener(595, 45, 23, 31);
  DrawRoundedPanel(p, opener, 3, VerticalGradient(opener, QColor(236, 214, 160), QColor(196, 160, 100)),
                   QPen(QColor(110, 70, 30), 1));
  for (int k = 0; k < 4; ++k) p.drawLine(QPointF(599, 52 + k * 6), QPointF(614, 52 + k * 6));

  // The toolbar tray (648..913, 699..762) and the frame of the advertisement (936, 680).
  SeatPlate(p, QRectF(642, 44, 278, 70), 80);
  Recess(p, QRectF(932, 26, 90, 88), 5, QColor(30, 20, 12));
  return image;
}

QImage DrawSkin() {
  QImage image = NewCanvas(46, 220, kWoodDark);
  QPainter p(&image);
  Prepare(p);
  // Title rows 0..19, sides 0..7 and 38..45, bottom rows 212..219.
  p.fillRect(QRectF(0, 0, 46, 20), VerticalGradient(QRectF(0, 0, 46, 20), QColor(140, 92, 48), kWoodDark));
  p.fillRect(QRectF(0, 20, 8, 192), QColor(70, 42, 20));
  p.fillRect(QRectF(38, 20, 8, 192), QColor(70, 42, 20));
  p.fillRect(QRectF(0, 212, 46, 8), VerticalGradient(QRectF(0, 212, 46, 8), QColor(70, 42, 20), kWoodDark));
  p.setPen(QPen(kGoldLine, 1));
  p.drawLine(QPointF(0, 0.5), QPointF(46, 0.5));
  p.drawLine(QPointF(0, 18.5), QPointF(46, 18.5));
  p.drawLine(QPointF(6.5, 20), QPointF(6.5, 213));
  p.drawLine(QPointF(39.5, 20), QPointF(39.5, 213));
  p.drawLine(QPointF(6, 213.5), QPointF(40, 213.5));
  p.setPen(QPen(QColor(0, 0, 0, 160), 1));
  p.drawLine(QPointF(0.5, 0), QPointF(0.5, 220));
  p.drawLine(QPointF(45.5, 0), QPointF(45.5, 220));
  p.drawLine(QPointF(0, 219.5), QPointF(46, 219.5));
  return image;
}

QImage DrawLocationBar(const Kit& kit) {
  QImage image = NewCanvas(394, 39);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(0.5, 0.5, 393, 38);
  DrawRoundedPanel(p, body, 7, VerticalGradient(body, QColor(86, 54, 28), QColor(44, 26, 12)), QPen(kGoldLine, 1.2));
  // Slots for the phrase buttons (8, 5 and 8, 21) and the warehouse button (67, 4); the room name
  // stands from x 128.
  Recess(p, QRectF(6, 3, 61, 33), 3, QColor(30, 18, 8));
  Recess(p, QRectF(124, 6, 264, 27), 4, QColor(26, 16, 8));
  QPainterPath pin;
  pin.addEllipse(QPointF(378, 16), 5, 5);
  pin.moveTo(373.5, 18);
  pin.lineTo(378, 27);
  pin.lineTo(382.5, 18);
  p.fillPath(pin, QColor(206, 168, 84, 140));
  p.fillPath(
      [] {
        QPainterPath dot;
        dot.addEllipse(QPointF(378, 16), 2, 2);
        return dot;
      }(),
      QColor(26, 16, 8));
  (void)kit;
  return image;
}

}  // namespace kavo::art
