// Reduces a drawn picture to what a GIF can hold: at most 256 colours, one of them standing for
// "transparent" when the picture has see-through pixels. The result depends only on the pixels
// (ties are broken by colour value), so the same drawing gives the same file on every build.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace kavo::art {

struct PaletteColour {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<PaletteColour> palette;  // at most 256 entries, the transparent one included
  int transparent_index = -1;          // -1: every pixel is opaque
  std::vector<std::uint8_t> indices;   // row-major, width × height
};

// Pixels whose alpha is below half become transparent; the others keep their colour as opaque.
IndexedPicture Quantise(const QImage& image);

}  // namespace kavo::art
