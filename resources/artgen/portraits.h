// The twenty portraits: numbers 0..9 are men, 10..19 women. Each differs from its neighbours in
// hair, skin, clothes, background and accessories, so players tell seats apart at a glance.
#pragma once

#include <QImage>

#include "resources/artgen/kit.h"

namespace kavo::art {

inline constexpr int kPortraitWidth = 85;
inline constexpr int kPortraitHeight = 90;

QImage DrawPortrait(int number);

}  // namespace kavo::art
