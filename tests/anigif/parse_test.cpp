// Splitting streams into frame records: hand-made streams, each showing one rule of the parser.
#include <gtest/gtest.h>

#include "tests/anigif/anigif_fixture.h"

namespace kavo::anigif_testing {
namespace {

// What one stream must give. Zero frames means that the load is refused and the other fields are
// not looked at; a canvas width of -1 leaves the canvas unchecked.
struct Expected {
  int frames;
  std::vector<std::vector<int>> fields;  // per frame: left, top, width, height, delayMs, transparency, index, disposal
  int loopCount = 0;
  int canvasWidth = -1, canvasHeight = -1;
};

struct ParseCase {
  const char* name;
  Bytes stream;
  Expected want;
};

// Works on its own copy, so the caller's stream stays whole. keep must not exceed the size, or
// resize would pad with zeros instead of cutting.
Bytes Cut(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

std::vector<ParseCase> Cases() {
  // An image descriptor takes 10 bytes and only 4 are here, so the third image gives no record
  // while the two before it stand.
  const Bytes twoThenThird = Stream::Header().Image(0, 0, 1, 1).Image(0, 0, 1, 1).Add({0x2C, 0, 0, 0}).bytes;
  // Keeps the 13 bytes before the table and 10 of the 24 bytes that its eight colours take.
  const Bytes cutTable = Cut(Stream::Header("GIF89a", 1, 1, 3).Image(0, 0, 1, 1).Trailer().bytes, 13 + 10);
  Bytes cutImage = Stream::Header().Image(0, 0, 2, 2).Image(0, 0, 3, 3).bytes;
  // No trailer was added, so the three bytes lost belong to the second image's data. Its
  // descriptor is whole, and the frame still counts with its full 3 x 3 size.
  cutImage.resize(cutImage.size() - 3);
  // Delays are given in hundredths of a second and recorded in milliseconds, so 7 becomes 70. A
  // control extension serves only the next image; one without it gets zeros in the last four
  // fields. Disposal 5 is recorded as 0. In the canvas case the frames reach max(0 + 10, 20 + 5) =
  // 25 across and max(0 + 10, 3 + 5) = 10 down, whatever the 300 x 200 screen says.
  return {
      {"signature in any letter case", Stream::Header("gIf89A").Image(0, 0, 1, 1).Trailer().bytes, {1, {{0, 0, 1, 1, 0, 0, 0, 0}}}},
      {"version 88a", Stream::Header("GIF88a").Image(0, 0, 1, 1).Trailer().bytes, {0, {}}},
      {"fewer than six bytes", {'G', 'I', 'F', '8'}, {0, {}}},
      {"endless loop", Stream::Header().Loop(0).Image(0, 0, 1, 1).Trailer().bytes, {1, {{0, 0, 1, 1, 0, 0, 0, 0}}, 0}},
      {"five loops", Stream::Header().Loop(5).Image(0, 0, 1, 1).Trailer().bytes, {1, {{0, 0, 1, 1, 0, 0, 0, 0}}, 5}},
      {"delay, transparency and disposal",
       Stream::Header().Control(3, 7, 1).Image(0, 0, 1, 1).Control(3, 2).Image(0, 0, 1, 1).Control(5, 0).Image(0, 0, 1, 1).Trailer().bytes,
       {3, {{0, 0, 1, 1, 70, 1, 1, 0}, {0, 0, 1, 1, 20, 0, 0, 3}, {0, 0, 1, 1, 0, 0, 0, 0}}}},
      {"one control extension, two images",
       Stream::Header().Control(2, 9, 1).Image(0, 0, 1, 1).Image(0, 0, 1, 1).Trailer().bytes,
       {2, {{0, 0, 1, 1, 90, 1, 1, 2}, {0, 0, 1, 1, 0, 0, 0, 0}}}},
      {"a second extension replaces the first",
       Stream::Header().Control(2, 9, 1).Control(1, 4).Image(0, 0, 1, 1).Trailer().bytes, {1, {{0, 0, 1, 1, 40, 0, 0, 1}}}},
      {"cut inside the third descriptor", twoThenThird, {2, {{0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0}}}},
      {"cut inside the global table", cutTable, {0, {}}},
      {"cut inside the last image's data", cutImage, {2, {{0, 0, 2, 2, 0, 0, 0, 0}, {0, 0, 3, 3, 0, 0, 0, 0}}}},
      {"canvas from the frames, not the screen",
       Stream::Header("GIF89a", 300, 200).Image(0, 0, 10, 10).Image(20, 3, 5, 5).Trailer().bytes,
       {2, {{0, 0, 10, 10, 0, 0, 0, 0}, {20, 3, 5, 5, 0, 0, 0, 0}}, 0, 25, 10}},
      {"no colour table at all", Stream::Header("GIF89a", 1, 1, 0).Image(0, 0, 1, 1).Trailer().bytes, {0, {}}},
      {"an image without a table after one with its own: all refused",
       Stream::Header("GIF89a", 1, 1, 0).Image(0, 0, 1, 1, 2).Image(0, 0, 1, 1).Trailer().bytes, {0, {}}},
      {"local tables only", Stream::Header("GIF89a", 1, 1, 0).Image(0, 0, 1, 1, 2).Image(0, 0, 1, 1, 1).Trailer().bytes,
       {2, {{0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0}}}},
      {"comments skipped, stray zero bytes ignored",
       Stream::Header().Add({0x21, 0xFE, 3, 'a', 'b', 'c', 0, 0, 0}).Image(0, 0, 1, 1).Trailer().bytes, {1, {{0, 0, 1, 1, 0, 0, 0, 0}}}},
      {"an unknown block ends the parse", Stream::Header().Image(0, 0, 1, 1).Add({0x99}).Image(0, 0, 1, 1).bytes,
       {1, {{0, 0, 1, 1, 0, 0, 0, 0}}}},
      {"a looping block of another size is skipped",
       Stream::Header().Add({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 2, 9, 9, 0}).Image(0, 0, 1, 1).Trailer().bytes,
       {1, {{0, 0, 1, 1, 0, 0, 0, 0}}, 0}},
  };
}

class Parse : public AniGifTest {};

TEST_F(Parse, EachRuleOfTheParser) {
  for (const ParseCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Design mode keeps the stream and builds frame 1 only.
    ucAniGIF& control = Host(100, 100, false);
    const bool loaded = LoadBytes(control, c.stream);
    EXPECT_EQ(loaded, c.want.frames != 0);
    EXPECT_EQ(control.FrameCount(), c.want.frames);
    // A refused stream must leave neither data nor a strip behind, and there are no frames to
    // compare.
    if (!loaded) {
      EXPECT_TRUE(control.GifData().empty());
      EXPECT_EQ(control.Strip(), nullptr);
      continue;
    }
    // Fatal on a mismatch, because the loop indexes Frames() by the expected count.
    ASSERT_EQ(control.Frames().size(), c.want.fields.size());
    for (std::size_t i = 0; i < c.want.fields.size(); ++i) {
      const FrameRecord& f = control.Frames()[i];
      // The order must match that of Expected::fields; the transparency flag becomes 0 or 1.
      const std::vector<int> got{f.left, f.top, f.width, f.height, f.delayMs, f.hasTransparency, f.transparentIndex, f.disposal};
      EXPECT_EQ(got, c.want.fields[i]) << "frame " << i + 1;
    }
    // An endless loop and a stream without a looping block both read as 0.
    EXPECT_EQ(control.loops(), c.want.loopCount);
    if (c.want.canvasWidth >= 0) {
      EXPECT_EQ(control.Canvas().width, c.want.canvasWidth);
      EXPECT_EQ(control.Canvas().height, c.want.canvasHeight);
    }
    // The stream is kept byte for byte, also when it is cut short or goes on after an unknown
    // block.
    EXPECT_EQ(control.GifData(), c.stream);
  }
}

TEST_F(Parse, TwentyFourFramesKeepEverySpan) {
  Stream s = Stream::Header("GIF89a", 1, 1, 2);
  // Each frame differs from its neighbours in size and index, so a span that starts or ends
  // wrongly shows up. Frame 5 (i = 4) is 5 x 2 pixels of index 1 + 4 % 3 = 2, that is ten bytes of
  // 2.
  for (int i = 0; i < 24; ++i) s.Image(0, 0, i + 1, 2, 0, 1 + i % 3);
  s.Trailer();
  ucAniGIF& control = Host();
  control.SetDelayAnimation(0);
  ASSERT_TRUE(LoadBytes(control, s.bytes));
  ASSERT_EQ(control.FrameCount(), 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(StripIndices(control, i + 1), Bytes(2 * (i + 1), 1 + i % 3)) << "frame " << i + 1;
}

TEST_F(Parse, AtMostTheFrameCountersRange) {
  Stream s = Stream::Header();
  // Three images more than the limit: the surplus is dropped and the load still succeeds.
  for (int i = 0; i < ucAniGIF::kMaxFrames + 3; ++i) s.Image(0, 0, 1, 1);
  s.Trailer();
  ucAniGIF& control = Host(100, 100, false);
  ASSERT_TRUE(LoadBytes(control, s.bytes));
  EXPECT_EQ(control.FrameCount(), ucAniGIF::kMaxFrames);
}

}  // namespace
}  // namespace kavo::anigif_testing
