// The table itself: the felt pictures at both scales and in both colours, the top and bottom bars
// that carry the seats' plates and the toolbar, the frame skin of the window and the location bar.
// Places follow the table layout (seat controls and play area, in pixels of the 1024 × 768 table).
#pragma once

#include <QImage>

#include "resources/artgen/kit.h"

namespace kavo::art {

enum class Felt { Green, Blue };

QImage DrawTable(const Kit& kit, int width, int height, Felt felt);
QImage DrawTopBar(const Kit& kit);       // imgDinglan, 1024 × 90
QImage DrawBottomBar(const Kit& kit);    // imgDilan, 1024 × 117
QImage DrawSkin();                       // the frame pieces, 46 × 220
QImage DrawLocationBar(const Kit& kit);  // imgLocation, 394 × 39

}  // namespace kavo::art
