// The seat-shuffle caption's timer: on but silent as designed, then one more dot every 300 ms
// once the shuffle wait gives it its interval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scheduler.h"
#include "tests/cardplay/play_fixture.h"
#include "ui/main_form.h"

namespace kavo {
namespace {

class ShuffleCaption : public testing::PlayTest {
 protected:
  ShuffleCaption() : PlayTest(1.0f, true) {}
};

TEST(ShuffleCaptionDesign, TheTimerIsOnWithNoIntervalSoItNeverTicks) {
  testing::ClientFixture f;
  MainForm& m = f.c().Main();
  EXPECT_TRUE(m.TimerShuffle.Enabled());
  EXPECT_EQ(m.TimerShuffle.Interval(), 0);
}

TEST_F(ShuffleCaption, TheLoadStopsItAndWithoutAnIntervalItNeverTicks) {
  EXPECT_FALSE(m().TimerShuffle.Enabled());
  m().LblShuffle.SetCaption("x");
  m().TimerShuffle.SetEnabled(true);
  f.loop.Advance(10'000);
  EXPECT_EQ(m().LblShuffle.Caption(), "x");
  EXPECT_EQ(c().game.g_nShuffleTextIdx, 0);
}

TEST_F(ShuffleCaption, TheCaptionGrowsByOneDotEvery300MsAndStartsAgainAfterFive) {
  StartSeatShuffleWait(c());
  const std::string start = m().LblShuffle.Caption();
  std::vector<std::string> seen;
  for (int step = 0; step < 5; ++step) {
    f.loop.Advance(299);
    EXPECT_EQ(m().LblShuffle.Caption(), seen.empty() ? start : seen.back()) << step;
    f.loop.Advance(1);
    seen.push_back(m().LblShuffle.Caption());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"正在随机换座中..", "正在随机换座中...", "正在随机换座中....",
                                            "正在随机换座中.....", "正在随机换座中.."}));
  // What ends the wait stops it.
  m().TimerShuffle.SetEnabled(false);
  f.loop.Advance(1000);
  EXPECT_EQ(m().LblShuffle.Caption(), "正在随机换座中..");
}

}  // namespace
}  // namespace kavo
