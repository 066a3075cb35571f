// Small pictures that sit on the table: the clock, badges, the wildcard frame, notices, speech
// bubbles, the advertisement frame, the cursor, the icon, the texts of the leave window, and the
// neutral pictures kept under ids the client never shows.
#pragma once

#include <QImage>
#include <QString>

#include "resources/artgen/kit.h"

namespace kavo::art {

QImage DrawClock(const Kit& kit);            // Time_Img, 81 × 38
QImage DrawWealthBadge(const Kit& kit);      // Imgwealth, 89 × 29
QImage DrawMultiplierBadge(const Kit& kit);  // imgBeishu, 100 × 40
QImage DrawWildcardFrame();                  // imgYqkuang, 86 × 118
QImage DrawShufflePlate(const Kit& kit);     // ImgShuffle, 180 × 36
QImage DrawAdFrame(const Kit& kit);          // Bird, 82 × 80
// "不出" bubble of display position 1 (left), 2 (top) or 3 (right); the tail points at the seat.
QImage DrawPassBubble(const Kit& kit, int position);
QImage DrawCursor();         // 32 × 32, fingertip at (12, 4)
QImage DrawIcon();           // 32 × 32
QImage DrawNeutral(int id);  // 32 × 32
// A message drawn as art (the leave window's texts): text in warm gold with a dark outline.
QImage DrawMessageArt(const Kit& kit, int width, int height, const QString& text, int font_px);

}  // namespace kavo::art
