// The encoder: every frame written back decodes with giflib to the frame's indices and colours.
#include <gtest/gtest.h>

#include <random>

#include "tests/anigif/anigif_fixture.h"

namespace kavo::anigif_testing {
namespace {

class Encode : public AniGifTest {
 protected:
  // Checks one encoded frame against the control's strip and table; returns giflib's reading.
  Slurped CheckFrame(ucAniGIF& c, int k) {
    // AnimatedGIF takes no frame number and encodes the current frame, so the caller must have
    // stepped the control to frame k.
    const GifPicturePtr picture = c.AnimatedGIF();
    EXPECT_NE(picture, nullptr);
    if (!picture) return {};
    const Slurped got = Slurp(picture->bytes);
    EXPECT_TRUE(got.ok);
    // The checks below read frames[0], and ASSERT macros cannot leave a function that returns a
    // value.
    if (got.frames.size() != 1) {
      ADD_FAILURE() << "frames: " << got.frames.size();
      return got;
    }
    const FrameRecord& f = c.Frames()[k - 1];
    EXPECT_EQ(got.frames[0].indices, StripIndices(c, k));
    const auto& table = c.Palette(f.paletteIndex);
    // table[256] holds the number of colours in use; the entries past it must come back as zeros.
    std::vector<std::uint32_t> colours(table.begin(), table.begin() + table[256]);
    colours.resize(256, 0);
    EXPECT_EQ(got.frames[0].colours, colours);
    EXPECT_EQ(got.frames[0].transparent, f.hasTransparency ? f.transparentIndex : -1);
    EXPECT_EQ(got.frames[0].delayCs, 0);
    // Sub-blocks carry 254 bytes, the last one fewer, none is empty.
    const Bytes& b = picture->bytes;
    // Offset of the first length byte: 13 of signature and screen descriptor, 256 * 3 of colours,
    // 8 of control extension if transparent, 10 of image descriptor, 1 of code size. That is 792,
    // or 800 with transparency.
    std::size_t at = 13 + 768 + (f.hasTransparency ? 8 : 0) + 10 + 1;
    std::vector<int> sizes;
    // Ends on the zero terminator, where at stays for the size check below.
    while (at < b.size() && b[at] != 0) {
      sizes.push_back(b[at]);
      at += b[at] + 1;
    }
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 254);
    EXPECT_EQ(b.size(), at + 2);  // the terminator, then the trailer
    EXPECT_EQ(b.back(), 0x3B);
    return got;
  }
};

TEST_F(Encode, EveryFrameDecodesToItsIndicesAndColours) {
  for (const Generated& g : GeneratedAnimations()) {
    SCOPED_TRACE(g.name);
    ucAniGIF& c = Host();
    c.SetDelayAnimation(2);
    ASSERT_TRUE(LoadBytes(c, Make(g)));
    loop.Advance(20);
    for (int k = 1; k <= c.FrameCount(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      if (k > 1) c.SetAction(3);
      CheckFrame(c, k);
    }
  }
}

TEST_F(Encode, NoiseUsesUpTheCodesAndStartsOver) {
  // 256 x 256 pixels of 256 colours at random: the code table fills many times.
  std::mt19937 random(1);
  Bytes indices(256 * 256);
  for (auto& v : indices) v = static_cast<std::uint8_t>(random());
  std::vector<std::uint32_t> colours(256);
  // The low byte is 3 * i modulo 256, so all 256 colours differ.
  for (std::uint32_t i = 0; i < 256; ++i) colours[i] = i * 0x010203u & 0xFFFFFF;
  const Bytes gif = Stream::Header("GIF89a", 256, 256, 8, colours).ImageOf(0, 0, 256, 256, indices).Trailer().bytes;
  ucAniGIF& c = Host(256, 256);
  ASSERT_TRUE(LoadBytes(c, gif));
  // CheckFrame compares with the strip, so a decoding error would pass there unless the strip is
  // first held to the source.
  ASSERT_EQ(StripIndices(c, 1), indices);
  CheckFrame(c, 1);
}

TEST_F(Encode, AShortLocalTableFillsTheRestWithZeros) {
  const Bytes gif = Stream::Header("GIF89a", 3, 1, 0).ImageOf(0, 0, 3, 1, {0, 3, 2}, 2).Trailer().bytes;
  ucAniGIF& c = Host(3, 1);
  ASSERT_TRUE(LoadBytes(c, gif));
  const Slurped got = CheckFrame(c, 1);
  ASSERT_EQ(got.frames.size(), 1u);
  // The local table has four colours; the fifth entry is the first one filled with zero.
  EXPECT_EQ(std::vector<std::uint32_t>(got.frames[0].colours.begin(), got.frames[0].colours.begin() + 5),
            (std::vector<std::uint32_t>{0xFF0000, 0xFF0100, 0xFF0200, 0xFF0300, 0}));
}

TEST_F(Encode, AMirroredFrameEncodesMirroredAndATransparentOneKeepsItsIndex) {
  const Bytes gif = Stream::Header("GIF89a", 3, 1, 2).Control(0, 9, 2).ImageOf(0, 0, 3, 1, {0, 1, 2}).Trailer().bytes;
  ucAniGIF& c = Host(3, 1);
  ASSERT_TRUE(LoadBytes(c, gif));
  c.SetMirrored(1);
  const Slurped got = CheckFrame(c, 1);
  ASSERT_EQ(got.frames.size(), 1u);
  EXPECT_EQ(got.frames[0].indices, (Bytes{2, 1, 0}));
  // Mirroring moves pixels, not colours: index 2 goes from the last column to the first and stays
  // the transparent one.
  EXPECT_EQ(got.frames[0].transparent, 2);
}

}  // namespace
}  // namespace kavo::anigif_testing
