/*
 * Paints playing-card pictures with QPainter, each on a fresh canvas that is returned as a QImage.
 * Faces, jokers and backs derive one scale from the width, with 86 pixels as 1, lay down the same
 * paper and then add their own layers, later ones covering earlier ones. A face goes to court, ace
 * or number-pip drawing by its rank and gets its corner marks last. Suit shapes come from one
 * unit-sized outline that is moved, scaled and turned for each pip. The fan reuses the card back,
 * drawn once and stamped at several angles.
 */
#include "resources/artgen/cards.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kavo::art {
namespace {

// These two inks also mark the jokers: red for the big one, black for the small one.
const QColor kRed(200, 24, 36);
const QColor kBlack(24, 24, 32);
const QColor kGold(201, 160, 58);
const QColor kPaperTop(255, 255, 252);
const QColor kPaperBottom(242, 238, 226);

// Ten is the only rank in 3..15 whose text has two characters, which the corner index relies on to
// decide when to squeeze its font.
QString RankText(int rank) {
  switch (rank) {
    case 11:
      return "J";
    case 12:
      return "Q";
    case 13:
      return "K";
    case kAce:
      return "A";
    case kTwo:
      return "2";
    default:
      return QString::number(rank);
  }
}

void DrawPaper(QPainter& p, int w, int h, double s) {
  // The half-pixel inset puts the middle of the one-pixel border on pixel centres and keeps the
  // whole border inside the image: at 86 wide it runs from 0.5 to 85.5. The border width stays
  // fixed while the corner radius follows the scale.
  const QRectF body(0.5, 0.5, w - 1.0, h - 1.0);
  DrawRoundedPanel(p, body, 6 * s, VerticalGradient(body, kPaperTop, kPaperBottom), QPen(QColor(120, 120, 120), 1));
}

// Runs draw for the top-left corner, then again turned half round so that it lands in the
// bottom-right one, as printed cards read from either end.
template <class Draw>
void InBothCorners(QPainter& p, int w, int h, const Draw& draw) {
  // The second turn maps a point (x, y) to (w - x, h - y), so a mark at (8.5, 32) on an 86 × 118
  // card lands at (77.5, 86). Saving and restoring around each turn keeps the rotation, and any
  // pen or brush set by draw, from reaching later painting.
  for (int turn = 0; turn < 2; ++turn) {
    p.save();
    if (turn == 1) {
      p.translate(w, h);
      p.rotate(180);
    }
    draw();
    p.restore();
  }
}

// Rank over a small pip in the top-left corner; the bottom-right corner is the same turned round.
void DrawCornerIndex(QPainter& p, const Kit& kit, int rank, int suit, int w, int h, double s) {
  const QString text = RankText(rank);
  QFont font = kit.Font(static_cast<int>(std::lround(21 * s)), true);
  // Only "10" comes here. It is narrowed to 72 percent and its digits pulled together so that it
  // fits the same 16-unit box as a single character.
  if (text.size() > 1) {
    font.setStretch(72);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1.5 * s);
  }
  InBothCorners(p, w, h, [&] {
    // Centred on x = 8.5 s, so rank and pip stay inside the strip a tightly stacked hand leaves
    // visible (under 12 pixels at the small scale).
    const QRectF rank_box(0.5 * s, 3 * s, 16 * s, 21 * s);
    DrawText(p, rank_box, text, font, TextStyle{SuitColour(suit)}, Qt::AlignHCenter | Qt::AlignVCenter);
    // At 12 units high and centred on 32, the pip spans about 26 to 38, clear of the rank box,
    // which ends at 24.
    DrawPip(p, suit, QPointF(8.5 * s, 32 * s), 12 * s, false);
  });
}

// Pip places of the number cards, as fractions of the pip field; rows past the middle are drawn
// upside down, as on printed cards.
struct PipPlace {
  // Here 0 is the left column or top row and 1 the right column or bottom row.
  double x, y;
};

// Expects the card code's ranks, so the two arrives as 15 and not as 2. A rank without a layout
// gives an empty list, and the card then shows no pips in its middle.
std::vector<PipPlace> PipLayout(int rank) {
  constexpr double L = 0.0, C = 0.5, R = 1.0;
  switch (rank) {
    case kTwo:
      return {{C, 0}, {C, 1}};
    case 3:
      return {{C, 0}, {C, 0.5}, {C, 1}};
    case 4:
      return {{L, 0}, {R, 0}, {L, 1}, {R, 1}};
    case 5:
      return {{L, 0}, {R, 0}, {C, 0.5}, {L, 1}, {R, 1}};
    case 6:
      return {{L, 0}, {R, 0}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}};
    case 7:
      return {{L, 0}, {R, 0}, {C, 0.25}, {L, 0.5}, {R, 0.5}, {L, 1}, {R, 1}};
    case 8:
      return {{L, 0}, {R, 0}, {C, 0.25}, {L, 0.5}, {R, 0.5}, {C, 0.75}, {L, 1}, {R, 1}};
    case 9:
      return {{L, 0}, {R, 0}, {L, 1 / 3.0}, {R, 1 / 3.0}, {C, 0.5}, {L, 2 / 3.0}, {R, 2 / 3.0}, {L, 1}, {R, 1}};
    case 10:
      // The single pips sit halfway between neighbouring rows of pairs: 1/6 lies between 0 and
      // 1/3, and 5/6 between 2/3 and 1.
      return {{L, 0},       {R, 0},       {C, 1 / 6.0}, {L, 1 / 3.0}, {R, 1 / 3.0},
              {L, 2 / 3.0}, {R, 2 / 3.0}, {C, 5 / 6.0}, {L, 1},       {R, 1}};
    default:
      return {};
  }
}

void DrawNumberPips(QPainter& p, int rank, int suit, int w, int h, double s) {
  // The field is set in fractions of the card, not in scale units, because the two card sizes
  // differ in proportion. On 86 × 118 it runs from x 27.95 to 58.05 and y 20.65 to 97.35, so the
  // 0.25 row of a seven falls at about y 39.8.
  const double left = w * 0.325, right = w * 0.675;
  const double top = h * 0.175, bottom = h * 0.825;
  const double pip = 15.5 * s;
  for (const PipPlace& place : PipLayout(rank)) {
    const QPointF centre(left + (right - left) * place.x, top + (bottom - top) * place.y);
    // The comparison is strict so that pips exactly on the middle row stay upright.
    DrawPip(p, suit, centre, pip, place.y > 0.5);
  }
}

void DrawAce(QPainter& p, int suit, int w, int h, double s) {
  const QPointF centre(w / 2.0, h / 2.0);
  // A fine ring behind the ace sets it apart from the number cards at a glance.
  p.setPen(QPen(Lighter(SuitColour(suit), 0.6), 1.2 * s));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 27 * s, 27 * s);
  p.setPen(QPen(Lighter(SuitColour(suit), 0.75), 0.8 * s));
  p.drawEllipse(centre, 30 * s, 30 * s);
  DrawPip(p, suit, centre, 38 * s, false);
}

// Traces the outline from the bottom left over the peaks, dipping to half height between each two,
// and down to the bottom right. It needs at least two points, since the step divides by points -
// 1.
QPainterPath CrownPath(QRectF r, int points) {
  QPainterPath path;
  path.moveTo(r.left(), r.bottom());
  const double step = r.width() / (points - 1);
  for (int i = 0; i < points; ++i) {
    const double x = r.left() + i * step;
    path.lineTo(x, r.top());
    if (i + 1 < points) path.lineTo(x + step / 2, r.top() + r.height() * 0.5);
  }
  path.lineTo(r.right(), r.bottom());
  path.closeSubpath();
  return path;
}

// The court cards: a framed panel with the letter large and an emblem of its rank above it.
void DrawCourt(QPainter& p, const Kit& kit, int rank, int suit, int w, int h, double s) {
  // Chooses only the panel tint; the letter and pips take their ink from SuitColour, so both must
  // agree on which suits are red.
  const bool red = suit == kDiamonds || suit == kHearts;
  const QRectF panel(19 * s, 13 * s, w - 38 * s, h - 26 * s);
  const QColor tint_top = red ? QColor(253, 236, 230) : QColor(232, 238, 250);
  const QColor tint_bottom = red ? QColor(247, 210, 200) : QColor(208, 220, 242);
  DrawRoundedPanel(p, panel, 3 * s, VerticalGradient(panel, tint_top, tint_bottom), QPen(kGold, 1.6 * s));
  p.setPen(QPen(Lighter(kGold, 0.35), 0.8 * s));
  p.drawPath(RoundedRect(panel.adjusted(2.5 * s, 2.5 * s, -2.5 * s, -2.5 * s), 2 * s));

  const QColor ink = SuitColour(suit);
  const double cx = panel.center().x();
  // Emblem: a crown for the king, a tiara for the queen, a plumed cap for the jack.
  const QRectF emblem(cx - 13 * s, panel.top() + 7 * s, 26 * s, 13 * s);
  p.setPen(QPen(Darker(kGold, 0.35), 0.9 * s));
  p.setBrush(kGold);
  if (rank == 13) {
    p.drawPath(CrownPath(emblem, 3));
    p.setBrush(ink);
    // The balls sit at the left, middle and right of the emblem, which are exactly the peaks of
    // the three-point crown. Changing the number of points means changing this loop too.
    for (int i = 0; i < 3; ++i)
      p.drawEllipse(QPointF(emblem.left() + i * emblem.width() / 2, emblem.top()), 1.8 * s, 1.8 * s);
  } else if (rank == 12) {
    // The queen's box is inset and lowered by 3 units, so her five points are lower and closer
    // together than the king's three.
    p.drawPath(CrownPath(emblem.adjusted(2 * s, 3 * s, -2 * s, 0), 5));
    p.setBrush(ink);
    p.drawEllipse(QPointF(cx, emblem.bottom() - 3 * s), 2 * s, 2 * s);
  } else {
    // Any rank other than 12 or 13 is drawn as a jack, so the caller must pass only 11 to 13.
    QPainterPath cap;
    cap.moveTo(emblem.left() + 2 * s, emblem.bottom());
    cap.cubicTo(emblem.left() + 2 * s, emblem.top() + 2 * s, emblem.right() - 2 * s, emblem.top() + 2 * s,
                emblem.right() - 2 * s, emblem.bottom());
    cap.closeSubpath();
    p.drawPath(cap);
    p.setPen(QPen(ink, 1.6 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath plume;
    plume.moveTo(cx + 3 * s, emblem.top() + 4 * s);
    plume.cubicTo(cx + 8 * s, emblem.top() - 2 * s, cx + 14 * s, emblem.top() - 1 * s, cx + 15 * s,
                  emblem.top() + 3 * s);
    p.drawPath(plume);
  }

  QFont font = kit.Font(static_cast<int>(std::lround(40 * s)), true);
  DrawOutlinedText(p, QPointF(cx, panel.center().y() + 3 * s), RankText(rank), font, ink, QColor(255, 255, 255),
                   1.2 * s);
  DrawPip(p, suit, QPointF(cx, panel.bottom() - 11 * s), 12 * s, false);
}

// The jester's cap that marks a joker: three drooping points with bells.
void DrawJesterCap(QPainter& p, QPointF base, double s, const std::array<QColor, 3>& colours, QColor bell) {
  const double half = 20 * s;
  const std::array<QPointF, 3> tips = {QPointF(base.x() - 22 * s, base.y() - 10 * s),
                                       QPointF(base.x(), base.y() - 30 * s),
                                       QPointF(base.x() + 22 * s, base.y() - 10 * s)};
  for (int i = 0; i < 3; ++i) {
    QPainterPath lobe;
    // The lobe bases overlap on purpose. In scale units from the centre they span -20 to -2, -9 to
    // 9 and 2 to 20, so no gap shows between them.
    const double x0 = i == 0 ? base.x() - half : (i == 1 ? base.x() - half * 0.45 : base.x() + half * 0.1);
    const double x1 = i == 0 ? base.x() - half * 0.1 : (i == 1 ? base.x() + half * 0.45 : base.x() + half);
    lobe.moveTo(x0, base.y());
    // The first curve's control point lies 4 units right of the left tip and 4 units left of the
    // other two, so the outer lobes mirror each other in where they bend: -18 and +18 from the
    // centre.
    lobe.quadTo(tips[i].x() - (i == 0 ? -4 : 4) * s, base.y() - 18 * s, tips[i].x(), tips[i].y());
    lobe.quadTo((x0 + x1) / 2, base.y() - 12 * s, x1, base.y());
    lobe.closeSubpath();
    p.setPen(QPen(Darker(colours[i], 0.45), 0.9 * s));
    p.setBrush(colours[i]);
    p.drawPath(lobe);
  }
  p.setPen(QPen(Darker(bell, 0.4), 0.8 * s));
  p.setBrush(bell);
  for (const QPointF& tip : tips) p.drawEllipse(tip, 3 * s, 3 * s);
  const QRectF band(base.x() - half - 1 * s, base.y() - 1 * s, 2 * half + 2 * s, 6 * s);
  p.setPen(QPen(Darker(bell, 0.4), 0.8 * s));
  p.drawPath(RoundedRect(band, 2.5 * s));
}

}  // namespace

// Every index other than diamonds and hearts gives black, including one that is no suit.
QColor SuitColour(int suit) { return suit == kDiamonds || suit == kHearts ? kRed : kBlack; }

// An unknown suit gives an empty path, so DrawPip then paints nothing.
QPainterPath SuitPath(int suit) {
  QPainterPath path;
  switch (suit) {
    case kDiamonds:
      path.moveTo(0, -0.5);
      path.quadTo(0.16, -0.2, 0.38, 0);
      path.quadTo(0.16, 0.2, 0, 0.5);
      path.quadTo(-0.16, 0.2, -0.38, 0);
      path.quadTo(-0.16, -0.2, 0, -0.5);
      break;
    case kHearts:
      path.moveTo(0, 0.48);
      path.cubicTo(-0.14, 0.3, -0.5, 0.08, -0.5, -0.17);
      path.cubicTo(-0.5, -0.42, -0.2, -0.55, 0, -0.27);
      path.cubicTo(0.2, -0.55, 0.5, -0.42, 0.5, -0.17);
      path.cubicTo(0.5, 0.08, 0.14, 0.3, 0, 0.48);
      break;
    case kSpades: {
      path.moveTo(0, -0.5);
      path.cubicTo(0.12, -0.3, 0.48, -0.12, 0.48, 0.1);
      path.cubicTo(0.48, 0.3, 0.18, 0.36, 0.04, 0.2);
      path.cubicTo(0.06, 0.34, 0.12, 0.44, 0.2, 0.5);
      path.lineTo(-0.2, 0.5);
      path.cubicTo(-0.12, 0.44, -0.06, 0.34, -0.04, 0.2);
      path.cubicTo(-0.18, 0.36, -0.48, 0.3, -0.48, 0.1);
      path.cubicTo(-0.48, -0.12, -0.12, -0.3, 0, -0.5);
      break;
    }
    case kClubs: {
      // The four circles overlap; winding fill keeps their shared areas solid, where the default
      // odd-even rule would leave holes.
      path.setFillRule(Qt::WindingFill);
      const double r = 0.215;
      path.addEllipse(QPointF(0, -0.27), r, r);
      path.addEllipse(QPointF(-0.26, 0.07), r, r);
      path.addEllipse(QPointF(0.26, 0.07), r, r);
      path.addEllipse(QPointF(0, 0.02), 0.12, 0.12);
      QPainterPath stem;
      stem.moveTo(-0.04, 0.05);
      stem.cubicTo(-0.04, 0.3, -0.1, 0.42, -0.2, 0.5);
      stem.lineTo(0.2, 0.5);
      stem.cubicTo(0.1, 0.42, 0.04, 0.3, 0.04, 0.05);
      stem.closeSubpath();
      path.addPath(stem);
      break;
    }
    default:
      break;
  }
  return path;
}

void DrawPip(QPainter& painter, int suit, QPointF centre, double height, bool upside_down) {
  painter.save();
  // The outline is centred on the origin, so moving there first makes both the scaling and the
  // half turn act about the pip's own centre. A path of height 1 scaled by 15.5 comes out about
  // 15.5 pixels high.
  painter.translate(centre);
  painter.scale(height, height);
  if (upside_down) painter.rotate(180);
  // An outline pen would be scaled with the path and swell to many pixels, so the pip is filled
  // only.
  painter.setPen(Qt::NoPen);
  painter.setBrush(SuitColour(suit));
  painter.drawPath(SuitPath(suit));
  painter.restore();
}

QImage DrawCardFace(const Kit& kit, int rank, int suit, int width, int height) {
  QImage image = NewCanvas(width, height);
  QPainter p(&image);
  Prepare(p);
  // Only the width sets the scale: 86 gives 1 and 72 gives about 0.84. The height enters
  // separately, through the positions measured from the bottom or as fractions.
  const double s = width / 86.0;
  DrawPaper(p, width, height, s);
  if (rank >= 11 && rank <= 13)
    DrawCourt(p, kit, rank, suit, width, height, s);
  else if (rank == kAce)
    DrawAce(p, suit, width, height, s);
  else
    DrawNumberPips(p, rank, suit, width, height, s);
  DrawCornerIndex(p, kit, rank, suit, width, height, s);
  return image;
}

QImage DrawJoker(const Kit& kit, bool big, int width, int height) {
  QImage image = NewCanvas(width, height);
  QPainter p(&image);
  Prepare(p);
  const double s = width / 86.0;
  DrawPaper(p, width, height, s);
  const QColor ink = big ? kRed : kBlack;

  // The word JOKER runs down the corners, letter under letter.
  const QFont corner = kit.Font(static_cast<int>(std::lround(10 * s)), true);
  const QString word = "JOKER";
  // Each letter box starts 10 units below the last, from 4 for J to 44 for R, so the word ends at
  // 55 units, above the middle of a large card.
  InBothCorners(p, width, height, [&] {
    for (int i = 0; i < word.size(); ++i)
      DrawText(p, QRectF(2 * s, (4 + i * 10) * s, 12 * s, 11 * s), word.mid(i, 1), corner, TextStyle{ink});
  });

  const QRectF panel(17 * s, 12 * s, width - 34 * s, height - 24 * s);
  const QColor top = big ? QColor(255, 244, 214) : QColor(240, 240, 240);
  const QColor bottom = big ? QColor(250, 214, 170) : QColor(205, 205, 210);
  DrawRoundedPanel(p, panel, 4 * s, VerticalGradient(panel, top, bottom),
                   QPen(big ? kGold : QColor(90, 90, 96), 1.5 * s));

  // A star burst behind the cap.
  const QPointF star_centre(panel.center().x(), panel.top() + 34 * s);
  const QPainterPath burst = StarPath(star_centre, 12, 24 * s, 15 * s, 0);
  p.setPen(Qt::NoPen);
  p.setBrush(big ? QColor(255, 214, 110) : QColor(222, 222, 226));
  p.drawPath(burst);

  const std::array<QColor, 3> cap =
      big ? std::array<QColor, 3>{QColor(214, 30, 40), QColor(30, 90, 200), QColor(30, 150, 60)}
          : std::array<QColor, 3>{QColor(40, 40, 46), QColor(150, 150, 156), QColor(40, 40, 46)};
  DrawJesterCap(p, QPointF(panel.center().x(), panel.top() + 42 * s), s, cap, big ? kGold : QColor(235, 235, 235));

  // A face under the cap.
  const QPointF face(panel.center().x(), panel.top() + 53 * s);
  p.setPen(QPen(Darker(ink, 0.2), 0.9 * s));
  p.setBrush(big ? QColor(255, 226, 196) : QColor(250, 250, 250));
  // The face reaches from 45 to 61 units below the panel top while the cap's band ends at 47, so
  // drawing it after the cap lets the forehead cover the band's lower edge.
  p.drawEllipse(face, 9 * s, 8 * s);
  p.setBrush(ink);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(face.x() - 3.2 * s, face.y() - 1.5 * s), 1.2 * s, 1.4 * s);
  p.drawEllipse(QPointF(face.x() + 3.2 * s, face.y() - 1.5 * s), 1.2 * s, 1.4 * s);
  p.setPen(QPen(ink, 1.1 * s, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting at
  // 200° and sweeping 140° to 340° follows the bottom of the ellipse, which gives a smile.
  p.drawArc(QRectF(face.x() - 4.5 * s, face.y() - 2 * s, 9 * s, 7 * s), 200 * 16, 140 * 16);

  const QFont title = kit.Font(static_cast<int>(std::lround(19 * s)), true);
  DrawOutlinedText(p, QPointF(panel.center().x(), panel.bottom() - 13 * s), big ? "大王" : "小王", title, ink,
                   big ? QColor(255, 236, 160) : QColor(255, 255, 255), 1.3 * s);
  return image;
}

QImage DrawCardBack(int width, int height) {
  QImage image = NewCanvas(width, height);
  QPainter p(&image);
  Prepare(p);
  const double s = width / 86.0;
  DrawPaper(p, width, height, s);
  const QRectF inner(4 * s, 4 * s, width - 8 * s, height - 8 * s);
  const QPainterPath inner_path = RoundedRect(inner, 4 * s);
  p.fillPath(inner_path, VerticalGradient(inner, QColor(36, 84, 168), QColor(20, 52, 118)));

  p.save();
  // The lattice lines run past the card on purpose, so this clip holds them inside the blue field.
  // It must be dropped again before the frame and medallion are drawn.
  p.setClipPath(inner_path);
  // The 0.8 floor keeps lines visible on small backs: the 54-wide back used in the fans has a
  // scale of about 0.63.
  p.setPen(QPen(QColor(78, 128, 210), std::max(0.8, 1.0 * s)));
  const double step = 7 * s;
  // Each line moves sideways by the full height as it crosses the card, so the start must lie that
  // far left of the edge to fill the corners. The width must be above zero, or the step would be 0
  // and the loop would not advance.
  for (double d = -height; d < width + height; d += step) {
    p.drawLine(QPointF(d, 0), QPointF(d + height, height));
    p.drawLine(QPointF(d, height), QPointF(d + height, 0));
  }
  p.restore();

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(230, 200, 120), std::max(0.8, 1.0 * s)));
  p.drawPath(RoundedRect(inner.adjusted(2.5 * s, 2.5 * s, -2.5 * s, -2.5 * s), 3 * s));

  // Medallion with a star: the emblem of the table.
  const QPointF c(width / 2.0, height / 2.0);
  p.setPen(QPen(QColor(230, 200, 120), 1.4 * s));
  p.setBrush(QColor(18, 44, 104));
  p.drawEllipse(c, 17 * s, 22 * s);
  const QPainterPath star = StarPath(c, 5, 13 * s, 5.5 * s);
  // The gradient's radius is just beyond the star's 13-unit tips, so the colour keeps darkening
  // right to the points.
  QRadialGradient glow(c, 14 * s);
  glow.setColorAt(0, QColor(255, 240, 170));
  glow.setColorAt(1, QColor(222, 172, 52));
  p.setPen(QPen(QColor(150, 110, 30), 0.7 * s));
  p.setBrush(glow);
  p.drawPath(star);
  return image;
}

// Works in fixed pixels for a 60 × 80 canvas, without a scale. Pass only clubs or spades: the pips
// follow the suit given, but the caption reads as spades for anything except clubs, and the letter
// is black in either case.
QImage DrawAceMark(const Kit& kit, int suit) {
  QImage image = NewCanvas(60, 80);
  QPainter p(&image);
  Prepare(p);
  const QRectF body(1.5, 1.5, 57, 77);
  DrawRoundedPanel(p, body, 6, VerticalGradient(body, QColor(255, 252, 236), QColor(246, 226, 170)), QPen(kGold, 2.5));
  p.setPen(QPen(Lighter(kGold, 0.3), 1));
  p.drawPath(RoundedRect(body.adjusted(3, 3, -3, -3), 4));
  DrawText(p, QRectF(4, 4, 16, 18), "A", kit.Font(17, true), TextStyle{kBlack});
  DrawPip(p, suit, QPointF(12, 28), 10, false);
  DrawPip(p, suit, QPointF(31, 44), 30, false);
  DrawText(p, QRectF(0, 60, 60, 16), suit == kClubs ? "梅花A" : "黑桃A", kit.Font(11, true),
           TextStyle{QColor(120, 70, 10)});
  return image;
}

QImage DrawFan(int count) {
  QImage image = NewCanvas(200, 200);
  QPainter p(&image);
  Prepare(p);
  const int card_w = 54, card_h = 76;
  // The back is drawn once and reused for every card in the fan.
  const QImage back = DrawCardBack(card_w, card_h);
  const QPointF pivot(100, 152);
  // Cards stand 9° apart until the whole fan would pass 112°. Five cards spread over 36°, from
  // -18° to 18°; fourteen would need 117°, so they are held to 112°, about 8.6° apart. At that
  // limit the outermost corner reaches about x 196 of 200.
  const double spread = std::min(9.0 * (count - 1), 112.0);
  for (int i = 0; i < count; ++i) {
    // A single card stands upright; the special case also avoids dividing by zero. A count of 0
    // skips the loop and leaves the canvas empty.
    const double angle = count == 1 ? 0 : -spread / 2 + spread * i / (count - 1);
    p.save();
    p.translate(pivot);
    p.rotate(angle);
    // Placed relative to the pivot, with the card's lower edge 22 pixels above it, so turning the
    // painter swings the card along an arc like one held in a hand.
    const QRectF place(-card_w / 2.0, -22.0 - card_h, card_w, card_h);
    // Painted just before its own card, the shadow falls on the cards already laid to the left and
    // separates the overlapping backs.
    p.fillPath(RoundedRect(place.translated(1.5, 1.5), 5), QColor(0, 0, 0, 70));
    p.drawImage(place, back);
    p.restore();
  }
  return image;
}

}  // namespace kavo::art
