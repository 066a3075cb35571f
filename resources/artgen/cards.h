// Card pictures: faces at the two table scales, the jokers, the back, the marks of the black aces
// and the fans of backs that stand for another seat's hand.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "resources/artgen/kit.h"

namespace kavo::art {

// Suit index as the card code uses it.
enum Suit : int { kDiamonds = 0, kClubs = 1, kHearts = 2, kSpades = 3 };

// Ranks as the card code uses them: 3..13, 14 the ace, 15 the two.
inline constexpr int kAce = 14;
inline constexpr int kTwo = 15;

QColor SuitColour(int suit);
// The suit's outline in a box of height 1 centred on the origin.
QPainterPath SuitPath(int suit);
void DrawPip(QPainter& painter, int suit, QPointF centre, double height, bool upside_down);

QImage DrawCardFace(const Kit& kit, int rank, int suit, int width, int height);
QImage DrawJoker(const Kit& kit, bool big, int width, int height);
QImage DrawCardBack(int width, int height);
// The mark a seat shows with its black ace (60 × 80).
QImage DrawAceMark(const Kit& kit, int suit);
// A fan of `count` backs on a transparent 200 × 200 square.
QImage DrawFan(int count);

}  // namespace kavo::art
