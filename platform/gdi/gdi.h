// Device-independent bitmaps and memory device contexts, as the animated-GIF control draws with
// them: bitmaps of 1, 8 and 24 bits with colour tables and bottom-up rows, bit-block transfers
// (plain and stretched) with the copy, AND and OR raster operations, fills, and the drawing of a
// decoded GIF picture. Pure C++ on our own pixel buffers; nothing here touches a screen.
//
// Coordinates are those of a device context: x to the right, y downwards from the top line. The
// bytes of a bitmap are stored bottom-up (row 0 is the bottom line), DibRowStride bytes a row.
// Every transfer is clipped to both bitmaps: a destination pixel outside its bitmap, or one whose
// source pixel lies outside the source bitmap, is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/picture/picture.h"

namespace kavo::gdi {

// A colour as a bitmap's colour table stores it: 0x00RRGGBB.
using Colour = std::uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

// Raster operations.
inline constexpr std::uint32_t kSrcCopy = 0xCC0020;
inline constexpr std::uint32_t kSrcAnd = 0x8800C6;
inline constexpr std::uint32_t kSrcPaint = 0xEE0086;

// Stretch modes: nearest pixel (the default) or halftone, which averages the source pixels that
// fall on one destination pixel.
inline constexpr int kColorOnColor = 3;
inline constexpr int kHalftone = 4;

// Bytes per row of a device-independent bitmap: (bits x width + 31) with the low five bits
// cleared, divided by 8. Computed in 64 bits, so a huge width gives a huge stride, never a wrap.
std::int64_t DibRowStride(int bits, std::int64_t width);

// The largest bitmap (its pixel bytes) Create makes unless told otherwise.
inline constexpr std::size_t kDefaultBitmapByteLimit = 256u * 1024 * 1024;

class Bitmap {
 public:
  // A bitmap of width x height pixels and 1, 8 or 24 bits, pixels zeroed. `table` gives the first
  // colour table entries of a 1- or 8-bit bitmap (the rest are black). No bitmap results for a
  // side of zero or less, another depth, a size whose arithmetic overflows, or more pixel bytes
  // than byteLimit.
  static std::optional<Bitmap> Create(int width, int height, int bits, std::span<const Colour> table = {},
                                      std::size_t byteLimit = kDefaultBitmapByteLimit);

  int width() const { return width_; }
  int height() const { return height_; }
  int bits() const { return bits_; }
  std::size_t stride() const { return stride_; }

  // All pixel bytes, bottom row first.
  std::span<std::uint8_t> bytes() { return bytes_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // One stored row (0 = the bottom line); RuntimeError 9 outside 0..height-1.
  std::span<std::uint8_t> Row(int storedRow);
  std::span<const std::uint8_t> Row(int storedRow) const;

  // The colour table: 2 entries for 1 bit, 256 for 8 bits, none for 24 bits.
  std::span<const Colour> Table() const { return table_; }
  // Replaces entries from `first` on (as many as fit); returns how many were set.
  int SetTable(int first, std::span<const Colour> entries);

  // The stored value of pixel (x, y) (an index, or 0x00RRGGBB for 24 bits) and its colour;
  // RuntimeError 9 outside the bitmap.
  std::uint32_t ValueAt(int x, int y) const;
  Colour ColourAt(int x, int y) const;
  void SetValueAt(int x, int y, std::uint32_t value);

  // The value this bitmap stores for a colour: itself for 24 bits, else the index of the nearest
  // table entry (the first of equals), so white is 1 in a {black, white} bitmap.
  std::uint32_t ValueForColour(Colour colour) const;
  // The same, trying entry `hint` first: tables that match entry for entry are found at once.
  std::uint32_t ValueForColour(Colour colour, std::uint32_t hint) const;

 private:
  Bitmap() = default;
  std::size_t Offset(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  int bits_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<Colour> table_;
};

// A memory device context: the bitmap selected into it (not owned; none at first), its stretch
// mode and brush origin.
class Dc {
 public:
  Bitmap* bitmap() const { return bitmap_; }
  // Selects a bitmap and returns the one it held.
  Bitmap* Select(Bitmap* bitmap) {
    Bitmap* old = bitmap_;
    bitmap_ = bitmap;
    return old;
  }
  int StretchMode() const { return stretchMode_; }
  // Returns the old mode.
  int SetStretchMode(int mode);
  struct Point {
    int x = 0, y = 0;
  };
  Point BrushOrigin() const { return brushOrigin_; }
  Point SetBrushOrigin(Point origin);

 private:
  Bitmap* bitmap_ = nullptr;
  int stretchMode_ = kColorOnColor;
  Point brushOrigin_;
};

// Copies w x h pixels from src at (sx, sy) to dst at (x, y) with a raster operation. Source
// pixels pass through the source's colour table to colours and from there to the destination's
// values; the operation works on those values. False when either context holds no bitmap or the
// operation is none of the three.
bool BitBlt(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, std::uint32_t rop);

// Like BitBlt, scaling the source rectangle onto the destination one. An extent e from origin o
// covers o, o + 1 ... o + e - 1 when positive and o, o - 1 ... o + e + 1 when negative, so signs
// that differ between source and destination mirror. Source and destination may be one bitmap,
// even overlapping (the source is read whole first). Halftone mode averages.
bool StretchBlt(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                std::uint32_t rop);

// Fills left..right-1 x top..bottom-1 with a colour (as the bitmap stores it).
bool FillRect(Dc& dc, int left, int top, int right, int bottom, Colour colour);

// The colour indices of a decoded GIF image and the colour table they refer to, as the picture
// loader gives them.
struct IndexedPixels {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> indices;  // width x height, rows top to bottom
  std::span<const Rgba> colours;          // an index past the table draws black
  int transparentIndex = -1;              // pixels of this index leave the destination alone
};

// Draws the whole picture upright into (x, y, w, h), scaled to it by nearest pixel. An index
// becomes the destination's value for its colour, worked out once per colour, so a picture whose
// colours equal an 8-bit bitmap's table lands there as its own indices.
bool DrawIndexed(Dc& dst, int x, int y, int w, int h, const IndexedPixels& picture);

// The pixels of a bitmap as an opaque picture, top line first, for showing.
Picture ToPicture(const Bitmap& bitmap);

}  // namespace kavo::gdi
