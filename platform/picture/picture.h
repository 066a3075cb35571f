// A decoded picture: what a form's Picture property holds and what the front end paints. Pixels are
// straight (not premultiplied) RGBA, one 32-bit word per pixel, rows top to bottom.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kavo {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, Rgba fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<Rgba>& pixels() const { return pixels_; }
  std::vector<Rgba>& pixels() { return pixels_; }

  // Where a picture used as a mouse cursor points (a cursor file carries it); the top left
  // otherwise.
  int hotSpotX() const { return hotSpotX_; }
  int hotSpotY() const { return hotSpotY_; }
  void SetHotSpot(int x, int y) {
    hotSpotX_ = x;
    hotSpotY_ = y;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  int hotSpotX_ = 0;
  int hotSpotY_ = 0;
  std::vector<Rgba> pixels_;
};

// Pictures are shared by the controls that show them and never changed once loaded.
using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace kavo
