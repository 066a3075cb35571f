/*
 * Keeps pixel buffers of 1, 8 and 24 bits and moves pixels between them. Public pixel and row
 * access checks its coordinates, while the transfers clip first and then use the unchecked Load,
 * Store and RowOf helpers. A stretched transfer turns each axis into a list of steps with MapAxis,
 * converts source values to destination values through a Converter, and applies the raster
 * operation as it stores. Plain transfers are stretches with equal extents. Indexed pictures
 * instead go through a 256-entry lookup table built once per call.
 */
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/errors/errors.h"

namespace kavo::gdi {

// Rounds a row up to whole 32-bit units: 33 pixels of 1 bit give 64 bits, so 8 bytes; 5 pixels of
// 24 bits give 120, rounded to 128, so 16 bytes.
std::int64_t DibRowStride(int bits, std::int64_t width) { return ((bits * width + 31) & ~std::int64_t{31}) / 8; }

std::optional<Bitmap> Bitmap::Create(int width, int height, int bits, std::span<const Colour> table,
                                     std::size_t byteLimit) {
  if (width <= 0 || height <= 0 || (bits != 1 && bits != 8 && bits != 24)) return std::nullopt;
  const std::int64_t stride = DibRowStride(bits, width);
  // Dividing instead of multiplying keeps the test itself from overflowing; the product below is
  // formed only once it is known to fit.
  if (stride > std::numeric_limits<std::int64_t>::max() / height) return std::nullopt;
  const std::int64_t total = stride * height;
  if (static_cast<std::uint64_t>(total) > byteLimit) return std::nullopt;
  Bitmap bitmap;
  bitmap.width_ = width;
  bitmap.height_ = height;
  bitmap.bits_ = bits;
  bitmap.stride_ = static_cast<std::size_t>(stride);
  bitmap.bytes_.assign(static_cast<std::size_t>(total), 0);
  if (bits != 24) {
    // The table gets its full size first, because SetTable only overwrites existing entries and
    // never grows it. Since there is an entry for every value a pixel can store, ColourOf can
    // index it unchecked.
    bitmap.table_.assign(bits == 1 ? 2 : 256, kBlack);
    bitmap.SetTable(0, table);
  }
  return bitmap;
}

// Counts from the bottom line, unlike the y of ValueAt and SetValueAt: in a bitmap 10 high, stored
// row 0 is y = 9.
std::span<std::uint8_t> Bitmap::Row(int storedRow) {
  if (storedRow < 0 || storedRow >= height_)
    ThrowRuntimeError(VbError::SubscriptOutOfRange, "bitmap row " + std::to_string(storedRow));
  return std::span<std::uint8_t>(bytes_).subspan(static_cast<std::size_t>(storedRow) * stride_, stride_);
}

// The other overload changes nothing itself, so casting const away here only shares its range
// check; the result is read-only again.
std::span<const std::uint8_t> Bitmap::Row(int storedRow) const { return const_cast<Bitmap*>(this)->Row(storedRow); }

int Bitmap::SetTable(int first, std::span<const Colour> entries) {
  // A 24-bit bitmap has an empty table, so every `first` ends here with 0 entries set.
  if (first < 0 || first >= static_cast<int>(table_.size())) return 0;
  const std::size_t count = std::min(entries.size(), table_.size() - static_cast<std::size_t>(first));
  std::copy_n(entries.begin(), count, table_.begin() + first);
  return static_cast<int>(count);
}

// Checks both coordinates but returns only the byte offset of the row's start; Load and Store work
// out x within the row, since a pixel may be a single bit.
std::size_t Bitmap::Offset(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    ThrowRuntimeError(VbError::SubscriptOutOfRange, "pixel " + std::to_string(x) + "," + std::to_string(y));
  return static_cast<std::size_t>(height_ - 1 - y) * stride_;
}

namespace {

// Raw pixel access without bounds checks, for the transfer loops that have clipped already.
inline std::uint32_t Load(const std::uint8_t* row, int bits, int x) {
  switch (bits) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 8: return row[x];
    default: {
      const std::uint8_t* p = row + 3 * x;  // blue, green, red
      return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
             static_cast<std::uint32_t>(p[2]) << 16;
    }
  }
}

// Writes one pixel and leaves its neighbours alone, even those sharing a byte at 1 bit. Bits of
// the value beyond the pixel's depth are dropped.
inline void Store(std::uint8_t* row, int bits, int x, std::uint32_t value) {
  switch (bits) {
    case 1: {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
      if (value & 1u)
        row[x >> 3] |= bit;
      else
        row[x >> 3] &= static_cast<std::uint8_t>(~bit);
      break;
    }
    case 8: row[x] = static_cast<std::uint8_t>(value); break;
    default: {
      std::uint8_t* p = row + 3 * x;
      p[0] = static_cast<std::uint8_t>(value);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      p[2] = static_cast<std::uint8_t>(value >> 16);
    }
  }
}

// Start of the line y counted from the top, in the bottom-up storage. There is no range check, so
// callers clip y first.
inline std::uint8_t* RowOf(Bitmap& b, int y) { return b.bytes().data() + static_cast<std::size_t>(b.height() - 1 - y) * b.stride(); }
inline const std::uint8_t* RowOf(const Bitmap& b, int y) {
  return b.bytes().data() + static_cast<std::size_t>(b.height() - 1 - y) * b.stride();
}

inline Colour ColourOf(const Bitmap& b, std::uint32_t value) { return b.bits() == 24 ? value : b.Table()[value]; }

bool KnownRop(std::uint32_t rop) { return rop == kSrcCopy || rop == kSrcAnd || rop == kSrcPaint; }

inline std::uint32_t Apply(std::uint32_t rop, std::uint32_t dst, std::uint32_t src) {
  if (rop == kSrcAnd) return dst & src;
  if (rop == kSrcPaint) return dst | src;
  return src;
}

// Maps the destination pixels of one axis that lie inside 0..destLimit-1 to source coordinates:
// a source range [first, first + count) per destination pixel (one pixel for nearest, the
// covered box for halftone).
struct AxisMap {
  std::vector<int> dest;   // destination coordinate of each step
  std::vector<int> first;  // source range of each step, ascending
  std::vector<int> count;
  int lowest = 0, highest = 0;  // the source coordinates the steps reach, [lowest, highest)
};

// Splits one axis into steps, one per destination pixel. The sign of each extent sets the
// direction its coordinates run in, so the source may be walked backwards while the destination
// goes forwards. The source side isn't clipped here; StretchBlt tests each step against the source
// bitmap.
AxisMap MapAxis(int origin, int extent, int destLimit, int sourceOrigin, int sourceExtent, bool average) {
  AxisMap map;
  const std::int64_t n = extent < 0 ? -static_cast<std::int64_t>(extent) : extent;
  const std::int64_t sn = sourceExtent < 0 ? -static_cast<std::int64_t>(sourceExtent) : sourceExtent;
  const int dir = extent < 0 ? -1 : 1;
  const int sdir = sourceExtent < 0 ? -1 : 1;
  // Only the steps whose destination lies inside the bitmap.
  std::int64_t i0 = 0, i1 = n;
  // Clipping the step numbers up front bounds the loop by the bitmap's size, however large the
  // extent. Origin -3 with extent 10 and limit 5 leaves steps 3 to 7, which land on 0 to 4.
  if (dir > 0) {
    i0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(origin));
    i1 = std::min<std::int64_t>(n, static_cast<std::int64_t>(destLimit) - origin);
  } else {
    i0 = std::max<std::int64_t>(0, static_cast<std::int64_t>(origin) - destLimit + 1);
    i1 = std::min<std::int64_t>(n, static_cast<std::int64_t>(origin) + 1);
  }
  map.lowest = INT32_MAX;
  map.highest = INT32_MIN;
  for (std::int64_t i = i0; i < i1; ++i) {
    std::int64_t lo = 0, hi = 0;
    // Boxes are used only when shrinking, and they meet without gaps or overlap: 10 source pixels
    // onto 4 give [0,2), [2,5), [5,7) and [7,10).
    if (average && sn > n) {
      lo = i * sn / n;
      hi = std::max(lo + 1, (i + 1) * sn / n);
    } else {
      // Samples at the middle of the destination pixel: 10 onto 4 picks 1, 3, 6 and 8. With equal
      // extents this yields i itself, which makes BitBlt an exact copy.
      lo = (2 * i + 1) * sn / (2 * n);
      hi = lo + 1;
    }
    const std::int64_t a = sourceOrigin + sdir * lo;
    const std::int64_t b = sourceOrigin + sdir * (hi - 1);
    // Walking backwards, the box's far end has the lower coordinate: from origin 9, offsets 2 to 4
    // become 7 down to 5, stored as first 5 and count 3.
    const std::int64_t first = std::min(a, b);
    // A dropped step leaves a gap, so callers must take the coordinate from `dest` rather than
    // count from the origin.
    if (first < INT32_MIN / 2 || first > INT32_MAX / 2) continue;
    map.dest.push_back(static_cast<int>(origin + dir * i));
    map.first.push_back(static_cast<int>(first));
    map.count.push_back(static_cast<int>(hi - lo));
    map.lowest = std::min(map.lowest, static_cast<int>(first));
    map.highest = std::max(map.highest, static_cast<int>(first + (hi - lo)));
  }
  return map;
}

// Converts source values to destination values for one transfer, caching what it has worked out.
class Converter {
 public:
  // An indexed source is converted completely here, so later changes to either table don't reach
  // this converter. It keeps references only, and both bitmaps must outlive it.
  Converter(const Bitmap& src, const Bitmap& dst) : src_(src), dst_(dst) {
    if (src.bits() != 24) {
      lut_.resize(src.Table().size());
      // Bitmaps of one format and one table exchange their values as they are, even where two
      // entries hold the same colour.
      const bool sameTable = src.bits() == dst.bits() && std::equal(src.Table().begin(), src.Table().end(),
                                                                    dst.Table().begin(), dst.Table().end());
      for (std::size_t v = 0; v < lut_.size(); ++v)
        lut_[v] = sameTable ? static_cast<std::uint32_t>(v) : dst.ValueForColour(src.Table()[v], static_cast<std::uint32_t>(v));
    }
  }
  std::uint32_t operator()(std::uint32_t srcValue) {
    // An empty lookup table means a 24-bit source. Its values are colours already, and only an
    // indexed destination needs the nearest-entry search, done once per distinct colour.
    if (!lut_.empty()) return lut_[srcValue];
    if (dst_.bits() == 24) return srcValue;
    auto found = cache_.find(srcValue);
    if (found != cache_.end()) return found->second;
    return cache_[srcValue] = dst_.ValueForColour(srcValue);
  }

 private:
  const Bitmap& src_;
  const Bitmap& dst_;
  std::vector<std::uint32_t> lut_;
  std::unordered_map<std::uint32_t, std::uint32_t> cache_;
};

}  // namespace

std::uint32_t Bitmap::ValueAt(int x, int y) const {
  const std::size_t row = Offset(x, y);
  return Load(bytes_.data() + row, bits_, x);
}

Colour Bitmap::ColourAt(int x, int y) const { return ColourOf(*this, ValueAt(x, y)); }

void Bitmap::SetValueAt(int x, int y, std::uint32_t value) {
  const std::size_t row = Offset(x, y);
  Store(bytes_.data() + row, bits_, x, value);
}

// With equal entries the hint can win over an earlier one: in {black, black}, black with hint 1
// gives 1, while the plain search gives 0. A hint past the table's end is ignored.
std::uint32_t Bitmap::ValueForColour(Colour colour, std::uint32_t hint) const {
  if (bits_ != 24 && hint < table_.size() && table_[hint] == (colour & 0xFFFFFFu)) return hint;
  return ValueForColour(colour);
}

// Takes the smallest sum of squared channel differences. Mid-grey 0x808080 against {black, white}
// gives 49152 and 48387, so it becomes 1.
std::uint32_t Bitmap::ValueForColour(Colour colour) const {
  if (bits_ == 24) return colour & 0xFFFFFFu;
  std::uint32_t best = 0;
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const int dr = static_cast<int>((colour >> 16) & 0xFF) - static_cast<int>((table_[i] >> 16) & 0xFF);
    const int dg = static_cast<int>((colour >> 8) & 0xFF) - static_cast<int>((table_[i] >> 8) & 0xFF);
    const int db = static_cast<int>(colour & 0xFF) - static_cast<int>(table_[i] & 0xFF);
    const std::int64_t distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index among equally near entries.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::uint32_t>(i);
      if (distance == 0) break;
    }
  }
  return best;
}

// The mode is stored unchecked; StretchBlt reads it from the destination context and treats
// everything except kHalftone as nearest pixel.
int Dc::SetStretchMode(int mode) {
  const int old = stretchMode_;
  stretchMode_ = mode;
  return old;
}

Dc::Point Dc::SetBrushOrigin(Point origin) {
  const Point old = brushOrigin_;
  brushOrigin_ = origin;
  return old;
}

bool BitBlt(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, std::uint32_t rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

bool StretchBlt(Dc& dst, int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
  if (dst.bitmap() == nullptr || src.bitmap() == nullptr || !KnownRop(rop)) return false;
  // Nothing to draw counts as success, here and when clipping leaves no steps; false is kept for
  // missing bitmaps, an unknown operation or a copy that can't be made.
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  Bitmap& target = *dst.bitmap();
  // Reading from the bitmap being written would see pixels already moved: read a copy.
  // Averaging makes colours, which only a 24-bit destination keeps.
  const bool average = dst.StretchMode() == kHalftone && target.bits() == 24;
  AxisMap cols = MapAxis(x, w, target.width(), sx, sw, average);
  AxisMap rows = MapAxis(y, h, target.height(), sy, sh, average);
  if (cols.dest.empty() || rows.dest.empty()) return true;

  // Reading from the bitmap being written would see pixels already moved: the part read is
  // copied first.
  std::optional<Bitmap> copy;
  if (src.bitmap() == dst.bitmap()) {
    const int x0 = std::max(cols.lowest, 0), x1 = std::min(cols.highest, target.width());
    const int y0 = std::max(rows.lowest, 0), y1 = std::min(rows.highest, target.height());
    if (x1 <= x0 || y1 <= y0) return true;
    // The copy takes the same depth and table, so Converter passes its values through unchanged
    // even where entries repeat. It is no larger than the bitmap it comes from, hence no byte
    // limit.
    copy = Bitmap::Create(x1 - x0, y1 - y0, target.bits(), target.Table(), std::numeric_limits<std::size_t>::max());
    if (!copy) return false;
    for (int yy = y0; yy < y1; ++yy) {
      const std::uint8_t* from = RowOf(target, yy);
      std::uint8_t* to = RowOf(*copy, yy - y0);
      for (int xx = x0; xx < x1; ++xx) Store(to, copy->bits(), xx - x0, Load(from, target.bits(), xx));
    }
    // Source positions now count from the copy's corner. Steps that reached outside the bitmap
    // still fall outside the copy, so the range tests below go on skipping them.
    for (int& f : cols.first) f -= x0;
    for (int& f : rows.first) f -= y0;
  }
  const Bitmap& source = copy ? *copy : *src.bitmap();
  Converter convert(source, target);
  const int sbits = source.bits(), dbits = target.bits();

  for (std::size_t r = 0; r < rows.dest.size(); ++r) {
    const int dy = rows.dest[r];
    const int syFirst = rows.first[r], syCount = rows.count[r];
    // A step whose source box is only partly inside the bitmap is skipped whole, not averaged over
    // the part that exists.
    if (dy < 0 || dy >= target.height() || syFirst < 0 || syFirst + syCount > source.height()) continue;
    std::uint8_t* drow = RowOf(target, dy);
    for (std::size_t c = 0; c < cols.dest.size(); ++c) {
      const int dx = cols.dest[c];
      const int sxFirst = cols.first[c], sxCount = cols.count[c];
      if (dx < 0 || dx >= target.width() || sxFirst < 0 || sxFirst + sxCount > source.width()) continue;
      std::uint32_t value = 0;
      // Single pixels keep the value-to-value route. Larger boxes arise only in halftone mode, so
      // the target there has 24 bits.
      if (syCount == 1 && sxCount == 1) {
        value = convert(Load(RowOf(source, syFirst), sbits, sxFirst));
      } else {
        // Halftone: the average colour of the source box.
        std::uint64_t red = 0, green = 0, blue = 0;
        for (int yy = syFirst; yy < syFirst + syCount; ++yy) {
          const std::uint8_t* srow = RowOf(source, yy);
          for (int xx = sxFirst; xx < sxFirst + sxCount; ++xx) {
            const Colour colour = ColourOf(source, Load(srow, sbits, xx));
            red += (colour >> 16) & 0xFF;
            green += (colour >> 8) & 0xFF;
            blue += colour & 0xFF;
          }
        }
        const std::uint64_t n = static_cast<std::uint64_t>(syCount) * sxCount;
        // Adding n / 2 rounds to nearest: a channel sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
        const Colour mean = static_cast<Colour>(((red + n / 2) / n) << 16 | ((green + n / 2) / n) << 8 |
                                                ((blue + n / 2) / n));
        value = target.ValueForColour(mean);
      }
      // AND and OR combine stored values, which are table indices below 24 bits: index 0x0F with
      // 0x3C gives 0x0C for AND and 0x3F for OR, whatever colours those entries hold.
      Store(drow, dbits, dx, rop == kSrcCopy ? value : Apply(rop, Load(drow, dbits, dx), value));
    }
  }
  return true;
}

bool FillRect(Dc& dc, int left, int top, int right, int bottom, Colour colour) {
  if (dc.bitmap() == nullptr) return false;
  Bitmap& target = *dc.bitmap();
  const std::uint32_t value = target.ValueForColour(colour);
  // An empty, reversed or wholly outside rectangle leaves no pixels between these bounds, and the
  // call still returns true.
  const int x0 = std::max(left, 0), x1 = std::min(right, target.width());
  const int y0 = std::max(top, 0), y1 = std::min(bottom, target.height());
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = RowOf(target, y);
    for (int x = x0; x < x1; ++x) Store(row, target.bits(), x, value);
  }
  return true;
}

bool DrawIndexed(Dc& dst, int x, int y, int w, int h, const IndexedPixels& picture) {
  if (dst.bitmap() == nullptr || picture.width <= 0 || picture.height <= 0) return false;
  // The loops below read the indices unchecked and rely on this size test.
  if (picture.indices.size() < static_cast<std::size_t>(picture.width) * picture.height) return false;
  if (w <= 0 || h <= 0) return true;
  Bitmap& target = *dst.bitmap();
  // Can't clash with a real value, since ValueForColour returns at most 0xFFFFFF.
  constexpr std::uint32_t kSkip = 0xFFFFFFFFu;
  // One entry for every possible index byte, so the loops need no check against the picture's
  // colour count.
  std::array<std::uint32_t, 256> lut{};
  for (int i = 0; i < 256; ++i) {
    if (i == picture.transparentIndex) {
      lut[i] = kSkip;
      continue;
    }
    Colour colour = kBlack;
    if (static_cast<std::size_t>(i) < picture.colours.size()) {
      const Rgba& c = picture.colours[i];
      colour = static_cast<Colour>(c.r) << 16 | static_cast<Colour>(c.g) << 8 | c.b;
    }
    // Trying the same index first lets a picture whose colours match the target's table keep its
    // indices, even with repeated colours.
    lut[i] = target.ValueForColour(colour, static_cast<std::uint32_t>(i));
  }
  const int bits = target.bits();
  if (bits == 8 && w == picture.width && h == picture.height) {
    // Unscaled into an 8-bit bitmap, as frames are built: row by row through the table, or as
    // plain copies when every index stays itself.
    bool identity = true;
    // A transparent index within 0..255 holds kSkip and so fails this test; plain row copies
    // happen only when every pixel is to be drawn.
    for (int i = 0; i < 256 && identity; ++i) identity = lut[i] == static_cast<std::uint32_t>(i);
    const bool opaque = picture.transparentIndex < 0 || picture.transparentIndex > 255;
    std::array<std::uint8_t, 256> bytes{};
    // Narrowing turns kSkip into 255, so this table is used only on the opaque path.
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(lut[i]);
    // Picture columns that land inside the target: x = -3, w = 10 and a target 5 wide give 3 to 7.
    const int c0 = std::max(0, -x), c1 = std::min(w, target.width() - x);
    for (int r = std::max(0, -y); r < std::min(h, target.height() - y); ++r) {
      const std::uint8_t* srow = picture.indices.data() + static_cast<std::size_t>(r) * picture.width;
      std::uint8_t* drow = RowOf(target, y + r);
      if (identity) {
        // When nothing is visible c1 - c0 may be negative, and the cast would make it a huge
        // length; hence the test.
        if (c1 > c0) std::memcpy(drow + x + c0, srow + c0, static_cast<std::size_t>(c1 - c0));
        continue;
      }
      if (opaque) {
        for (int c = c0; c < c1; ++c) drow[x + c] = bytes[srow[c]];
        continue;
      }
      for (int c = c0; c < c1; ++c) {
        const std::uint32_t value = lut[srow[c]];
        if (value != kSkip) drow[x + c] = static_cast<std::uint8_t>(value);
      }
    }
    return true;
  }
  // Both source extents are positive and start at 0, so each `first` lies inside the picture and
  // needs no further test; without averaging each count is 1.
  const AxisMap cols = MapAxis(x, w, target.width(), 0, picture.width, false);
  const AxisMap rows = MapAxis(y, h, target.height(), 0, picture.height, false);
  for (std::size_t r = 0; r < rows.dest.size(); ++r) {
    const int dy = rows.dest[r];
    if (dy < 0 || dy >= target.height()) continue;
    const std::uint8_t* srow = picture.indices.data() + static_cast<std::size_t>(rows.first[r]) * picture.width;
    std::uint8_t* drow = RowOf(target, dy);
    for (std::size_t c = 0; c < cols.dest.size(); ++c) {
      const std::uint32_t value = lut[srow[cols.first[c]]];
      if (value != kSkip) Store(drow, bits, cols.dest[c], value);
    }
  }
  return true;
}

Picture ToPicture(const Bitmap& bitmap) {
  Picture picture(bitmap.width(), bitmap.height());
  for (int y = 0; y < bitmap.height(); ++y) {
    // RowOf flips the bottom-up storage, so y runs from the top line in both bitmap and picture.
    const std::uint8_t* row = RowOf(bitmap, y);
    for (int x = 0; x < bitmap.width(); ++x) {
      const Colour c = ColourOf(bitmap, Load(row, bitmap.bits(), x));
      picture.at(x, y) = Rgba{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                              static_cast<std::uint8_t>(c), 255};
    }
  }
  return picture;
}

}  // namespace kavo::gdi
