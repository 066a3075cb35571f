// Frame drawing at pixels: the control's paints against ImageMagick's composition of the same
// GIFs, and the drawing rules one stream at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/anigif/anigif_fixture.h"

namespace kavo::anigif_testing {
namespace {

constexpr Rgba kBack{0, 0, 255, 255};  // the hosted control's BackColor

class Draw : public AniGifTest {
 protected:
  // Paints the current frame and returns what the control shows.
  const Picture& Paint(ucAniGIF& control) {
    control.Refresh();
    return Shown(control);
  }
  // What the last paint showed. (Painting a frame again composes it again over its own disposal,
  // so a step's paint is read as it is.)
  const Picture& Shown(ucAniGIF& control) {
    EXPECT_NE(control.Shown(), nullptr);
    shown = control.Shown();
    return *shown;
  }
  PicturePtr shown;
};

Rgba Pixel(std::uint32_t rgb) {
  return Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255};
}

TEST_F(Draw, EveryFrameAtScaleOneAsImageMagickComposesIt) {
  for (const Generated& g : GeneratedAnimations()) {
    SCOPED_TRACE(g.name);
    const Bytes gif = Make(g);
    const Bytes want = Coalesce(gif, "rgb(0,0,255)");
    const int screenW = gif[6] | gif[7] << 8, screenH = gif[8] | gif[9] << 8;
    ucAniGIF& control = Host(64, 48);
    control.SetStretch(0);
    control.SetDelayAnimation(2);  // built, not playing
    ASSERT_TRUE(LoadBytes(control, gif));
    loop.Advance(25);
    const int n = control.FrameCount();
    ASSERT_EQ(want.size(), static_cast<std::size_t>(n) * screenW * screenH * 3);
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      if (k > 1) control.SetAction(3);  // which paints
      ASSERT_EQ(control.CurrentFrame(), k);
      const Picture& got = k == 1 ? Paint(control) : Shown(control);
      int wrong = 0;
      for (int y = 0; y < std::min(screenH, got.height()); ++y)
        for (int x = 0; x < std::min(screenW, got.width()); ++x) {
          const std::size_t at = ((static_cast<std::size_t>(k - 1) * screenH + y) * screenW + x) * 3;
          if (got.at(x, y) != Rgba{want[at], want[at + 1], want[at + 2], 255} && wrong++ < 3)
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(got.at(x, y).r) << " " << int(got.at(x, y).g) << " "
                          << int(got.at(x, y).b) << " want " << int(want[at]) << " " << int(want[at + 1]) << " " << int(want[at + 2]);
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(Draw, AnOpaqueFrameAfterATransparentOneDrawsItsColours) {
  // No canvas (both frames dispose to background): frame 2 draws straight after frame 1, with
  // the same table, and its pixels are frame 1's transparent index.
  const Bytes gif = Stream::Header("GIF89a", 2, 1, 2, {0x102030, 0xC0FFEE, 0x333333, 0x444444})
                        .Control(2, 0, 1).Image(0, 0, 2, 1, 0, 1)
                        .Control(2, 0).Image(0, 0, 2, 1, 0, 1)
                        .Trailer().bytes;
  ucAniGIF& control = Host(2, 1);
  control.SetDelayAnimation(2);
  ASSERT_TRUE(LoadBytes(control, gif));
  loop.Advance(25);
  ASSERT_EQ(control.CanvasBitmap(), nullptr);
  EXPECT_EQ(Paint(control).at(0, 0), kBack);  // frame 1: all transparent
  control.SetAction(3);
  EXPECT_EQ(Shown(control).at(1, 0), Pixel(0xC0FFEE));
}

TEST_F(Draw, ATransparentStillFrameShowsTheBackground) {
  const Bytes gif = Stream::Header("GIF89a", 2, 1, 2, {0x102030, 0xC0FFEE}).Control(0, 0, 1).Image(0, 0, 2, 1, 0, 1).Trailer().bytes;
  ucAniGIF& control = Host(2, 1);
  ASSERT_TRUE(LoadBytes(control, gif));
  EXPECT_EQ(Paint(control).at(0, 0), kBack);
  EXPECT_EQ(Paint(control).at(1, 0), kBack);
}

TEST_F(Draw, StretchModesScaleAndSizeTheControl) {
  // A 40 x 30 GIF in controls of other sizes; mode 1, 3 and 4 fit the control to what is drawn.
  const Bytes gif = Magick("-size 40x30 gradient:red-blue -size 40x30 xc:green");
  struct Case {
    int mode, w, h;
    float scaleX, scaleY;
    int fittedW, fittedH;
  } cases[] = {
      {0, 20, 10, 1, 1, 20, 10},      // smaller: scale 1, nothing resized, the top left drawn
      {1, 80, 90, 2, 2, 80, 60},      // the smaller ratio in both directions
      {2, 80, 90, 2, 3, 80, 90},      // each direction its own ratio
      {3, 120, 90, 1, 1, 40, 30},     // larger both ways: unscaled
      {3, 120, 15, 0.5, 0.5, 20, 15}, // larger one way only: shrunk by the smaller ratio
      {4, 7, 7, 1, 1, 40, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " in " + std::to_string(c.w) + "x" + std::to_string(c.h));
    ucAniGIF& control = Host(c.w, c.h);
    control.SetStretch(c.mode);
    ASSERT_TRUE(LoadBytes(control, gif));
    EXPECT_FLOAT_EQ(control.Canvas().scaleX, c.scaleX);
    EXPECT_FLOAT_EQ(control.Canvas().scaleY, c.scaleY);
    EXPECT_EQ(control.ScaleWidthPx(), c.fittedW);
    EXPECT_EQ(control.ScaleHeightPx(), c.fittedH);
    const Picture& got = Paint(control);
    // The last row drawn: the blue end of the gradient, or its red start when clipped at row 9.
    const int drawnW = std::min(c.fittedW, static_cast<int>(std::lround(40 * c.scaleX)));
    const int drawnH = std::min(c.fittedH, static_cast<int>(std::lround(30 * c.scaleY)));
    const Rgba corner = got.at(drawnW - 1, drawnH - 1);
    if (c.mode == 0)
      EXPECT_GT(corner.r, corner.b);
    else
      EXPECT_GT(corner.b, 200);
  }
}

TEST_F(Draw, MirroredThenMirroredBothWaysFlipsOnlyWhatChanged) {
  // A 3 x 2 frame of indices 0..5 in distinct colours.
  Stream s = Stream::Header("GIF89a", 3, 2, 3, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF});
  s.ImageOf(0, 0, 3, 2, {0, 1, 2, 3, 4, 5}).Trailer();
  const Rgba colours[6] = {Pixel(0xFF0000), Pixel(0x00FF00), Pixel(0x0000FF), Pixel(0xFFFF00), Pixel(0x00FFFF), Pixel(0xFF00FF)};
  ucAniGIF& control = Host(3, 2);
  ASSERT_TRUE(LoadBytes(control, s.bytes));
  const auto rows = [&](const Picture& p) {
    std::vector<int> out;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) out.push_back(static_cast<int>(std::find(colours, colours + 6, p.at(x, y)) - colours));
    return out;
  };
  EXPECT_EQ(rows(Paint(control)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  control.SetMirrored(1);
  EXPECT_EQ(rows(Paint(control)), (std::vector<int>{2, 1, 0, 5, 4, 3}));
  control.SetMirrored(3);
  EXPECT_EQ(rows(Paint(control)), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(control.Mirrored(), 3);
  control.SetMirrored(4);  // ignored
  EXPECT_EQ(control.Mirrored(), 3);
}

TEST_F(Draw, AFrameWithoutPixelsDrawsNothing) {
  const Bytes gif = Stream::Header("GIF89a", 2, 1, 2, {0x102030, 0xC0FFEE}).Image(0, 0, 2, 1, 0, 1).Image(1, 0, 0, 0).Trailer().bytes;
  ucAniGIF& control = Host(2, 1);
  control.SetDelayAnimation(2);
  ASSERT_TRUE(LoadBytes(control, gif));
  loop.Advance(25);
  ASSERT_EQ(control.FrameCount(), 2);
  const Rgba first = Paint(control).at(1, 0);
  control.SetAction(3);
  EXPECT_EQ(Shown(control).at(1, 0), first);
  EXPECT_EQ(control.AnimatedGIF(), nullptr);  // nor does it encode
}

}  // namespace
}  // namespace kavo::anigif_testing
