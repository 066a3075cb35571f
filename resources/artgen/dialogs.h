// Backgrounds of the secondary windows, each at its design size, with the titles and fixed texts
// that their art carries and quiet panels where their lists and labels sit.
#pragma once

#include <QImage>
#include <QString>

#include "resources/artgen/kit.h"

namespace kavo::art {

QImage DrawScoreBoard(const Kit& kit);     // Score, 634 × 495
QImage DrawHeroBoard(const Kit& kit);      // Hero, 666 × 482
QImage DrawSoundSettings(const Kit& kit);  // VosSet, 222 × 285
QImage DrawRules(const Kit& kit);          // rule, 345 × 537
QImage DrawInformation(const Kit& kit);    // Information, 238 × 341
QImage DrawIllegalPlay(const Kit& kit);    // ChuPai, 180 × 64
// A plain window with a title strip; `panel` (may be empty) is a recessed area for a list or text.
// Light windows are parchment for dark text; dark ones are deep wood for the light yellow labels
// of the notices.
enum class WindowTone { Light, Dark };
QImage DrawDialogFrame(const Kit& kit, int width, int height, const QString& title, const QRectF& panel,
                       WindowTone tone = WindowTone::Light);

}  // namespace kavo::art
