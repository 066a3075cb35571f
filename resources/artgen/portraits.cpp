/*
 * Paints a seat portrait as layered vector shapes. A portrait number becomes a Look, which carries
 * the colours and style choices, and the painting functions read that Look instead of the number.
 * They share one painter and go from back to front: back hair, body, head, face, front hair, so a
 * later layer hides the edges of an earlier one. Coordinates are fixed to the 85 by 90 picture,
 * with the head's centre and radii as common constants. Pen and brush carry over from one step to
 * the next, so a step sets what it needs before it draws.
 */
#include "resources/artgen/portraits.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace kavo::art {
namespace {

// hair_style runs from 0 to 9 and means different styles for men and women, so it must be read
// together with male.
struct Look {
  bool male = true;
  int hair_style = 0;
  QColor hair;
  QColor skin;
  QColor shirt;
  QColor background;
  bool glasses = false;
  bool beard = false;
  bool moustache = false;
  QColor accent;  // hat, bow or headband colour
};

const std::array<QColor, 4> kSkins = {QColor(250, 218, 190), QColor(238, 196, 160), QColor(214, 166, 124),
                                      QColor(176, 124, 88)};
const std::array<QColor, 6> kHairs = {QColor(30, 26, 24),  QColor(74, 46, 28),    QColor(124, 78, 40),
                                      QColor(166, 72, 36), QColor(222, 186, 110), QColor(150, 150, 156)};

// Each portrait's colours, the men 0..9 then the women 10..19: indices into kHairs and kSkins, the
// shirt and the background.
struct PortraitColours {
  int hair, skin;
  QColor shirt, background;
};
// The row is the portrait number: row 16, starting {0, 3}, has the first hair colour and the last
// skin colour. Hair must stay within 0..5 and skin within 0..3, because LookOf uses them directly
// as indices.
const std::array<PortraitColours, 20> kPortraitColours = {{
    {0, 1, QColor(40, 90, 170), QColor(150, 190, 230)},
    {1, 0, QColor(200, 60, 50), QColor(240, 200, 150)},
    {0, 2, QColor(60, 140, 80), QColor(180, 220, 170)},
    {5, 1, QColor(70, 70, 80), QColor(210, 200, 230)},
    {2, 0, QColor(230, 160, 40), QColor(160, 200, 210)},
    {0, 3, QColor(120, 60, 150), QColor(240, 220, 160)},
    {1, 1, QColor(30, 130, 140), QColor(230, 170, 160)},
    {3, 2, QColor(150, 90, 50), QColor(190, 210, 180)},
    {0, 0, QColor(40, 40, 60), QColor(170, 180, 220)},
    {4, 1, QColor(220, 220, 225), QColor(220, 190, 220)},
    {0, 0, QColor(230, 90, 140), QColor(250, 210, 225)},
    {1, 1, QColor(120, 80, 200), QColor(210, 200, 245)},
    {4, 0, QColor(250, 180, 60), QColor(255, 235, 180)},
    {2, 2, QColor(60, 160, 150), QColor(190, 230, 225)},
    {3, 1, QColor(220, 60, 70), QColor(245, 200, 190)},
    {1, 0, QColor(240, 240, 245), QColor(200, 220, 245)},
    {0, 3, QColor(90, 150, 220), QColor(230, 245, 200)},
    {4, 1, QColor(170, 90, 160), QColor(240, 210, 240)},
    {2, 0, QColor(100, 170, 90), QColor(255, 225, 200)},
    {3, 2, QColor(250, 140, 100), QColor(215, 235, 250)},
}};

// Splits the number into a set and a style: 13 gives male = false and i = 3, so colour row 13 and
// the glasses of the women's branch. The number must not be negative; from 20 up the women's looks
// repeat, 23 giving the same as 13.
Look LookOf(int number) {
  const bool male = number < 10;
  const int i = number % 10;
  const PortraitColours& colours = kPortraitColours[(male ? 0 : 10) + i];
  Look look;
  look.male = male;
  look.hair_style = i;
  look.hair = kHairs[colours.hair];
  look.skin = kSkins[colours.skin];
  look.shirt = colours.shirt;
  look.background = colours.background;
  if (male) {
    look.glasses = i == 1 || i == 6;
    look.beard = i == 7;
    look.moustache = i == 4;
    // The accent is set for every look, but DrawFrontHair uses it only for the men's cap (5) and
    // headband (9) and the women's hair ties (4) and bow (9).
    look.accent = i == 5 ? QColor(200, 40, 40) : QColor(40, 120, 200);
  } else {
    look.glasses = i == 3 || i == 6;
    look.accent = i == 9 ? QColor(230, 60, 90) : QColor(250, 120, 170);
  }
  return look;
}

// Half of kPortraitWidth, so equal offsets to both sides give symmetric shapes. With the values
// below, the head covers x 24.5 to 60.5 and y 22 to 64; shoulders and back hair also use plain
// numbers that fit this position, so moving the head means adjusting those too.
constexpr double kCx = 42.5;
constexpr double kHeadY = 43;
constexpr double kHeadRx = 18;
constexpr double kHeadRy = 21;

// The outline colour is derived from the fill, which gives the shapes a matching darker edge. Pen
// and brush stay set afterwards, so a caller that draws directly next has to choose its own.
void FillPath(QPainter& p, const QPainterPath& path, QColor fill) {
  p.setPen(QPen(Darker(fill, 0.35), 1));
  p.setBrush(fill);
  p.drawPath(path);
}

QPainterPath Ellipse(QPointF c, double rx, double ry) {
  QPainterPath path;
  path.addEllipse(c, rx, ry);
  return path;
}

// Hair that falls behind the head and shoulders (long styles of the women's set).
void DrawBackHair(QPainter& p, const Look& look) {
  if (look.male) return;
  QPainterPath hair;
  switch (look.hair_style) {
    case 0:  // long straight
    case 7:  // long with side fringe
      hair.addRoundedRect(QRectF(kCx - 23, 22, 46, 56), 16, 16);
      break;
    case 5:  // wavy long
      hair.moveTo(kCx - 24, 30);
      // Control points alternate between 6 outside the edge and on it, so bulges take turns with
      // straight pieces. The curves end at y 44, 53, 62, 71 and 80; the right side climbs back to
      // 36, and closing the path crosses behind the head.
      for (int k = 0; k < 5; ++k) hair.quadTo(kCx - 30 + (k % 2) * 6, 40 + k * 9, kCx - 24, 44 + k * 9);
      hair.lineTo(kCx + 24, 80);
      for (int k = 4; k >= 0; --k) hair.quadTo(kCx + 30 - (k % 2) * 6, 40 + k * 9, kCx + 24, 36 + k * 9);
      hair.closeSubpath();
      break;
    case 2:  // ponytail
      hair.addEllipse(QPointF(kCx + 22, 40), 8, 18);
      break;
    case 4:  // twin tails
      hair.addEllipse(QPointF(kCx - 25, 52), 7, 17);
      hair.addEllipse(QPointF(kCx + 25, 52), 7, 17);
      break;
    case 8:  // braids
      for (int k = 0; k < 4; ++k) {
        hair.addEllipse(QPointF(kCx - 21, 50 + k * 8), 5, 5);
        hair.addEllipse(QPointF(kCx + 21, 50 + k * 8), 5, 5);
      }
      break;
    default:
      return;
  }
  FillPath(p, hair, look.hair);
}

void DrawBody(QPainter& p, const Look& look) {
  QPainterPath shoulders;
  shoulders.moveTo(6, 90);
  shoulders.cubicTo(8, 72, 22, 66, kCx, 66);
  shoulders.cubicTo(63, 66, 77, 72, 79, 90);
  shoulders.closeSubpath();
  // The neck spans y 54 to 70: the shirt painted next covers its lower end from 66, and the head
  // later covers its upper end.
  FillPath(p, QPainterPath(Ellipse(QPointF(kCx, 62), 7, 8)), look.skin);  // neck
  FillPath(p, shoulders, look.shirt);
  // Collar
  p.setPen(QPen(Darker(look.shirt, 0.3), 1));
  p.setBrush(look.male ? Lighter(look.shirt, 0.5) : look.skin);
  QPainterPath collar;
  collar.moveTo(kCx - 9, 66);
  collar.lineTo(kCx, 76);
  collar.lineTo(kCx + 9, 66);
  collar.closeSubpath();
  p.drawPath(collar);
}

void DrawHead(QPainter& p, const Look& look) {
  // Ears go first: their centres lie on the head's side edges, so the head ellipse covers the
  // inner halves.
  FillPath(p, Ellipse(QPointF(kCx - kHeadRx, kHeadY + 2), 4, 6), look.skin);
  FillPath(p, Ellipse(QPointF(kCx + kHeadRx, kHeadY + 2), 4, 6), look.skin);
  FillPath(p, Ellipse(QPointF(kCx, kHeadY), kHeadRx, kHeadRy), look.skin);
}

void DrawFace(QPainter& p, const Look& look) {
  const double eye_y = kHeadY + 1;
  // Brows
  p.setPen(QPen(Darker(look.hair, 0.2), look.male ? 2 : 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(kCx - 11, eye_y - 6), QPointF(kCx - 4, eye_y - 7));
  p.drawLine(QPointF(kCx + 4, eye_y - 7), QPointF(kCx + 11, eye_y - 6));
  // Eyes
  for (int side : {-1, 1}) {
    const QPointF c(kCx + side * 7.5, eye_y);
    // The pen is reset for each eye because the lashes of the first one leave a dark pen behind.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 3.6, 2.8);
    p.setBrush(QColor(50, 36, 30));
    p.drawEllipse(c, 2, 2.2);
    p.setBrush(Qt::white);
    // The highlight's offset is not mirrored by side, so the light falls on both eyes from the
    // same direction.
    p.drawEllipse(c + QPointF(0.7, -0.8), 0.6, 0.6);
    if (!look.male) {
      p.setPen(QPen(QColor(40, 30, 30), 1.1, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(c + QPointF(side * 3.4, -1.8), c + QPointF(side * 5, -3.2));
    }
  }
  // Nose
  p.setPen(QPen(Darker(look.skin, 0.25), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(kCx, eye_y + 3), QPointF(kCx - 1.5, eye_y + 8));
  p.drawLine(QPointF(kCx - 1.5, eye_y + 8), QPointF(kCx + 1, eye_y + 8.5));
  // Cheeks
  if (!look.male) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 130, 130, 110));
    p.drawEllipse(QPointF(kCx - 11, eye_y + 8), 3.5, 2.2);
    p.drawEllipse(QPointF(kCx + 11, eye_y + 8), 3.5, 2.2);
  }
  // Mouth
  p.setPen(
      QPen(look.male ? QColor(150, 70, 60) : QColor(200, 50, 70), look.male ? 1.5 : 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. Starting
  // at 200 and spanning 140 degrees, the arc ends at 340 and passes 270, the bottom of the
  // ellipse, which makes a smile.
  p.drawArc(QRectF(kCx - 6, eye_y + 7, 12, 7), 200 * 16, 140 * 16);

  if (look.moustache) {
    p.setPen(Qt::NoPen);
    p.setBrush(look.hair);
    QPainterPath m;
    m.moveTo(kCx, eye_y + 10);
    m.cubicTo(kCx - 4, eye_y + 8, kCx - 9, eye_y + 9, kCx - 9, eye_y + 12);
    m.cubicTo(kCx - 5, eye_y + 11, kCx - 2, eye_y + 12, kCx, eye_y + 11.5);
    m.cubicTo(kCx + 2, eye_y + 12, kCx + 5, eye_y + 11, kCx + 9, eye_y + 12);
    m.cubicTo(kCx + 9, eye_y + 9, kCx + 4, eye_y + 8, kCx, eye_y + 10);
    p.drawPath(m);
  }
  if (look.beard) {
    QPainterPath b;
    b.moveTo(kCx - kHeadRx + 1, kHeadY + 4);
    // A cubic whose two control points share a height goes three quarters of the way to it: from y
    // 47 towards 69 the beard reaches 63.5, just inside the chin at 64.
    b.cubicTo(kCx - kHeadRx + 2, kHeadY + 26, kCx + kHeadRx - 2, kHeadY + 26, kCx + kHeadRx - 1, kHeadY + 4);
    b.cubicTo(kCx + 12, kHeadY + 12, kCx + 6, kHeadY + 10, kCx, kHeadY + 14);
    b.cubicTo(kCx - 6, kHeadY + 10, kCx - 12, kHeadY + 12, kCx - kHeadRx + 1, kHeadY + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(look.hair);
    p.drawPath(b);
  }
  if (look.glasses) {
    p.setPen(QPen(QColor(30, 30, 40), 1.6));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(kCx - 14, eye_y - 4.5, 11, 9), 3, 3);
    p.drawRoundedRect(QRectF(kCx + 3, eye_y - 4.5, 11, 9), 3, 3);
    p.drawLine(QPointF(kCx - 3, eye_y - 1), QPointF(kCx + 3, eye_y - 1));
  }
}

// Hair that covers the top of the head, by style.
void DrawFrontHair(QPainter& p, const Look& look) {
  QPainterPath hair;
  // The head's top edge, y 22. Hair that covers the skull puts its control points above it, since
  // the curve does not reach them: in the short crop, ends at y 41 and controls at 16 give a peak
  // of 22.25.
  const double top = kHeadY - kHeadRy;
  if (look.male) {
    switch (look.hair_style) {
      case 0:  // short crop
        hair.moveTo(kCx - kHeadRx - 1, kHeadY - 2);
        hair.cubicTo(kCx - kHeadRx - 2, top - 6, kCx + kHeadRx + 2, top - 6, kCx + kHeadRx + 1, kHeadY - 2);
        hair.cubicTo(kCx + 10, top + 8, kCx - 10, top + 8, kCx - kHeadRx - 1, kHeadY - 2);
        break;
      case 1:  // side part
        hair.moveTo(kCx - kHeadRx - 1, kHeadY);
        hair.cubicTo(kCx - kHeadRx - 3, top - 8, kCx + kHeadRx + 3, top - 6, kCx + kHeadRx + 1, kHeadY - 2);
        hair.cubicTo(kCx + 6, top + 4, kCx - 8, top + 12, kCx - kHeadRx - 1, kHeadY);
        break;
      case 2: {  // spiky
        hair.moveTo(kCx - kHeadRx - 1, kHeadY - 2);
        for (int k = 0; k <= 6; ++k) {
          // Spikes stand 6 apart, from x 24.5 to 60.5; even ones reach y 13 and odd ones 17, with
          // the notches at 26.
          const double x = kCx - kHeadRx + k * (2 * kHeadRx / 6);
          hair.lineTo(x - 3, top + 4);
          hair.lineTo(x, top - 9 + (k % 2) * 4);
        }
        hair.lineTo(kCx + kHeadRx + 1, kHeadY - 2);
        hair.cubicTo(kCx + 10, top + 8, kCx - 10, top + 8, kCx - kHeadRx - 1, kHeadY - 2);
        break;
      }
      case 3:  // receding with side hair
        hair.addEllipse(QPointF(kCx - kHeadRx + 1, kHeadY - 6), 4, 8);
        hair.addEllipse(QPointF(kCx + kHeadRx - 1, kHeadY - 6), 4, 8);
        break;
      case 4:  // curly
        for (int k = 0; k < 7; ++k) hair.addEllipse(QPointF(kCx - 16 + k * 5.3, top + 2 + (k % 2) * 2), 5.5, 5.5);
        hair.addEllipse(QPointF(kCx - kHeadRx + 1, kHeadY - 7), 4.5, 6);
        hair.addEllipse(QPointF(kCx + kHeadRx - 1, kHeadY - 7), 4.5, 6);
        break;
      case 5: {  // cap
        QPainterPath cap;
        cap.moveTo(kCx - kHeadRx - 1, kHeadY - 5);
        cap.cubicTo(kCx - kHeadRx, top - 10, kCx + kHeadRx, top - 10, kCx + kHeadRx + 1, kHeadY - 5);
        cap.closeSubpath();
        FillPath(p, cap, look.accent);
        QPainterPath brim;
        brim.addRoundedRect(QRectF(kCx - kHeadRx - 2, kHeadY - 8, 2 * kHeadRx + 14, 5), 2.5, 2.5);
        FillPath(p, brim, Darker(look.accent, 0.2));
        FillPath(p, Ellipse(QPointF(kCx, top - 5), 2.5, 2), Lighter(look.accent, 0.3));
        // The cap is already painted and hair is still empty, so the common FillPath at the end is
        // skipped.
        return;
      }
      case 6:  // fringe
        hair.moveTo(kCx - kHeadRx - 2, kHeadY + 2);
        hair.cubicTo(kCx - kHeadRx - 4, top - 8, kCx + kHeadRx + 4, top - 8, kCx + kHeadRx + 2, kHeadY + 2);
        hair.lineTo(kCx + kHeadRx - 3, kHeadY - 8);
        for (int k = 0; k < 5; ++k) {
          // x moves left in five steps of 6, from kCx + 15 to kCx - 15. The strand tips rest at y
          // 35, and the notches between them alternate between 30 and 33.
          const double x = kCx + kHeadRx - 3 - (k + 1) * (2 * kHeadRx - 6) / 5;
          hair.lineTo(x + 3, kHeadY - 13 + (k % 2) * 3);
          hair.lineTo(x, kHeadY - 8);
        }
        hair.closeSubpath();
        break;
      case 7:  // buzz
        hair.moveTo(kCx - kHeadRx, kHeadY - 4);
        hair.cubicTo(kCx - kHeadRx, top - 3, kCx + kHeadRx, top - 3, kCx + kHeadRx, kHeadY - 4);
        hair.cubicTo(kCx + 10, top + 5, kCx - 10, top + 5, kCx - kHeadRx, kHeadY - 4);
        break;
      case 8:  // tall quiff
        hair.moveTo(kCx - kHeadRx - 1, kHeadY - 2);
        hair.cubicTo(kCx - kHeadRx - 2, top - 2, kCx - 8, top - 10, kCx + 6, top - 8);
        hair.cubicTo(kCx + kHeadRx + 2, top - 6, kCx + kHeadRx + 2, top + 4, kCx + kHeadRx + 1, kHeadY - 2);
        hair.cubicTo(kCx + 10, top + 4, kCx - 2, top + 15, kCx - kHeadRx - 1, kHeadY + 1);
        break;
      case 9: {  // short with headband
        hair.moveTo(kCx - kHeadRx - 1, kHeadY - 2);
        hair.cubicTo(kCx - kHeadRx - 2, top - 7, kCx + kHeadRx + 2, top - 7, kCx + kHeadRx + 1, kHeadY - 2);
        hair.cubicTo(kCx + 10, top + 8, kCx - 10, top + 8, kCx - kHeadRx - 1, kHeadY - 2);
        // The hair has to be painted here, ahead of the band that lies on it; going on to the
        // common FillPath instead of returning would cover the band again.
        FillPath(p, hair, look.hair);
        QPainterPath band;
        band.addRoundedRect(QRectF(kCx - kHeadRx - 1, top + 6, 2 * kHeadRx + 2, 5), 2, 2);
        FillPath(p, band, look.accent);
        return;
      }
      default:
        break;
    }
  } else {
    switch (look.hair_style) {
      case 1:  // bob
      case 5:
        hair.moveTo(kCx - kHeadRx - 5, kHeadY + 14);
        hair.cubicTo(kCx - kHeadRx - 8, top - 10, kCx + kHeadRx + 8, top - 10, kCx + kHeadRx + 5, kHeadY + 14);
        hair.lineTo(kCx + kHeadRx - 2, kHeadY + 10);
        hair.cubicTo(kCx + kHeadRx - 2, kHeadY - 10, kCx + 6, top + 10, kCx - 4, top + 8);
        hair.cubicTo(kCx - 10, top + 14, kCx - kHeadRx + 1, kHeadY - 6, kCx - kHeadRx + 1, kHeadY + 10);
        hair.closeSubpath();
        break;
      case 3:  // bun
        // The bun joins the path first, and the fallthrough then adds the parted front that it
        // shares with the styles below.
        hair.addEllipse(QPointF(kCx, top - 5), 9, 7);
        [[fallthrough]];
      case 2:
      case 8:
      case 0:
      case 7:
      case 4: {  // parted front with a fringe swept to one side
        // sweep moves the point where the two halves of the fringe meet: 8 right of centre for
        // style 7, the centre itself for the twin tails, 3 left of it for the others.
        const double sweep = look.hair_style == 7 ? 8 : (look.hair_style == 4 ? 0 : -3);
        hair.moveTo(kCx - kHeadRx - 2, kHeadY + 6);
        hair.cubicTo(kCx - kHeadRx - 5, top - 8, kCx + kHeadRx + 5, top - 8, kCx + kHeadRx + 2, kHeadY + 6);
        hair.cubicTo(kCx + kHeadRx - 1, kHeadY - 8, kCx + 8 + sweep, top + 12, kCx + sweep, top + 6);
        hair.cubicTo(kCx - 8 + sweep, top + 14, kCx - kHeadRx + 1, kHeadY - 8, kCx - kHeadRx - 2, kHeadY + 6);
        hair.closeSubpath();
        break;
      }
      case 6:  // pixie
        hair.moveTo(kCx - kHeadRx - 1, kHeadY);
        hair.cubicTo(kCx - kHeadRx - 4, top - 6, kCx + kHeadRx + 4, top - 8, kCx + kHeadRx + 1, kHeadY - 2);
        hair.cubicTo(kCx + 4, top + 6, kCx - 6, top + 14, kCx - kHeadRx - 1, kHeadY);
        break;
      case 9:  // long with a bow
        hair.moveTo(kCx - kHeadRx - 2, kHeadY + 6);
        hair.cubicTo(kCx - kHeadRx - 5, top - 8, kCx + kHeadRx + 5, top - 8, kCx + kHeadRx + 2, kHeadY + 6);
        hair.cubicTo(kCx + kHeadRx - 1, kHeadY - 8, kCx + 8, top + 12, kCx, top + 7);
        hair.cubicTo(kCx - 8, top + 12, kCx - kHeadRx + 1, kHeadY - 8, kCx - kHeadRx - 2, kHeadY + 6);
        hair.closeSubpath();
        break;
      default:
        break;
    }
  }
  FillPath(p, hair, look.hair);
  if (!look.male && (look.hair_style == 9 || look.hair_style == 4)) {
    // A bow (or two hair ties for the twin tails).
    const std::array<double, 2> xs = {look.hair_style == 9 ? kCx + 12 : kCx - 22, kCx + 22};
    // With one bow the second x is not read. The two hair ties sit at y 38, near the top of the
    // twin tails, which begin at 35.
    const int bows = look.hair_style == 9 ? 1 : 2;
    for (int k = 0; k < bows; ++k) {
      const QPointF c(xs[static_cast<std::size_t>(k)], top + (look.hair_style == 9 ? 4 : 16));
      QPainterPath bow;
      bow.moveTo(c);
      bow.lineTo(c + QPointF(-7, -5));
      bow.lineTo(c + QPointF(-7, 5));
      bow.closeSubpath();
      bow.moveTo(c);
      bow.lineTo(c + QPointF(7, -5));
      bow.lineTo(c + QPointF(7, 5));
      bow.closeSubpath();
      FillPath(p, bow, look.accent);
      FillPath(p, Ellipse(c, 2.2, 2.2), Darker(look.accent, 0.2));
    }
  }
}

}  // namespace

QImage DrawPortrait(int number) {
  const Look look = LookOf(number);
  QImage image = NewCanvas(kPortraitWidth, kPortraitHeight);
  QPainter p(&image);
  Prepare(p);
  const QRectF frame(0, 0, kPortraitWidth, kPortraitHeight);
  // The glow ends at radius 60, while the lower corners are about 69 from its centre; Qt's default
  // spread continues the last colour there.
  QRadialGradient glow(QPointF(kCx, 36), 60);
  glow.setColorAt(0, Lighter(look.background, 0.5));
  glow.setColorAt(1, Darker(look.background, 0.12));
  p.fillRect(frame, glow);
  p.setClipRect(frame);
  DrawBackHair(p, look);
  DrawBody(p, look);
  DrawHead(p, look);
  DrawFace(p, look);
  DrawFrontHair(p, look);
  p.setClipping(false);
  p.setPen(QPen(Darker(look.background, 0.45), 1));
  p.setBrush(Qt::NoBrush);
  // Drawn last so hair and shoulders cannot cover it. The half-pixel inset centres the 1-wide line
  // on the outermost pixels instead of cutting half of it off.
  p.drawRect(QRectF(0.5, 0.5, kPortraitWidth - 1, kPortraitHeight - 1));
  return image;
}

}  // namespace kavo::art
