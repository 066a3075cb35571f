// The treasure chests on the virtual clock, with our own plug-in library up: who gets chests, the
// countdown's pick, the click, the slides one after the other, the count-up, the prizes, and the
// settlement board that comes once however the phase ends.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/process/vb_convert.h"
#include "platform/process/vb_random.h"
#include "services/text_routines.h"
#include "tests/props/props_fixture.h"

namespace kavo {
namespace {

class ChestsTest : public testing::PropsTest {
 protected:
  void SetUp() override { Up(); }
  MainForm& m() { return c.Main(); }
  forms::Image& Chest(int k) { return m().ImgProp.At(k); }
  // Row 0 holds the name and row 1 the extra lines, parted by |, with the bonus in its own array
  // at the same index. Position 0 is the user. It has to be filled in before PlayBaoXiang, which
  // reads it to hand out the chests.
  void Reward(int position, const std::string& name, double bonus, const std::string& lines = "") {
    c.props.g_sRewardInfo[0][static_cast<std::size_t>(position)] = name;
    c.props.g_sRewardInfo[1][static_cast<std::size_t>(position)] = lines;
    c.props.g_dblPropBonus[static_cast<std::size_t>(position)] = bonus;
  }
  // Runs the loop until the phase is over (at most 10 s).
  void RunOut() {
    // The bound keeps a phase that never ends from hanging the run; the checks after it then fail
    // instead.
    for (int i = 0; i < 200 && (c.props.g_bChestPhase || c.props.g_bCountUp); ++i) PropTicks(50);
  }
  // Counts each InitShowNext entry in the log whatever its argument, so 1 means that it was called
  // just once.
  int InitShowNextFalse() const { return static_cast<int>(LogOf("InitShowNext").size()); }
};

TEST_F(ChestsTest, NobodyRewardedShowsTheBoardAtOnce) {
  PlayBaoXiang(c);
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_EQ(LogOf("InitShowNext"), std::vector<std::string>{"InitShowNext(False)"});
  EXPECT_FALSE(c.props.g_bChestCountdown);
  for (const forms::Image& chest : m().ImgProp) EXPECT_FALSE(chest.Visible());
  RunOut();
  EXPECT_EQ(BoardsShown(), 1);
}

TEST_F(ChestsTest, TheUsersFiveChestsAndThePromptThenARandomOneAfterFiveSeconds) {
  Reward(0, "ann", 100);
  PlayBaoXiang(c);
  // Chests go out in blocks of five for each rewarded seat, so one seat uses 0 to 4 and the other
  // ten stay hidden.
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Chest(k).Visible(), k < 5);
    EXPECT_EQ(Chest(k).Enabled(), k < 5);
  }
  EXPECT_EQ((std::vector<double>{Chest(3).Left(), Chest(3).Top(), Chest(3).Width(), Chest(3).Height()}),
            (std::vector<double>{280, 200, 48, 40}));
  EXPECT_EQ(Chest(3).Picture(), c.props.g_picChestClosed);
  forms::Label& lb = m().LbProp;
  EXPECT_TRUE(lb.Visible());
  EXPECT_EQ(lb.Caption(), "请选择一个宝箱打开\r\n5");
  // The longer line has nine characters of two cells each, and 18 cells of 14 make 252. Half of
  // that, 126, to the left of 512 centres the label.
  EXPECT_EQ((std::vector<double>{lb.Left(), lb.Top(), lb.Width(), lb.Height()}), (std::vector<double>{512 - 126, 150, 252, 50}));
  EXPECT_EQ(lb.Alignment(), forms::kAlignCenter);

  // A copy of the generator foretells the draw without using it up. CInt rounds to the nearest
  // whole number, so 4 * Rnd gives 0 to 4: 0.7 makes 2.8 and picks chest 3.
  VbRandom copy = c.process().Random();
  const int expected = vb::CInt(4 * copy.Rnd());
  // Twenty ticks make one second of the countdown. After 99 it still shows 1 and the seat holds -1
  // for no choice; the hundredth makes the draw.
  Tick(99);
  EXPECT_EQ(lb.Caption(), "请选择一个宝箱打开\r\n1");
  EXPECT_EQ(c.props.Prop_BaoChs[0], -1);
  Tick();
  EXPECT_EQ(c.props.Prop_BaoChs[0], expected);
  EXPECT_FALSE(Chest(expected).Visible());
  RunOut();
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_EQ(InitShowNextFalse(), 1);
}

TEST_F(ChestsTest, AClickOpensThatChestAndASecondClickNothing) {
  Reward(0, "ann", 100);
  PlayBaoXiang(c);
  // Where the chest is at each moment of its slide.
  std::vector<std::pair<double, double>> path;
  // The slide runs inside OnClick, which keeps the loop turning, so a timer is what can see the
  // chest on its way. Equal neighbours are dropped, which leaves one entry for each step however
  // many samples fall on it.
  Timer sampler(f.loop);
  sampler.SetInterval(5);
  sampler.OnTimer = [&] {
    if (path.empty() || path.back() != std::make_pair(Chest(3).Left(), Chest(3).Top()))
      path.emplace_back(Chest(3).Left(), Chest(3).Top());
  };
  sampler.SetEnabled(true);
  m().ImgProp.OnClick(3);
  sampler.SetEnabled(false);
  EXPECT_TRUE(c.props.g_bChestChosen);
  EXPECT_EQ(c.props.Prop_BaoChs[0], 3);
  // Five steps from (280, 200) to the centre less half a chest, (488, 310).
  const std::vector<std::pair<double, double>> steps{{321.6, 222}, {363.2, 244}, {404.8, 266}, {446.4, 288}, {488, 310}};
  ASSERT_EQ(path.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A step is a fifth of the way, 208 / 5 = 41.6 across and 110 / 5 = 22 down. 41.6 has no exact
    // binary form, hence the tolerance.
    EXPECT_NEAR(path[i].first, steps[i].first, 1e-4) << i;
    EXPECT_NEAR(path[i].second, steps[i].second, 1e-4) << i;
  }
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(Chest(k).Visible() || Chest(k).Enabled()) << k;
  EXPECT_EQ(LogOf("ShowGif"), std::vector<std::string>{"ShowGif(1, True)"});
  m().ImgProp.OnClick(1);
  EXPECT_EQ(c.props.Prop_BaoChs[0], 3);
  EXPECT_EQ(LogOf("ShowGif").size(), 1u);
  // The countdown ends quietly at its next second.
  Tick(20);
  EXPECT_FALSE(c.props.g_bChestCountdown);
  RunOut();
  EXPECT_EQ(BoardsShown(), 1);
}

TEST_F(ChestsTest, TwoOtherSeatsGetTenDisabledChestsThatOpenOneAfterTheOther) {
  Reward(1, "bob", 0, "金币");
  Reward(3, "cat", 40);
  // Copied before PlayBaoXiang here, because other seats' picks are drawn during that call, in
  // seat order.
  VbRandom copy = c.process().Random();
  const int pick1 = vb::CInt(4 * copy.Rnd());
  const int pick3 = 5 + vb::CInt(4 * copy.Rnd());
  PlayBaoXiang(c);
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Chest(k).Visible(), k < 10);
    EXPECT_FALSE(Chest(k).Enabled());
  }
  // The index is the seat and the value the chest: seat 3 has the second block, so its pick lies
  // between 5 and 9. Seats without a reward keep -1.
  EXPECT_EQ(c.props.Prop_BaoChs, (std::array<std::int16_t, 4>{-1, static_cast<std::int16_t>(pick1), -1, static_cast<std::int16_t>(pick3)}));
  EXPECT_EQ(m().LbProp.Caption(), "请等待其他玩家打开宝箱\r\n5");
  EXPECT_EQ(m().LbProp.Width(), 22 * 14);

  std::vector<std::string> captions;
  std::vector<std::pair<double, double>> lefts;  // (first pick, second pick) whenever one moved
  Timer sampler(f.loop);
  sampler.SetInterval(5);
  sampler.OnTimer = [&] {
    const std::pair<double, double> now{Chest(pick1).Left(), Chest(pick3).Left()};
    if (lefts.empty() || lefts.back() != now) lefts.push_back(now);
  };
  for (int s = 0; s < 3; ++s) {
    Tick(19);
    // Both slides run within the last tick of the third second. Sampling starts just before it, so
    // the first entry still shows both chests at rest.
    if (s == 2) sampler.SetEnabled(true);
    Tick();
    sampler.SetEnabled(false);
    captions.push_back(m().LbProp.Caption());
  }
  EXPECT_EQ(captions[0], "请等待玩家打开宝箱\r\n4");
  EXPECT_EQ(captions[1], "请等待玩家打开宝箱\r\n3");
  EXPECT_TRUE(c.props.g_bCountUp);
  // The first pick slides all the way while the second waits, then the second slides.
  const double start1 = c.props.g_lChestPos[static_cast<std::size_t>(pick1)][0];
  const double start3 = c.props.g_lChestPos[static_cast<std::size_t>(pick3)][0];
  // One entry at rest, then five steps for each of the two chests.
  ASSERT_EQ(lefts.size(), 11u);
  EXPECT_EQ(lefts.front(), std::make_pair(start1, start3));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(lefts[static_cast<std::size_t>(i)].second, start3) << i;
  EXPECT_EQ(lefts[5].first, 488);
  EXPECT_EQ(lefts[10], std::make_pair(488.0, 488.0));
  for (int k = 0; k < 10; ++k) EXPECT_FALSE(Chest(k).Visible()) << k;
  RunOut();
  EXPECT_EQ(BoardsShown(), 1);
  // Each prize flew to its own seat; the user had none.
  EXPECT_EQ(std::make_pair(Chest(pick1).Left(), Chest(pick1).Top()), std::make_pair(900.0, 330.0));
  EXPECT_EQ(std::make_pair(Chest(pick3).Left(), Chest(pick3).Top()), std::make_pair(100.0, 330.0));
}

TEST_F(ChestsTest, TwentyStepsOfAHundredCountUpInFivesAndThePrizeStaysUntilTheNextDeal) {
  Reward(0, "ann", 100, "宝箱|金币翻倍");
  PlayBaoXiang(c);
  m().ImgProp.OnClick(2);
  ASSERT_TRUE(c.props.g_bCountUp);
  forms::Label& lb = m().LbProp;
  EXPECT_EQ(lb.ForeColor(), 0x00FFFFu);
  // Lines: 2 for the amount, 2 for the reward lines; name 3 cells + amount 3 < line 8 cells.
  EXPECT_EQ((std::vector<double>{lb.Left(), lb.Top(), lb.Width(), lb.Height()}), (std::vector<double>{512 - 84, 150, 168, 120}));
  std::vector<std::string> frames;
  for (int i = 0; i < 19; ++i) {
    PropTicks(50);
    frames.push_back(lb.Caption());
  }
  std::vector<std::string> expected;
  // A hundred in twenty steps is 5 a step, starting from 0, so these 19 frames end at 90. The
  // amount is padded to three places, and the twentieth frame shows the totals instead of 95.
  for (int k = 0; k < 19; ++k) expected.push_back("ann" + PadLeft(std::to_string(5 * k), 3) + "金币");
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(BoardsShown(), 0);
  PropTicks(50);
  const std::string totals = "ann100金币\r\n宝箱\r\n金币翻倍";
  EXPECT_EQ(lb.Caption(), totals);
  EXPECT_FALSE(c.props.g_bCountUp);
  // The history gets the totals as three separate items; only its end is compared, as it may hold
  // earlier lines.
  const std::vector<std::string>& history = c.forms.Talk->Text1.Items();
  EXPECT_EQ(std::vector<std::string>(history.end() - 3, history.end()), (std::vector<std::string>{"ann100金币", "宝箱", "金币翻倍"}));
  // The opening animation ran from the opening to the totals; then the board.
  EXPECT_EQ(LogOf("ShowGif"), (std::vector<std::string>{"ShowGif(1, True)", "ShowGif(1, False)"}));
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_EQ(InitShowNextFalse(), 1);
  // The prize at the user's seat point, until the next hand's display reset.
  EXPECT_TRUE(Chest(2).Visible());
  EXPECT_EQ(Chest(2).Picture(), c.props.g_picPrize);
  EXPECT_EQ((std::vector<double>{Chest(2).Left(), Chest(2).Top(), Chest(2).Width(), Chest(2).Height()}),
            (std::vector<double>{500, 600, 32, 32}));
  // Time alone does not take the prize away; only the reset below does.
  PropTicks(5000);
  EXPECT_TRUE(Chest(2).Visible());
  ResetPropDisplay(c);
  EXPECT_FALSE(Chest(2).Visible());
}

TEST_F(ChestsTest, TheTotalsGoIntoTheTickerWhole) {
  Reward(1, "一位很长名字的玩家", 12345.5, "恭喜获得宝箱奖励一份，金币已经存入您的道具仓库，请注意查收");
  c.props.g_nCountUpSteps = 4;
  // The count-up is called by hand, without chests or timer: first with -1, then with the step
  // that equals g_nCountUpSteps, which shows the totals.
  ShowChestRewards(c, -1);
  ShowChestRewards(c, 4);
  const std::string totals = "一位很长名字的玩家12345.5金币\r\n恭喜获得宝箱奖励一份，金币已经存入您的道具仓库，请注意查收";
  EXPECT_EQ(m().LbProp.Caption(), totals);
  // The ticker takes the whole text as one item, line break included, where the history gets it
  // line by line.
  EXPECT_EQ(m().Sysmsg.At(0).Items(), std::vector<std::string>{totals});
}

// However the plug-in's timing or a step of the phase goes wrong, the board comes once.
class ChestsMendTest : public ChestsTest {
 protected:
  // Left empty so that each test can call Up itself, with plug-in text of its own where it needs
  // some.
  void SetUp() override {}
};

TEST_F(ChestsMendTest, NoStepsAndNoIntervalStillReachTheBoardOnce) {
  Up(std::string(testing::kChestLayout) + "timing 0 -3\n");
  Reward(0, "ann", 100);
  PlayBaoXiang(c);
  m().ImgProp.OnClick(0);
  // An interval of -3 gives way to 50 ms, and with zero steps the first turn already shows the
  // totals.
  EXPECT_EQ(m().TimerProp.Interval(), 50);
  PropTicks(50);
  EXPECT_EQ(m().LbProp.Caption(), "ann100金币");
  RunOut();
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_EQ(InitShowNextFalse(), 1);
}

TEST_F(ChestsMendTest, AFailingAnimationEndsThePhaseWithTheBoard) {
  Up(std::string(testing::kChestLayout) + "fail ShowGif\n");
  Reward(0, "ann", 100);
  PlayBaoXiang(c);
  m().ImgProp.OnClick(4);
  // The failure strikes during the click, and the board has to be up by the time the click
  // returns.
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_FALSE(c.props.g_bCountUp);
  RunOut();
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_EQ(InitShowNextFalse(), 1);
}

TEST_F(ChestsMendTest, AnOfferThatCannotBeLaidOutEndsAtOnceWithTheBoard) {
  Up();
  while (m().ImgProp.UBound() > 0) m().ImgProp.Unload(m().ImgProp.UBound());
  // Only chest 0 is left after the loop above, while a rewarded seat needs five.
  Reward(2, "dan", 10);
  PlayBaoXiang(c);
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_FALSE(c.props.g_bChestCountdown);
  // Six seconds, longer than the five of the countdown, so one that was still running would show
  // itself by a second board.
  Tick(120);
  RunOut();
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_EQ(InitShowNextFalse(), 1);
}

}  // namespace
}  // namespace kavo
