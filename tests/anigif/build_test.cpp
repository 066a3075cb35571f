// Frame building against giflib: every frame of GIFs made by ImageMagick and gifsicle lands in the
// strip as the indices giflib decodes, with giflib's tables, delays, disposal, transparency and
// loop count.
#include <gtest/gtest.h>

#include "tests/anigif/anigif_fixture.h"

namespace kavo::anigif_testing {
namespace {

class Build : public AniGifTest {};

TEST_F(Build, EveryFrameAsGiflibReadsIt) {
  for (const Generated& g : GeneratedAnimations()) {
    SCOPED_TRACE(g.name);
    const Bytes gif = Make(g);
    const Slurped want = Slurp(gif);
    ASSERT_TRUE(want.ok);
    ucAniGIF& control = Host();
    control.SetDelayAnimation(0);  // every frame built at once
    ASSERT_TRUE(LoadBytes(control, gif));
    ASSERT_EQ(control.FrameCount(), static_cast<int>(want.frames.size()));
    EXPECT_EQ(control.loops(), std::max(want.loopCount, 0));
    for (std::size_t i = 0; i < want.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      const SlurpedFrame& w = want.frames[i];
      const FrameRecord& f = control.Frames()[i];
      EXPECT_EQ(std::vector<int>({f.left, f.top, f.width, f.height}), std::vector<int>({w.left, w.top, w.width, w.height}));
      EXPECT_EQ(StripIndices(control, static_cast<int>(i) + 1), w.indices);
      const auto& table = control.Palette(f.paletteIndex);
      EXPECT_EQ(std::vector<std::uint32_t>(table.begin(), table.begin() + table[256]), w.colours);
      EXPECT_EQ(f.delayMs, w.delayCs * 10);
      // Restoring what lies under the first frame means nothing: it is kept.
      EXPECT_EQ(f.disposal, w.disposal == 3 && i == 0 ? 0 : w.disposal);
      EXPECT_EQ(f.hasTransparency, w.transparent >= 0 ? 1 : 0);
      if (w.transparent >= 0) {
        EXPECT_EQ(f.transparentIndex, w.transparent);
      }
    }
    // A run-mode load keeps no stream once every frame is built.
    EXPECT_TRUE(control.GifData().empty());
  }
}

}  // namespace
}  // namespace kavo::anigif_testing
