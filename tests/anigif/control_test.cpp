// The control on the virtual loop: its timer, DelayAnimation, the properties' rules, the loaders,
// persistence and events.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/errors/errors.h"
#include "tests/anigif/anigif_fixture.h"

namespace kavo::anigif_testing {
namespace {

// n frames of 2 x 1, frame k all index k (colour k of a grey table), each delayCs hundredths.
Bytes Frames(int n, int delayCs, int loops = -1) {
  // The table has 2^3 = 8 grey entries, entry i being i in red, green and blue, so a pixel of
  // frame 2 shows as (2, 2, 2).
  Stream s = Stream::Header("GIF89a", 2, 1, 3);
  if (loops >= 0) s.Loop(loops);
  // The index wraps at the table's 8 entries: frame 7 holds index 7 and frame 8 index 0. Each
  // frame covers the whole 2 x 1 screen, so nothing of the frame before it shows through.
  for (int k = 1; k <= n; ++k) s.Control(1, delayCs).Image(0, 0, 2, 1, 0, k % 8);
  return s.Trailer().bytes;
}

class Control : public AniGifTest {
 protected:
  // The frames shown at each step of `ms`, `steps` times.
  std::vector<int> Watch(ucAniGIF& c, int ms, int steps) {
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
      // The frame is read after the clock has moved, so the first entry is the frame at `ms`, not
      // the one shown right after the load.
      loop.Advance(ms);
      seen.push_back(c.CurrentFrame());
    }
    return seen;
  }
};

TEST_F(Control, LoopCountPlaysOutThenStopsAndSaysSo) {
  ucAniGIF& c = Host(2, 1);
  c.SetDelayAnimation(0);
  int ended = 0;
  c.LoopsEnded = [&] { ++ended; };
  ASSERT_TRUE(LoadBytes(c, Frames(3, 10, 2)));
  EXPECT_EQ(c.loops(), 2);
  EXPECT_EQ(c.LoopsRemaining(), 2);
  // Two passes of three frames at 100 ms take 600 ms: frames 2 and 3, back to 1 at 300 ms for the
  // second pass, and the last frame keeps its full delay until play ends at 600 ms. The seventh
  // step shows that the control then stays at frame 0 and that LoopsEnded does not fire again.
  EXPECT_EQ(Watch(c, 100, 7), (std::vector<int>{2, 3, 1, 2, 3, 0, 0}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(c.Action(), 0);
  EXPECT_EQ(c.FrameCount(), 0);  // stopped: empty until the next load
  EXPECT_EQ(c.Shown(), nullptr);
}

TEST_F(Control, EndlessPlaysUntilStopped) {
  ucAniGIF& c = Host(2, 1);
  c.SetDelayAnimation(0);
  int ended = 0;
  c.LoopsEnded = [&] { ++ended; };
  ASSERT_TRUE(LoadBytes(c, Frames(2, 10, 0)));
  // A loop count of 0 in the file means forever, so LoopsRemaining is 0 here as well and does not
  // mean that play is over. The 10 seconds below are 100 frame changes, or 50 passes.
  EXPECT_EQ(c.LoopsRemaining(), 0);
  loop.Advance(10'000);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(c.Action(), 1);
}

TEST_F(Control, FortyThousandLoopsPlayOut) {
  ucAniGIF& c = Host(2, 1);
  c.SetDelayAnimation(0);
  c.SetMinFrameDelay(10);
  int ended = 0;
  c.LoopsEnded = [&] { ++ended; };
  ASSERT_TRUE(LoadBytes(c, Frames(2, 1)));
  // The file has no looping extension, so the count is set here. 40000 is beyond 32767, the
  // largest signed 16-bit number, and a counter of that width could not hold it.
  c.Setloops(40000);
  // Two frames of 10 ms for 40000 passes make 80000 stays. After 79998 of them frame 1 of the last
  // pass has just come up, so one pass remains; the 20 ms after that play its two frames out.
  loop.Advance(10 * (2 * 40000 - 2));
  EXPECT_EQ(c.LoopsRemaining(), 1);
  EXPECT_EQ(ended, 0);
  loop.Advance(20);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(c.CurrentFrame(), 0);
}

TEST_F(Control, AFrameStaysItsDelayOrTheMinimumWhicheverIsLonger) {
  // Delays are hundredths of a second and minimums milliseconds: 10 cs is 100 ms and loses to 200,
  // 30 cs is 300 ms and beats 50, and a delay of 0 falls back on the minimum.
  struct Case {
    int delayCs, minimum, stays;
  } cases[] = {{0, 50, 50}, {10, 200, 200}, {30, 50, 300}, {0, 10, 10}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.delayCs) + " cs, minimum " + std::to_string(k.minimum));
    ucAniGIF& c = Host(2, 1);
    c.SetDelayAnimation(0);
    c.SetMinFrameDelay(k.minimum);
    ASSERT_TRUE(LoadBytes(c, Frames(2, k.delayCs)));
    EXPECT_EQ(c.TimerInterval(), k.stays);
    loop.Advance(k.stays - 1);
    EXPECT_EQ(c.CurrentFrame(), 1);
    loop.Advance(1);
    EXPECT_EQ(c.CurrentFrame(), 2);
    // The fixture keeps this control alive until the test ends, so without a stop it would go on
    // animating on the loop that the later cases advance.
    c.SetAction(0);
  }
}

TEST_F(Control, TwoControlsAnimateIndependentlyAndStartingTwiceChangesNothing) {
  ucAniGIF& a = Host(2, 1);
  // The first reference stays valid when a second control is added: the vector may move its
  // entries, but each control is held by unique_ptr and stays where it is.
  ucAniGIF& b = Host(2, 1);
  a.SetDelayAnimation(0);
  b.SetDelayAnimation(0);
  ASSERT_TRUE(LoadBytes(a, Frames(3, 10)));
  ASSERT_TRUE(LoadBytes(b, Frames(3, 25)));
  loop.Advance(60);
  a.SetAction(1);  // already playing: the next frame is still due at 100
  b.SetAction(1);
  loop.Advance(40);
  EXPECT_EQ(a.CurrentFrame(), 2);
  EXPECT_EQ(b.CurrentFrame(), 1);
  // This reaches 250 ms: the control with 100 ms frames has moved on at 100 and 200, the one with
  // 250 ms frames for the first time.
  loop.Advance(150);
  EXPECT_EQ(a.CurrentFrame(), 3);
  EXPECT_EQ(b.CurrentFrame(), 2);
}

TEST_F(Control, DelayAnimationDecidesWhenFramesAreBuiltAndWhetherPlayStarts) {
  struct Case {
    int mode;
    bool builtAtOnce, playsAfterBuild;
  } cases[] = {{0, true, true}, {1, false, true}, {2, false, false}, {3, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE("DelayAnimation " + std::to_string(k.mode));
    ucAniGIF& c = Host(2, 1);
    c.SetDelayAnimation(k.mode);
    ASSERT_TRUE(LoadBytes(c, Frames(3, 10)));
    EXPECT_EQ(c.CurrentFrame(), 1);
    // Frame 1 is in the strip as soon as the load returns, in every mode, so there is something to
    // show while the others wait. Bytes(2, 1) is two pixels of index 1, not a list of 2 and 1.
    EXPECT_EQ(StripIndices(c, 1), Bytes(2, 1));
    EXPECT_EQ(c.BuildPending(), !k.builtAtOnce);
    if (k.builtAtOnce) {
      EXPECT_EQ(StripIndices(c, 3), Bytes(2, 3));
    }
    // The deferred build falls due at 20 ms, well before the first frame change at 100 ms, so the
    // strip is checked while frame 1 still shows.
    loop.Advance(20);
    EXPECT_EQ(StripIndices(c, 2), Bytes(2, 2));
    EXPECT_EQ(StripIndices(c, 3), Bytes(2, 3));
    EXPECT_EQ(c.Action() == 1, k.playsAfterBuild);
    if (!k.playsAfterBuild) {
      // Five frame delays pass without a change: modes 2 and 3 build the frames but wait for an
      // explicit play.
      loop.Advance(500);
      EXPECT_EQ(c.CurrentFrame(), 1);
      c.SetAction(1);
      loop.Advance(100);
      EXPECT_EQ(c.CurrentFrame(), 2);
    }
  }
}

TEST_F(Control, RequestsInTheTwentyMillisecondsFinishTheBuildFirst) {
  // Each request, made before the deferred build ran, leaves every frame built.
  const std::vector<std::pair<const char*, std::function<void(ucAniGIF&)>>> requests = {
      {"pause", [](ucAniGIF& c) { c.SetAction(2); }},
      {"stop", [](ucAniGIF& c) { c.SetAction(0); }},
      {"step", [](ucAniGIF& c) { c.SetAction(3); }},
      {"restart", [](ucAniGIF& c) { c.SetAction(4); }},
      {"hide", [](ucAniGIF& c) { c.SetVisible(false); }},
      {"stretch", [](ucAniGIF& c) { c.SetStretch(2); }},
      {"mirror", [](ucAniGIF& c) { c.SetMirrored(2); }},
  };
  for (const auto& [name, request] : requests) {
    SCOPED_TRACE(name);
    ucAniGIF& c = Host(2, 1);
    ASSERT_TRUE(LoadBytes(c, Frames(3, 10)));
    ASSERT_TRUE(c.BuildPending());
    EXPECT_EQ(c.Mirrored(), 0);  // the flag of a frame mirrored early stays inside
    // 5 ms is inside the 20 ms wait, and the loop is not advanced again before the checks, so the
    // request itself has to complete the build.
    loop.Advance(5);
    request(c);
    EXPECT_FALSE(c.BuildPending());
    // Stop empties the control, and StripIndices dereferences the strip, so the pixels are checked
    // only where a strip is left.
    if (c.Strip()) {
      EXPECT_EQ(StripIndices(c, 2), Bytes(2, 2));
      EXPECT_EQ(StripIndices(c, 3), Bytes(2, 3));
    }
  }
}

TEST_F(Control, StretchRightAfterALoadShowsFrameTwosPixels) {
  ucAniGIF& c = Host(2, 1);
  ASSERT_TRUE(LoadBytes(c, Frames(2, 10)));
  c.SetStretch(0);
  // SetStretch completes the build early, so play may start before 20 ms. 130 ms lies in frame 2's
  // stay either way: 100 to 200 ms from a start at 0, or 120 to 220 ms from a start at 20.
  loop.Advance(130);  // the deferred build (20 ms), then frame 2 after 100 ms
  ASSERT_EQ(c.CurrentFrame(), 2);
  ASSERT_NE(c.Shown(), nullptr);
  EXPECT_EQ(c.Shown()->at(0, 0), (Rgba{2, 2, 2, 255}));
}

TEST_F(Control, ANewLoadCancelsTheBuildStillWaiting) {
  ucAniGIF& c = Host(2, 1);
  ASSERT_TRUE(LoadBytes(c, Frames(3, 10)));
  ASSERT_TRUE(LoadBytes(c, Frames(2, 50)));
  // The first load's build would have fallen due by now; it must leave the second load's strip and
  // frame count alone.
  loop.Advance(20);
  EXPECT_EQ(c.FrameCount(), 2);
  EXPECT_EQ(StripIndices(c, 2), Bytes(2, 2));
  loop.Advance(500);
  EXPECT_EQ(c.CurrentFrame(), 2);
}

TEST_F(Control, AStillPictureStaysShownWhenItsStretchChanges) {
  ucAniGIF& c = Host(2, 1);
  ASSERT_TRUE(LoadBytes(c, Frames(1, 0)));
  // One frame has nothing to animate, so Action is 0 as after a stop, yet the picture stays. Code
  // that took Action 0 to mean an emptied control would blank it at the stretch below.
  EXPECT_EQ(c.Action(), 0);
  ASSERT_NE(c.Shown(), nullptr);
  c.SetStretch(2);
  EXPECT_EQ(c.CurrentFrame(), 1);
  EXPECT_EQ(c.FrameCount(), 1);
  EXPECT_NE(c.Shown(), nullptr);
}

TEST_F(Control, PropertyRules) {
  ucAniGIF& c = Host(2, 1);
  // The cases share one control and run in order: "MinFrameDelay again" sets the 32700 that the
  // case before it left, which is why it notifies nothing. Values out of range are treated in two
  // ways: MinFrameDelay is brought to the nearer limit, 10 or 32700, while Stretch, Mirrored and
  // DelayAnimation keep their old value and notify nothing.
  struct Case {
    const char* name;
    std::function<void()> set;
    std::function<int()> get;
    int want;
    std::vector<std::string> notified;
  } cases[] = {
      {"MinFrameDelay 5", [&] { c.SetMinFrameDelay(5); }, [&] { return c.MinFrameDelay(); }, 10, {"Delay"}},
      {"MinFrameDelay 40000", [&] { c.SetMinFrameDelay(40000); }, [&] { return c.MinFrameDelay(); }, 32700, {"Delay"}},
      {"MinFrameDelay again", [&] { c.SetMinFrameDelay(32700); }, [&] { return c.MinFrameDelay(); }, 32700, {}},
      {"loops -3", [&] { c.Setloops(-3); }, [&] { return c.loops(); }, 3, {"Loops"}},
      {"Stretch 5", [&] { c.SetStretch(5); }, [&] { return c.Stretch(); }, 1, {}},
      {"Mirrored 4", [&] { c.SetMirrored(4); }, [&] { return c.Mirrored(); }, 0, {}},
      {"Mirrored 2 before a load", [&] { c.SetMirrored(2); }, [&] { return c.Mirrored(); }, 2, {"Mirrored"}},
      {"DelayAnimation 1 again", [&] { c.SetDelayAnimation(1); }, [&] { return c.DelayAnimation(); }, 1, {}},
      {"DelayAnimation 4", [&] { c.SetDelayAnimation(4); }, [&] { return c.DelayAnimation(); }, 1, {}},
      {"FrameCount ignored", [&] { c.SetFrameCount(9); }, [&] { return c.FrameCount(); }, 0, {}},
      {"LoopsRemaining before a load", [] {}, [&] { return c.LoopsRemaining(); }, -1, {}},
      {"Enabled", [&] { c.SetEnabled(false); }, [&] { return c.Enabled() ? 1 : 0; }, 0, {"Enabled"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.ClearPropertyChanges();
    k.set();
    EXPECT_EQ(k.get(), k.want);
    EXPECT_EQ(c.PropertyChanges(), k.notified);
  }
  try {
    // A negative count is stored as its absolute value, -3 as 3, but INT_MIN has no positive
    // counterpart in an int, hence the overflow error.
    c.Setloops(INT_MIN);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), VbError::Overflow);
  }
}

TEST_F(Control, StopBlanksAndOnlyANewLoadMakesItPlayable) {
  ucAniGIF& c = Host(2, 1);
  c.SetDelayAnimation(0);
  ASSERT_TRUE(LoadBytes(c, Frames(3, 10)));
  c.SetAction(0);
  EXPECT_EQ(c.Shown(), nullptr);
  c.SetAction(1);
  loop.Advance(500);
  EXPECT_EQ(c.CurrentFrame(), 0);
  EXPECT_EQ(c.AnimatedGIF(), nullptr);
  ASSERT_TRUE(LoadBytes(c, Frames(3, 10)));
  loop.Advance(100);
  EXPECT_EQ(c.CurrentFrame(), 2);
}

TEST_F(Control, StepPauseRestartAndHide) {
  ucAniGIF& c = Host(2, 1);
  c.SetDelayAnimation(0);
  ASSERT_TRUE(LoadBytes(c, Frames(3, 10)));
  // Action takes requests and reports a state: 3 steps one frame and then reads as 2, paused; 4
  // starts again and reads as 1, playing.
  c.SetAction(3);
  EXPECT_EQ(c.CurrentFrame(), 2);
  EXPECT_EQ(c.Action(), 2);
  loop.Advance(500);
  EXPECT_EQ(c.CurrentFrame(), 2);
  c.SetAction(3);
  c.SetAction(3);
  EXPECT_EQ(c.CurrentFrame(), 1);  // past the last frame: back to 1
  c.SetAction(4);
  EXPECT_EQ(c.Action(), 1);
  loop.Advance(100);
  EXPECT_EQ(c.CurrentFrame(), 2);
  // Hiding pauses a playing control, and showing it resumes play without a new request.
  c.SetVisible(false);
  EXPECT_EQ(c.Action(), 2);
  c.SetVisible(true);
  EXPECT_EQ(c.Action(), 1);
}

TEST_F(Control, FileLoadsAndAMissingFileReloadsWhatDesignModeKept) {
  const auto dir = ScratchDir();
  const auto path = dir / "a.gif";
  {
    const Bytes gif = Frames(2, 10);
    // The file stream is a temporary destroyed at the end of the statement, so the file is flushed
    // and closed before it is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  }
  ucAniGIF& design = Host(2, 1, false);
  // The order matters: a missing file fails only while nothing has been loaded. Afterwards the
  // design-mode control still holds the stream of a.gif, so the same call loads that and returns
  // true.
  EXPECT_FALSE(design.LoadAnimatedGIF_File((dir / "none.gif").string()));
  EXPECT_TRUE(design.LoadAnimatedGIF_File(path.string()));
  EXPECT_TRUE(design.LoadAnimatedGIF_File((dir / "none.gif").string()));
  EXPECT_TRUE(design.LoadAnimatedGIF_File(dir.string()));  // a folder is no file: reloads too
  ucAniGIF& run = Host(2, 1);
  EXPECT_TRUE(run.LoadAnimatedGIF_File(path.string()));
  loop.Advance(20);  // once every frame is built, run mode keeps no stream
  EXPECT_FALSE(run.LoadAnimatedGIF_File((dir / "none.gif").string()));
  std::filesystem::remove_all(dir);
}

TEST_F(Control, ArraysOfOneOrTwoDimensionsLoadTheirBytes) {
  Bytes gif = Stream::Header().Image(0, 0, 1, 1).Trailer().bytes;
  // The 1 x 1 GIF takes 35 bytes, so growing it to 60 pads it and cuts nothing off; 60 bytes are 3
  // x 5 elements of 4 bytes.
  ASSERT_LT(gif.size(), 60u);
  gif.resize(60, 0);  // bytes after the trailer are not read
  std::vector<std::uint32_t> words(15);
  std::memcpy(words.data(), gif.data(), 60);
  ucAniGIF& c = Host(2, 1, false);
  ASSERT_TRUE(c.LoadAnimatedGIF_Array(GifSourceArray::Of(words, 3, 5)));
  EXPECT_EQ(c.GifData(), gif);
  // Unallocated or of three dimensions: gifData stays, so the GIF loads again.
  EXPECT_TRUE(c.LoadAnimatedGIF_Array(GifSourceArray{}));
  EXPECT_TRUE(c.LoadAnimatedGIF_Array(GifSourceArray{words.data(), 4, {1, 1, 1}}));
  EXPECT_EQ(c.GifData(), gif);
  // Sizes whose product overflows are refused.
  EXPECT_FALSE(c.LoadAnimatedGIF_Array(GifSourceArray{words.data(), 4, {SIZE_MAX / 2, 3}}));
}

TEST_F(Control, OneControlsBagRestoresAnother) {
  ucAniGIF& a = Host(20, 10, false);
  // A design-mode control keeps the stream it loaded, which gives the bag something to save under
  // GIF. The properties are then moved off their defaults, because a default would be left out of
  // the bag.
  ASSERT_TRUE(LoadBytes(a, Frames(3, 10, 5)));
  a.SetStretch(2);
  a.SetMinFrameDelay(70);
  a.Setloops(3);
  a.SetMirrored(1);
  a.SetDelayAnimation(0);
  a.SetEnabled(false);
  a.SetMousePointer(5);
  a.SaveProperties();
  const forms::PropertyBag& bag = a.SavedProperties();
  EXPECT_EQ(bag.Keys(), (std::vector<std::string>{"GIF", "Delay", "Stretch", "Loops", "DelayLoad", "Mirror", "MousePointer", "Enabled"}));

  ucAniGIF& b = Host(20, 10, true, bag);
  EXPECT_EQ(b.FrameCount(), 3);
  EXPECT_EQ(b.loops(), 3);  // the bag's count over the GIF's 5
  EXPECT_EQ(b.Stretch(), 2);
  EXPECT_EQ(b.MinFrameDelay(), 70);
  EXPECT_EQ(b.Mirrored(), 1);
  EXPECT_EQ(b.DelayAnimation(), 0);
  EXPECT_FALSE(b.Enabled());
  EXPECT_EQ(b.MousePointer(), 5);
  EXPECT_EQ(b.Action(), 1);  // DelayAnimation 0 plays at once
  EXPECT_TRUE(b.GifData().empty());

  // Defaults are left out, and a control with nothing saved reads them back.
  ucAniGIF& fresh = Host(2, 1, false);
  fresh.SaveProperties();
  // GIF is written even when nothing is loaded, unlike the properties, whose absence from the bag
  // stands for the default.
  EXPECT_EQ(fresh.SavedProperties().Keys(), (std::vector<std::string>{"GIF"}));
  ucAniGIF& restored = Host(2, 1, true, fresh.SavedProperties());
  EXPECT_EQ(restored.MinFrameDelay(), 50);
  EXPECT_EQ(restored.Stretch(), 1);
  EXPECT_EQ(restored.DelayAnimation(), 1);
  EXPECT_EQ(restored.FrameCount(), 0);
}

TEST_F(Control, APictureLoadsAndEveryPaintOfTheLastFrameReportsIt) {
  ucAniGIF& c = Host(2, 1);
  std::vector<int> reports;
  c.reportOver = [&](std::int32_t frame) { reports.push_back(frame); };
  // A paint reports when the current frame equals the frame count: 0 and 0 here, not for frame 1
  // of 2, then for frame 2 at 100 ms. That gives the 0 and 2 expected below.
  c.Refresh();  // nothing loaded: both are 0
  const Bytes gif = Frames(2, 10);
  c.SetDelayAnimation(0);
  c.SetAnimatedGIF(PictureFromBytes(gif, gif.size()));
  EXPECT_EQ(c.FrameCount(), 2);
  EXPECT_EQ(c.PropertyChanges().back(), "AnimatedGIF");
  loop.Advance(100);
  EXPECT_EQ(reports, (std::vector<int>{0, 2}));
  c.SetAnimatedGIF(nullptr);
  EXPECT_EQ(c.FrameCount(), 0);
}

TEST_F(Control, MouseEventsPassOnWithFlooredContainerUnits) {
  ucAniGIF& c = Host(20, 10);
  std::vector<float> seen;
  c.MouseDown = [&](std::int16_t& button, std::int16_t& shift, float& x, float& y) {
    seen = {static_cast<float>(button), static_cast<float>(shift), x, y};
  };
  int clicks = 0;
  c.OnClick = [&] { ++clicks; };
  forms::Form& form = *hosts.back().form;
  form.Show();
  // The point lies inside the 20 x 10 pixel control at the form's corner, so the control gets the
  // events; press and release together make one click.
  desktop.MouseDown(form, 10.5, 3.25, forms::kLeftButton, 1);
  desktop.MouseUp(form, 10.5, 3.25, forms::kLeftButton, 1);
  EXPECT_EQ(seen, (std::vector<float>{1, 1, 157, 48}));  // 10.5 and 3.25 pixels in twips, floored
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kavo::anigif_testing
