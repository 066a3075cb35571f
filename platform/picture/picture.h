// A decoded picture: what a form's Picture property holds and what the front end paints. Pixels are
// straight (not premultiplied) colours with alpha, one 32-bit word per pixel, rows top to bottom.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace kavo {

// One pixel, laid out in memory as the machine's 32-bit word 0xAARRGGBB (bytes b, g, r, a): the
// layout painters draw fastest, so a picture whose pixels are all opaque or wholly clear is painted
// from its own memory, without a converted copy beside it. Made from red, green, blue, alpha.
struct Rgba {
  static_assert(std::endian::native == std::endian::little, "pixels are laid out for a little-endian machine");
  std::uint8_t b = 0, g = 0, r = 0, a = 0;
  constexpr Rgba() = default;
  constexpr Rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : b(blue), g(green), r(red), a(alpha) {}
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, Rgba fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Writing pixels forgets OpaqueOrClear and Opaque.
  Rgba& at(int x, int y) {
    opaqueOrClear_ = opaque_ = false;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
  }
  const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<Rgba>& pixels() const { return pixels_; }
  std::vector<Rgba>& pixels() {
    opaqueOrClear_ = opaque_ = false;
    return pixels_;
  }

  // Known to hold only opaque pixels and wholly clear ones (all four bytes zero), as a new
  // picture of such a fill or a decoded GIF does: a painter can then take its pixels as they are,
  // premultiplied, without looking at each. False says only that nobody vouched for it.
  bool OpaqueOrClear() const { return opaqueOrClear_; }
  // For the maker of a picture that wrote only such pixels into it (the GIF decoder).
  void NoteOpaqueOrClear() { opaqueOrClear_ = true; }
  // Known to hold only opaque pixels, as a new picture of an opaque fill or a decoded GIF that no
  // transparent pixel reaches does: what it is drawn over does not show anywhere. False says
  // only that nobody vouched for it.
  bool Opaque() const { return opaque_; }
  void NoteOpaque() { opaqueOrClear_ = opaque_ = true; }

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
  bool opaqueOrClear_ = true;
  bool opaque_ = false;
  std::vector<Rgba> pixels_;
};

// Pictures are shared by the controls that show them and never changed once loaded.
using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace kavo
