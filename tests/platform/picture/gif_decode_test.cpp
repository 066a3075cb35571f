/*
 * Feeds GIF files built in memory to the decoder and compares the pictures it gives with colours
 * worked out on the test's side. Small files are spelled out byte by byte, so that tests can patch
 * them at known offsets; larger ones go from a list of frames through giflib's encoder. Both kinds
 * are also shortened, damaged or given absurd sizes to see that the decoder answers with an empty
 * result. The palette of encoded files and the colours expected from them follow one formula kept
 * in two places, which must change together.
 */
#include "platform/picture/gif_decode.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kavo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// LZW codes of `bits` width packed least significant bit first, as GIF image data is stored.
Bytes PackCodes(std::initializer_list<int> codes, int bits) {
  // New codes enter above the bits still waiting, and whole bytes leave from the bottom. With
  // three-bit codes 4, 0, 1 the accumulator holds 4 + (1 << 6) = 0x44 after nine bits, so 0x44
  // goes out and one zero bit stays for the next byte.
  Bytes out;
  unsigned accumulator = 0;
  int filled = 0;
  for (int code : codes) {
    accumulator |= static_cast<unsigned>(code) << filled;
    filled += bits;
    while (filled >= 8) {
      out.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
      accumulator >>= 8;
      filled -= 8;
    }
  }
  // Leftover bits are padded with zeros at the top: ten three-bit codes make 30 bits, three full
  // bytes and a fourth holding six.
  if (filled > 0) out.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
  return out;
}

void Append(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}

// A 3 × 2 GIF written byte by byte: four colours, index 3 transparent. The image data restarts
// the code table (clear code 4) every two pixels so every code stays three bits wide.
//   row 0: red, green, transparent      row 1: blue, transparent, red
Bytes HandMadeGif() {
  Bytes gif;
  Append(gif, {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x81, 0, 0});
  Append(gif, {255, 0, 0, /**/ 0, 255, 0, /**/ 0, 0, 255, /**/ 255, 255, 255});
  Append(gif, {0x21, 0xF9, 4, 0x01, 0, 0, 3, 0});  // graphics control: transparent index 3
  Append(gif, {0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0});  // image at 0,0, 3 × 2, no local table
  // Code 5 ends the data. The codes pack into four bytes, which fit a single sub-block, so one
  // length byte in front is enough.
  const Bytes data = PackCodes({4, 0, 1, 4, 3, 2, 4, 3, 0, 5}, 3);
  gif.push_back(2);  // minimum code size
  gif.push_back(static_cast<std::uint8_t>(data.size()));
  gif.insert(gif.end(), data.begin(), data.end());
  Append(gif, {0, 0x3B});
  return gif;
}

// GIFs made with giflib's encoder, for the cases that need larger images.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  // -1 writes no graphics control extension at all; 0 and up name the transparent index.
  int transparent = -1;
  std::vector<std::uint8_t> pixels;  // row-major, in display order
};

// giflib hands over its output in pieces through this callback. UserData is the first argument
// given to EGifOpen, here the vector being filled, and a returned count other than `length` means
// a failed write to giflib.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Keeps the order a GIF needs: screen descriptor, then for each frame its control extension, image
// descriptor and rows. The result is a complete file only once EGifCloseFile has added the
// trailer. A frame must hold width * height pixels, since its rows are cut out without a check.
Bytes EncodeGif(int screen_width, int screen_height, const std::vector<Frame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, &WriteToVector, &error);
  EXPECT_NE(gif, nullptr);
  // giflib copies the map when the screen descriptor is put, so this one stays ours and is freed
  // at the end.
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i)
    map->Colors[i] =
        GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i), static_cast<GifByteType>(i / 2)};
  // The version is part of the file's first bytes, so it must be chosen before the screen
  // descriptor is written.
  EGifSetGifVersion(gif, true);
  EXPECT_EQ(EGifPutScreenDesc(gif, screen_width, screen_height, 8, 0, map), GIF_OK);
  for (const Frame& frame : frames) {
    if (frame.transparent >= 0) {
      GraphicsControlBlock control{};
      control.TransparentColor = frame.transparent;
      GifByteType extension[4];
      const auto length = EGifGCBToExtension(&control, extension);
      EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlace, nullptr),
              GIF_OK);
    // giflib sets the interlace flag but stores rows as they come, so the four passes are laid out
    // here. For height 5 the order is 0, then 4, then 2, then 1 and 3.
    std::vector<int> order;
    if (frame.interlace) {
      for (int row = 0; row < frame.height; row += 8) order.push_back(row);
      for (int row = 4; row < frame.height; row += 8) order.push_back(row);
      for (int row = 2; row < frame.height; row += 4) order.push_back(row);
      for (int row = 1; row < frame.height; row += 2) order.push_back(row);
    } else {
      for (int row = 0; row < frame.height; ++row) order.push_back(row);
    }
    for (int row : order) {
      std::vector<GifPixelType> line(frame.pixels.begin() + row * frame.width,
                                     frame.pixels.begin() + (row + 1) * frame.width);
      EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
    }
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);
  return out;
}

// The colour expected for index i in a file from EncodeGif; index 20, say, is 20, 235, 10 and
// opaque.
Rgba PaletteColour(int i) {
  return Rgba{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 255};
}

// Steps of 7 across and 13 down make neighbouring pixels differ, so a shifted or swapped row shows
// up. Indices wrap at 256; an 8 × 5 frame peaks at 7 * 7 + 4 * 13 = 101.
Frame Gradient(int width, int height) {
  Frame frame;
  frame.width = width;
  frame.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) % 256));
  return frame;
}

constexpr Rgba kClear{0, 0, 0, 0};

TEST(GifDecode, HandMadeGifKeepsColoursAndTransparency) {
  const auto picture = DecodeGif(HandMadeGif());
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width(), 3);
  ASSERT_EQ(picture->height(), 2);
  EXPECT_EQ(picture->at(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(picture->at(1, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(picture->at(2, 0).a, 0);
  EXPECT_EQ(picture->at(0, 1), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(picture->at(1, 1).a, 0);
  EXPECT_EQ(picture->at(2, 1), (Rgba{255, 0, 0, 255}));
}

// Painters take such a picture's pixels as they are; any write, whatever it writes, withdraws that.
TEST(GifDecode, ADecodedPictureIsVouchedOpaqueOrClearUntilItsPixelsAreWritten) {
  for (const Bytes& gif : {HandMadeGif(), EncodeGif(8, 5, {Gradient(3, 2)})}) {
    auto picture = DecodeGif(gif);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(std::as_const(*picture).OpaqueOrClear());
    picture->at(0, 0) = Rgba{10, 20, 30, 128};
    EXPECT_FALSE(picture->OpaqueOrClear());
  }
  Picture fresh(2, 2, Rgba{1, 2, 3, 255});
  EXPECT_TRUE(fresh.OpaqueOrClear());
  fresh.pixels()[3] = Rgba{1, 2, 3, 0};
  EXPECT_FALSE(fresh.OpaqueOrClear());
  EXPECT_FALSE(Picture(2, 2, Rgba{1, 2, 3, 0}).OpaqueOrClear()) << "a clear pixel that keeps a colour";
  EXPECT_FALSE(Picture(2, 2, Rgba{1, 2, 3, 128}).OpaqueOrClear());
}

// Opaque only where the image fills the screen and no pixel of it is the transparent index.
TEST(GifDecode, ADecodedPictureIsVouchedOpaqueOnlyWhereNoPixelCanBeClear) {
  Frame whole = Gradient(8, 5);
  Frame unused = whole;
  unused.transparent = 255;  // the gradient's indices stop well below
  Frame used = whole;
  // This is index 49, which no other pixel of the 8 × 5 gradient has.
  used.transparent = used.pixels[7];
  Frame part = Gradient(7, 5);
  struct Case {
    const char* what;
    Bytes gif;
    bool opaque;
  } cases[] = {
      {"no transparency", EncodeGif(8, 5, {whole}), true},
      {"a transparent index no pixel uses", EncodeGif(8, 5, {unused}), true},
      {"a transparent index one pixel uses", EncodeGif(8, 5, {used}), false},
      {"an image short of the screen", EncodeGif(8, 5, {part}), false},
      {"the hand-made one with its clear pixels", HandMadeGif(), false},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto picture = DecodeGif(k.gif);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(std::as_const(*picture).Opaque(), k.opaque);
    EXPECT_TRUE(std::as_const(*picture).OpaqueOrClear());
    bool allOpaque = true;
    for (const Rgba& p : std::as_const(*picture).pixels()) allOpaque = allOpaque && p.a == 255;
    EXPECT_EQ(allOpaque, k.opaque) << "what the pixels are";
    // The value written is opaque, so where the picture was opaque its pixels still are. Opaque()
    // must say no all the same: it reports a remembered promise, not a fresh look at the pixels.
    picture->at(0, 0) = Rgba{1, 2, 3, 255};
    EXPECT_FALSE(picture->Opaque()) << "a write withdraws it";
  }
  EXPECT_TRUE(Picture(2, 2, Rgba{1, 2, 3, 255}).Opaque());
  EXPECT_FALSE(Picture(2, 2, Rgba{}).Opaque());
}

TEST(GifDecode, WithoutControlExtensionEveryIndexIsOpaque) {
  Bytes gif = HandMadeGif();
  // Drop the eight bytes of the graphics control extension: index 3 is then plain white.
  const std::size_t extension = 13 + 12;
  gif.erase(gif.begin() + extension, gif.begin() + extension + 8);
  const auto picture = DecodeGif(gif);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->at(2, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(picture->at(1, 1), (Rgba{255, 255, 255, 255}));
}

TEST(GifDecode, FirstImageIsPlacedOnTheLogicalScreen) {
  Frame frame = Gradient(3, 2);
  frame.left = 4;
  frame.top = 2;
  const auto picture = DecodeGif(EncodeGif(8, 5, {frame}));
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width(), 8);
  ASSERT_EQ(picture->height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) {
      // The 3 × 2 image covers x 4 to 6 and y 2 to 3. At (5, 3) the index is pixels[1 * 3 + 1],
      // which is 7 + 13 = 20.
      const bool inside = x >= 4 && x < 7 && y >= 2 && y < 4;
      const Rgba expected = inside ? PaletteColour(frame.pixels[(y - 2) * 3 + (x - 4)]) : kClear;
      EXPECT_EQ(picture->at(x, y), expected) << x << "," << y;
    }
}

TEST(GifDecode, TheScreenSizeComesFromTheHeaderAloneAndIsThePicturesSize) {
  const Bytes gif = EncodeGif(8, 5, {Gradient(3, 2)});
  EXPECT_EQ(GifScreenSize(gif), (std::pair<int, int>(8, 5)));
  Bytes zero = gif;
  // Bytes 6 and 7 are the width, low byte first, so 0x60, 0xEA further down means 60000; the
  // height follows in bytes 8 and 9.
  zero[6] = zero[7] = 0;
  EXPECT_FALSE(GifScreenSize(zero).has_value()) << "no size named: the caller decodes";
  Bytes huge = gif;
  huge[6] = 0x60;
  huge[7] = 0xEA;
  EXPECT_FALSE(GifScreenSize(huge).has_value());
  EXPECT_FALSE(GifScreenSize(std::span<const std::uint8_t>(gif).first(8)).has_value());
}

TEST(GifDecode, FramePastTheScreenIsClipped) {
  Frame frame = Gradient(6, 6);
  frame.left = 2;
  frame.top = 3;
  const auto picture = DecodeGif(EncodeGif(4, 4, {frame}));
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width(), 4);
  ASSERT_EQ(picture->height(), 4);
  // Only columns 2 and 3 of row 3 lie both on the screen and in the frame, and screen (3, 3) is
  // the second pixel of the frame's top row.
  EXPECT_EQ(picture->at(3, 3), PaletteColour(frame.pixels[0 * 6 + 1]));
  EXPECT_EQ(picture->at(1, 3), kClear);
}

TEST(GifDecode, InterlacedRowsLandInDisplayOrder) {
  // The heights leave passes empty or short: 1 fills only the first pass, 2 the first and last, 5
  // is the least that uses all four, and 9 gives the first pass a second row.
  for (int height : {1, 2, 3, 5, 8, 9, 17, 30}) {
    Frame frame = Gradient(5, height);
    frame.interlace = true;
    const auto picture = DecodeGif(EncodeGif(5, height, {frame}));
    ASSERT_TRUE(picture.has_value()) << height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(picture->at(x, y), PaletteColour(frame.pixels[y * 5 + x]))
            << "height " << height << " at " << x << "," << y;
  }
}

TEST(GifDecode, OnlyTheFirstImageAndItsOwnTransparencyCount) {
  Frame first = Gradient(4, 4);
  Frame second = Gradient(4, 4);
  second.transparent = first.pixels[0];  // must not apply to the first image
  // Were this image drawn over the first, both pixels checked below would show index 9 instead of
  // 0 and 60.
  for (auto& p : second.pixels) p = 9;
  const auto picture = DecodeGif(EncodeGif(4, 4, {first, second}));
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->at(0, 0), PaletteColour(first.pixels[0]));
  EXPECT_EQ(picture->at(3, 3), PaletteColour(first.pixels[15]));
}

TEST(GifDecode, EveryTruncationFailsCleanlyUpToTheTrailer) {
  for (const Bytes& whole : {HandMadeGif(), EncodeGif(40, 30, {Gradient(40, 30)})}) {
    ASSERT_TRUE(DecodeGif(whole).has_value());
    // Without the trailer the first image is complete: decoders take it.
    EXPECT_TRUE(DecodeGif(std::span(whole).first(whole.size() - 1)).has_value());
    // Stops short of size - 1, the length accepted just above. The longest cut tried lacks the
    // empty sub-block that closes the image data, and must fail even with its pixel codes whole.
    for (std::size_t length = 0; length + 1 < whole.size(); ++length) {
      // A copy of exactly `length` bytes, so a read past the end is caught by the sanitiser.
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_FALSE(DecodeGif(cut).has_value()) << "cut at " << length << " of " << whole.size();
    }
  }
}

TEST(GifDecode, MalformedFilesAreRefused) {
  const Bytes good = HandMadeGif();
  struct Case {
    const char* what;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  };
  // Offsets are sums of the parts ahead: header 13, colour table 12, control extension 8,
  // descriptor 10. The width sits 5 bytes into the descriptor, at 38, and the code size right
  // after the descriptor, at 43. Patches overwrite in place, so the file's length stays the same.
  const std::vector<Case> cases = {
      {"bad signature", 0, {'P', 'N', 'G'}},
      {"image of zero width", 13 + 12 + 8 + 5, {0, 0}},
      {"trailer before any image", 13 + 12, {0x3B}},
      {"unknown record instead of the image", 13 + 12 + 8, {0x7F}},
      {"code size beyond the limit", 13 + 12 + 8 + 10, {12}},
  };
  for (const Case& c : cases) {
    Bytes gif = good;
    std::copy(c.bytes.begin(), c.bytes.end(), gif.begin() + static_cast<std::ptrdiff_t>(c.offset));
    EXPECT_FALSE(DecodeGif(gif).has_value()) << c.what;
  }
  EXPECT_FALSE(DecodeGif(Bytes{}).has_value());
  // No colour table anywhere: nothing to give the pixels a colour.
  Bytes no_table;
  // The flag bytes of both the screen and the image are 0, so no table is announced. The data
  // itself decodes: 0x44, 0x01 unpack to clear, index 0, end.
  Append(no_table, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x00, 0, 0});
  Append(no_table, {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B});
  EXPECT_FALSE(DecodeGif(no_table).has_value());
}

TEST(GifDecode, AbsurdSizesAreRefusedBeforeAllocating) {
  // Logical screen 60000 × 60000 around a 1 × 1 image; and an image descriptor of 40000 × 40000.
  Bytes huge_screen = EncodeGif(2, 2, {Gradient(1, 1)});
  huge_screen[6] = 0x60;
  huge_screen[7] = 0xEA;
  huge_screen[8] = 0x60;
  huge_screen[9] = 0xEA;
  EXPECT_FALSE(DecodeGif(huge_screen).has_value());

  Bytes huge_image = HandMadeGif();
  const std::size_t descriptor = 13 + 12 + 8;
  // The screen stays 3 × 2, so the refusal has to come from the image's own size.
  huge_image[descriptor + 5] = 0x40;
  huge_image[descriptor + 6] = 0x9C;
  huge_image[descriptor + 7] = 0x40;
  huge_image[descriptor + 8] = 0x9C;
  EXPECT_FALSE(DecodeGif(huge_image).has_value());
}

TEST(GifDecode, CorruptedBytesNeverCrash) {
  // Every byte in turn replaced by a few hostile values: each result is a clean failure or a
  // picture within the limits; the sanitiser build catches any stray read or write.
  const Bytes good = EncodeGif(24, 16, {Gradient(24, 16)});
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (std::uint8_t value : {0x00, 0xFF, 0x80, 0x0C}) {
      Bytes gif = good;
      gif[i] = value;
      const auto picture = DecodeGif(gif);
      // Some damage, such as a changed palette byte, leaves a file that still decodes, so either
      // outcome passes; a picture must only keep to the limits and have width * height pixels.
      if (picture) {
        EXPECT_LE(picture->width(), kMaxGifSide);
        EXPECT_LE(static_cast<long long>(picture->width()) * picture->height(), kMaxGifPixels);
        EXPECT_EQ(picture->pixels().size(), static_cast<std::size_t>(picture->width()) * picture->height());
      }
    }
  }
}

TEST(GifDecode, FromFile) {
  // The process id keeps test runs side by side from sharing one file.
  const auto path = std::filesystem::temp_directory_path() / ("kavo-gif-test-" + std::to_string(::getpid()) + ".gif");
  const Bytes gif = HandMadeGif();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  }
  const auto picture = DecodeGifFile(path);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->at(2, 1), (Rgba{255, 0, 0, 255}));
  std::filesystem::remove(path);
  EXPECT_FALSE(DecodeGifFile(path).has_value());
}

}  // namespace
}  // namespace kavo
