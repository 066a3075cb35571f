/*
 * Checks in-memory bitmaps and the copy, stretch, fill and indexed-draw calls that work on them.
 * The tests build small bitmaps, select them into a Dc by address, run a drawing call and then
 * read the stored values from the same bitmap object. Coordinates in SetValueAt and ValueAt count
 * from the top line, while Row counts from the bottom one, so Fill and Values take and give the
 * top line first. An indexed bitmap stores table positions, so a test may compare stored values or
 * the colours they stand for.
 */
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/errors/errors.h"

namespace kavo::gdi {
namespace {

// A grey ramp table: entry i = i, i, i.
std::vector<Colour> GreyTable() {
  std::vector<Colour> table(256);
  // Shifts bind tighter than |, so no parentheses are needed: i = 200 gives 0xC8C8C8.
  for (Colour i = 0; i < 256; ++i) table[i] = i << 16 | i << 8 | i;
  return table;
}

// Writes rows of values (top line first) into an indexed bitmap.
void Fill(Bitmap& b, const std::vector<std::vector<int>>& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) b.SetValueAt(x, y, rows[y][x]);
}

// Gives stored values, not colours, as signed ints so that they compare directly with lists of
// plain numbers.
std::vector<std::vector<int>> Values(const Bitmap& b) {
  // Sized from the bitmap itself, so a comparison also fails when the dimensions are wrong.
  std::vector<std::vector<int>> rows(b.height(), std::vector<int>(b.width()));
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) rows[y][x] = static_cast<int>(b.ValueAt(x, y));
  return rows;
}

TEST(DibRowStride, RoundsRowsUpToWholeDoubleWords) {
  // A row takes its bits rounded up to 32: 24 bits by 3 pixels are 72 bits, three double words, 12
  // bytes. In the last case 0x7FFFFFFF * 3 = 6442450941 rounds up to 6442450944, so the product
  // must be formed in 64 bits.
  struct Case {
    int bits;
    std::int64_t width, stride;
  } cases[] = {{8, 10, 12}, {24, 3, 12}, {1, 33, 8}, {1, 32, 4}, {8, 1, 4}, {24, 0x7FFFFFFF, 6442450944}};
  for (const Case& c : cases) EXPECT_EQ(DibRowStride(c.bits, c.width), c.stride) << c.bits << " x " << c.width;
}

TEST(Bitmap, CreationFailsAsAValue) {
  EXPECT_FALSE(Bitmap::Create(0, 5, 8));
  EXPECT_FALSE(Bitmap::Create(5, -1, 8));
  EXPECT_FALSE(Bitmap::Create(5, 5, 4));
  EXPECT_FALSE(Bitmap::Create(INT_MAX, INT_MAX, 24));        // the byte count overflows 32 bits many times
  EXPECT_FALSE(Bitmap::Create(100, 100, 24, {}, 100 * 300 - 1));  // one byte over the limit
  // 100 pixels of 24 bits are 300 bytes, already a multiple of four, so there is no padding and a
  // limit of exactly 30000 is still met.
  auto fits = Bitmap::Create(100, 100, 24, {}, 100 * 300);
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->stride(), 300u);
  EXPECT_EQ(fits->bytes().size(), 30000u);
}

TEST(Bitmap, RowsAreStoredBottomUpAndCheckedViewsRefuseOtherRows) {
  auto b = Bitmap::Create(3, 2, 8);
  ASSERT_TRUE(b);
  b->SetValueAt(1, 0, 7);  // top line
  b->SetValueAt(2, 1, 9);  // bottom line
  EXPECT_EQ(b->Row(1)[1], 7);
  EXPECT_EQ(b->Row(0)[2], 9);
  // The view covers the padding too: three pixel bytes and one filler.
  EXPECT_EQ(b->Row(0).size(), 4u);
  EXPECT_THROW(b->Row(2), RuntimeError);
  EXPECT_THROW(b->Row(-1), RuntimeError);
  EXPECT_THROW(b->ValueAt(3, 0), RuntimeError);

  // Nine one-bit pixels need a second byte, and pixel 8 is the first one in it.
  auto mono = Bitmap::Create(9, 1, 1, std::vector<Colour>{kBlack, kWhite});
  ASSERT_TRUE(mono);
  mono->SetValueAt(0, 0, 1);
  mono->SetValueAt(8, 0, 1);
  EXPECT_EQ(mono->Row(0)[0], 0x80);  // leftmost pixel in the high bit
  EXPECT_EQ(mono->Row(0)[1], 0x80);
}

TEST(Bitmap, TablesReloadInPart) {
  auto b = Bitmap::Create(1, 1, 8, GreyTable());
  ASSERT_TRUE(b);
  const std::vector<Colour> three{0xFF0000, 0x00FF00, 0x0000FF};
  EXPECT_EQ(b->SetTable(254, three), 2);  // only two entries are left
  // The entry just below the reloaded range keeps its grey.
  EXPECT_EQ(b->Table()[253], 0xFDFDFDu);
  EXPECT_EQ(b->Table()[254], 0xFF0000u);
  EXPECT_EQ(b->Table()[255], 0x00FF00u);
  // A start right behind the last entry is no error; it stores nothing and says so with 0.
  EXPECT_EQ(b->SetTable(256, three), 0);
}

TEST(Blit, DepthChangesGoThroughTheTables) {
  auto strip = Bitmap::Create(3, 1, 8, GreyTable());
  auto rgb = Bitmap::Create(3, 1, 24);
  auto mono = Bitmap::Create(3, 1, 1, std::vector<Colour>{kBlack, kWhite});
  ASSERT_TRUE(strip && rgb && mono);
  Fill(*strip, {{0, 255, 200}});
  std::vector<Colour> custom{0x123456, 0xFFFFFF};
  // Replaces entries 0 and 1 and leaves the pixels alone: stored value 0 now means 0x123456, while
  // 200 and 255 keep their greys.
  strip->SetTable(0, custom);
  Dc s, r, m;
  s.Select(&*strip);
  r.Select(&*rgb);
  m.Select(&*mono);
  ASSERT_TRUE(BitBlt(r, 0, 0, 3, 1, s, 0, 0, kSrcCopy));
  EXPECT_EQ(rgb->ColourAt(0, 0), 0x123456u);
  EXPECT_EQ(rgb->ColourAt(1, 0), 0xFFFFFFu);
  EXPECT_EQ(rgb->ColourAt(2, 0), 0xC8C8C8u);
  // To one bit: white is 1, black and dark colours 0, nearest entry otherwise.
  ASSERT_TRUE(BitBlt(m, 0, 0, 3, 1, s, 0, 0, kSrcCopy));
  // 0xC8 is 55 away from white and 200 away from black in each channel, so the third pixel becomes
  // 1.
  EXPECT_EQ(Values(*mono), (std::vector<std::vector<int>>{{0, 1, 1}}));
  // An operation code the call does not know makes it return false, as does a Dc with no bitmap
  // selected.
  EXPECT_FALSE(BitBlt(r, 0, 0, 3, 1, s, 0, 0, 0x123));
  Dc empty;
  EXPECT_FALSE(BitBlt(r, 0, 0, 3, 1, empty, 0, 0, kSrcCopy));
}

TEST(Blit, AndAndOrWorkOnTheStoredValues) {
  auto dst = Bitmap::Create(2, 1, 24);
  auto src = Bitmap::Create(2, 1, 24);
  ASSERT_TRUE(dst && src);
  dst->SetValueAt(0, 0, 0x0F0F0F);
  dst->SetValueAt(1, 0, 0x00FF00);
  src->SetValueAt(0, 0, 0xFFFFFF);
  src->SetValueAt(1, 0, 0x0000FF);
  Dc d, s;
  d.Select(&*dst);
  s.Select(&*src);
  // 0x0F0F0F & 0xFFFFFF stays 0x0F0F0F, and 0x00FF00 & 0x0000FF gives 0.
  BitBlt(d, 0, 0, 2, 1, s, 0, 0, kSrcAnd);
  EXPECT_EQ(dst->ValueAt(0, 0), 0x0F0F0Fu);
  EXPECT_EQ(dst->ValueAt(1, 0), 0x000000u);
  // Works on the result of the AND above, so the second pixel is 0 | 0x0000FF, with no green left.
  BitBlt(d, 0, 0, 2, 1, s, 0, 0, kSrcPaint);
  EXPECT_EQ(dst->ValueAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(dst->ValueAt(1, 0), 0x0000FFu);
}

TEST(Blit, ClipsToBothBitmaps) {
  auto dst = Bitmap::Create(3, 3, 8, GreyTable());
  auto src = Bitmap::Create(2, 2, 8, GreyTable());
  ASSERT_TRUE(dst && src);
  Fill(*dst, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
  Fill(*src, {{1, 2}, {3, 4}});
  Dc d, s;
  d.Select(&*dst);
  s.Select(&*src);
  // Source rectangle (1,1)..(3,3) sticks out of the source; destination (2,-1) out of the top.
  ASSERT_TRUE(BitBlt(d, 1, 1, 2, 2, s, 1, 1, kSrcCopy));
  // Destination (0,0) lies one step inside the rectangle, so it takes source (1,1), which is 4.
  // Clipping the destination has to move the source start along with it.
  ASSERT_TRUE(BitBlt(d, -1, -1, 2, 2, s, 0, 0, kSrcCopy));
  EXPECT_EQ(Values(*dst), (std::vector<std::vector<int>>{{4, 9, 9}, {9, 4, 9}, {9, 9, 9}}));
}

TEST(StretchBlt, NegativeSourceExtentsMirrorAlsoInPlace) {
  auto b = Bitmap::Create(4, 2, 8, GreyTable());
  ASSERT_TRUE(b);
  const std::vector<std::vector<int>> start{{1, 2, 3, 4}, {5, 6, 7, 8}};
  struct Case {
    // A negative extent runs backwards from the start, which is itself the first pixel taken: sx =
    // 3, sw = -4 reads columns 3, 2, 1, 0.
    int sx, sy, sw, sh;
    std::vector<std::vector<int>> want;
  } cases[] = {
      {3, 0, -4, 2, {{4, 3, 2, 1}, {8, 7, 6, 5}}},   // horizontal
      {0, 1, 4, -2, {{5, 6, 7, 8}, {1, 2, 3, 4}}},   // vertical
      {3, 1, -4, -2, {{8, 7, 6, 5}, {4, 3, 2, 1}}},  // both in one operation
  };
  for (const Case& c : cases) {
    // The previous case mirrored the bitmap in place, so each one needs the start values again.
    Fill(*b, start);
    Dc dc;
    dc.Select(&*b);
    // Source and destination are the same pixels. Writing 4 over the 1 on the left before the
    // right end has read it would lose the 1.
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 4, 2, dc, c.sx, c.sy, c.sw, c.sh, kSrcCopy));
    EXPECT_EQ(Values(*b), c.want) << c.sw << " " << c.sh;
  }
  // Within one bitmap values move as they are, even where the table repeats a colour.
  std::vector<Colour> black(256, kBlack);
  // With every entry black, a copy that went through colours could not tell one index from
  // another.
  b->SetTable(0, black);
  Fill(*b, start);
  {
    Dc dc;
    dc.Select(&*b);
    StretchBlt(dc, 0, 0, 4, 2, dc, 3, 0, -4, 2, kSrcCopy);
    EXPECT_EQ(Values(*b), (std::vector<std::vector<int>>{{4, 3, 2, 1}, {8, 7, 6, 5}}));
  }
  b->SetTable(0, GreyTable());
  // A part of the strip mirrored in place leaves its neighbours alone.
  Fill(*b, start);
  Dc dc;
  dc.Select(&*b);
  // Columns 2 and 1 go to columns 1 and 2, so 1, 2, 3, 4 becomes 1, 3, 2, 4.
  StretchBlt(dc, 1, 0, 2, 2, dc, 2, 0, -2, 2, kSrcCopy);
  EXPECT_EQ(Values(*b), (std::vector<std::vector<int>>{{1, 3, 2, 4}, {5, 7, 6, 8}}));
}

TEST(StretchBlt, NearestPixelByDefaultBoxAverageInHalftone) {
  auto src = Bitmap::Create(2, 2, 24);
  auto dst = Bitmap::Create(4, 4, 24);
  ASSERT_TRUE(src && dst);
  src->SetValueAt(0, 0, 0xFF0000);
  src->SetValueAt(1, 0, 0x00FF00);
  src->SetValueAt(0, 1, 0x0000FF);
  src->SetValueAt(1, 1, 0xFFFFFF);
  Dc s, d;
  s.Select(&*src);
  d.Select(&*dst);
  // Each source pixel covers a 2 by 2 block, so (1,1) still shows source (0,0) and (2,1) already
  // shows source (1,0).
  StretchBlt(d, 0, 0, 4, 4, s, 0, 0, 2, 2, kSrcCopy);
  EXPECT_EQ(dst->ValueAt(1, 1), 0xFF0000u);
  EXPECT_EQ(dst->ValueAt(2, 1), 0x00FF00u);
  EXPECT_EQ(dst->ValueAt(3, 3), 0xFFFFFFu);
  d.SetStretchMode(kHalftone);
  StretchBlt(d, 0, 0, 1, 1, s, 0, 0, 2, 2, kSrcCopy);
  // Each channel sums to 510; a quarter is 127.5, which rounds up to 128, or 0x80.
  EXPECT_EQ(dst->ValueAt(0, 0), 0x808080u);  // (255 + 0 + 0 + 255) / 4 in each channel, rounded
  d.SetStretchMode(kColorOnColor);
  StretchBlt(d, 0, 0, 1, 1, s, 0, 0, 2, 2, kSrcCopy);
  EXPECT_EQ(dst->ValueAt(0, 0), 0xFFFFFFu);  // the source pixel under the centre
}

TEST(FillRect, FillsTheClippedRectangleWithTheStoredValueOfTheColour) {
  auto mono = Bitmap::Create(10, 2, 1, std::vector<Colour>{kBlack, kWhite});
  ASSERT_TRUE(mono);
  Dc m;
  m.Select(&*mono);
  ASSERT_TRUE(FillRect(m, 7, -3, 20, 1, kWhite));
  EXPECT_EQ(Values(*mono), (std::vector<std::vector<int>>{{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
  Dc empty;
  EXPECT_FALSE(FillRect(empty, 0, 0, 1, 1, kWhite));
}

TEST(DrawIndexed, LandsAsItsOwnIndicesWhenItsColoursEqualTheTable) {
  std::vector<Colour> identity(256);
  std::vector<Rgba> colours(256);
  for (int i = 0; i < 256; ++i) {
    // Entry i is the same colour in both tables, so matching colours must lead back to index i.
    identity[i] = static_cast<Colour>(i);
    colours[i] = Rgba{0, 0, static_cast<std::uint8_t>(i), 255};
  }
  auto strip = Bitmap::Create(5, 2, 8, identity);
  ASSERT_TRUE(strip);
  Fill(*strip, {{77, 77, 77, 77, 77}, {77, 77, 77, 77, 77}});
  const std::vector<std::uint8_t> indices{200, 3, 9, 250, 0, 1};
  Dc dc;
  dc.Select(&*strip);
  // The last field, 9, names the index that is not drawn: the third pixel of the top line keeps
  // the 77 below it.
  IndexedPixels picture{3, 2, indices, colours, 9};
  ASSERT_TRUE(DrawIndexed(dc, 2, 0, 3, 2, picture));
  EXPECT_EQ(Values(*strip), (std::vector<std::vector<int>>{{77, 77, 200, 3, 77}, {77, 77, 250, 0, 1}}));
  // Indices past a short table draw black (index 0 of this table).
  IndexedPixels shortTable{3, 2, indices, std::span<const Rgba>(colours).first(4), -1};
  // Four colours reach index 3, which stays 3, while 200 lies past them and lands as 0.
  ASSERT_TRUE(DrawIndexed(dc, 0, 0, 3, 2, shortTable));
  EXPECT_EQ(strip->ValueAt(0, 0), 0u);
  EXPECT_EQ(strip->ValueAt(1, 0), 3u);
}

}  // namespace
}  // namespace kavo::gdi
