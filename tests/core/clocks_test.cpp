// The table clock as the scheduler runs it: the call clock on seconds of time, the turn clock with
// its time-out actions, the ready clock with its automatic ready, and the chat-button blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "platform/process/vb_convert.h"
#include "platform/winmsg/messages.h"
#include "services/sound.h"
#include "tests/core/scheduler_fixture.h"
#include "tests/support/wave_files.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::Record;
using testing::SchedulerTest;
using Calls = std::vector<std::string>;

constexpr forms::VbColor kRed = 255;
constexpr forms::VbColor kGreen = 65280;

class ClockTest : public SchedulerTest {
 protected:
  explicit ClockTest(std::int64_t startTick = 1'000'000, double startDaySeconds = 12 * 3600.0)
      : SchedulerTest(startTick, startDaySeconds) {
    c.game.g_bLoggedIn = true;
    c.settings.g_bVoiceOn = true;
    tick = f.runtime.path() + "/common/music/tishi.wav";
    testing::WriteWave(tick, testing::Tone(1500, 1200));
    c.settings.g_sSoundFiles[6] = tick;
    InitSound(c);
    c.session.g_nTurnSeconds = 10;
  }

  void StartTurnClock(int seconds, bool own = true) {
    c.sched.g_nCountdown = static_cast<std::int16_t>(seconds);
    c.sched.g_vTurnCountdown = true;
    c.sched.g_vTurnTick = 0;
    c.game.g_bTimeoutActs = own;
    c.game.g_bMyTurn = own;
    for (int i = 0; i < 3; ++i) c.Main().Operation.At(i).SetVisible(true);
    c.Main().Time_Img.SetVisible(true);
    c.Main().Number.SetVisible(true);
  }

  // A whole second of ticks; true when the clock stepped only at its last tick.
  bool Second() {
    const std::string before = c.Main().Number.Caption();
    const std::size_t callsBefore = calls.size();
    const std::size_t soundsBefore = f.sound.log.size();
    Tick(19);
    const bool quiet = c.Main().Number.Caption() == before && calls.size() == callsBefore &&
                       f.sound.log.size() == soundsBefore;
    Tick();
    return quiet;
  }

  // An own turn that times out at the next clock step.
  void TimeOut() {
    StartTurnClock(0);
    Tick(20);
  }

  // Ticks the device was asked to play.
  int Sounds() const { return static_cast<int>(std::count(f.sound.log.begin(), f.sound.log.end(), "play " + tick + " once")); }
  int FullVolumes() const { return static_cast<int>(std::count(f.sound.log.begin(), f.sound.log.end(), "volume " + tick + " 0")); }

  // The Pass record of a seat, with the check bytes the tests set.
  static GameMessage PassOf(std::uint8_t seat) {
    GameMessage pass(msg::kPlay);
    pass.SetSeatMask(seat);
    pass.SetSubCode(1);
    pass.SetCheckBytes({0x0A, 0x0B});
    return pass;
  }

  std::string tick;
};

TEST_F(ClockTest, TheTurnClockCountsDownFromTenWithTheTickBelowSixAndThenTimesOut) {
  Connect();
  c.table.custom[0].seatMask = 4;
  c.net.g_CheckBytes = {0x0A, 0x0B};
  StartTurnClock(10);
  std::vector<std::string> shown;
  std::vector<int> soundsAt;
  for (int step = 1; step <= 10; ++step) {
    const int soundsBefore = Sounds();
    ASSERT_TRUE(Second()) << "the clock moved inside a second, step " << step;
    shown.push_back(c.Main().Number.Caption());
    EXPECT_EQ(c.Main().Number.ForeColor(), 10 - step < 6 ? kRed : kGreen) << step;
    if (Sounds() > soundsBefore) soundsAt.push_back(10 - step);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(soundsAt, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(FullVolumes(), 6);
  EXPECT_TRUE(c.game.g_bMyTurn);
  calls.clear();

  Second();  // the eleventh step: time is up
  Tick();
  // The automatic pass, and nothing after it.
  EXPECT_EQ(Sent(), (std::vector<GameMessage>{PassOf(4)}));
  EXPECT_FALSE(c.game.g_bMayPlayCards);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(c.Main().Operation.At(i).Visible()) << i;
  EXPECT_FALSE(c.game.g_bMyTurn);
  EXPECT_FALSE(c.Main().Time_Img.Visible());
  EXPECT_FALSE(c.Main().Number.Visible());
  EXPECT_EQ(c.sched.g_nCountdown, 10);
  EXPECT_FALSE(c.sched.g_vTurnCountdown);
}

TEST_F(ClockTest, AnotherSeatsClockOnlyEnds) {
  StartTurnClock(0, false);
  Tick(20);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(c.sched.g_nTimeoutCount, 0);
  EXPECT_FALSE(c.sched.g_vTurnCountdown);
  EXPECT_FALSE(c.Main().Operation.At(0).Visible());
}

TEST_F(ClockTest, WhoHearsTheWarningTick) {
  struct Case {
    const char* what;
    int clock;  // 0 call, 1 turn, 2 ready
    bool voice, fast;
    int sounds;
  };
  const Case cases[] = {
      {"turn clock", 1, true, false, 1},  {"turn clock in fast mode", 1, true, true, 1},
      {"turn clock, voice off", 1, false, false, 0}, {"call clock", 0, true, false, 1},
      {"call clock in fast mode", 0, true, true, 0}, {"ready clock", 2, true, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    calls.clear();
    f.sound.log.clear();
    c.settings.g_bVoiceOn = k.voice;
    c.session.g_bFastSilent = k.fast;
    c.sched.g_nCountdown = 3;
    c.game.g_bBidding = k.clock == 0;
    c.sched.g_vTurnCountdown = k.clock == 1;
    c.sched.g_vReadyCountdown = k.clock == 2;
    c.sched.callClockLastStepMs.reset();
    c.sched.g_vTurnTick = c.sched.g_vReadyTick = 0;
    Tick(20);  // one step of each clock
    EXPECT_EQ(c.Main().Number.Caption(), "2");
    EXPECT_EQ(Sounds(), k.sounds);
  }
}

TEST_F(ClockTest, AFastCallOfOneSecondShowsZeroAtOnceAndGivesUpASecondLater) {
  Connect();
  c.table.custom[0].seatMask = 4;
  c.net.g_CheckBytes = {0x0A, 0x0B};
  c.session.g_bFastSilent = true;
  c.game.g_bBidding = true;
  c.sched.g_nCountdown = 1;
  for (int i = 0; i <= 1; ++i) c.Main().jiaoPai.At(i).SetVisible(true);
  Tick();
  EXPECT_EQ(c.Main().Number.Caption(), "0");
  EXPECT_EQ(c.Main().Number.ForeColor(), kRed);
  Tick(19);
  EXPECT_TRUE(c.game.g_bBidding);
  EXPECT_TRUE(Sent().empty());
  Tick(2);  // the give-up, then its record leaves
  GameMessage giveUp(msg::kShowAce);
  giveUp.SetSeatMask(4);
  giveUp[11] = 2;
  giveUp.SetCheckBytes({0x0A, 0x0B});
  EXPECT_EQ(Sent(), (std::vector<GameMessage>{giveUp}));
  EXPECT_FALSE(c.game.g_bBidding);
  EXPECT_FALSE(c.Main().Number.Visible());
  for (int i = 0; i <= 1; ++i) EXPECT_FALSE(c.Main().jiaoPai.At(i).Visible() || c.Main().jiaoPai.At(i).Enabled()) << i;
  Tick(40);
  EXPECT_EQ(Sent().size(), 1u);  // once
}

TEST_F(ClockTest, NoClockRunsBeforeTheLogin) {
  c.game.g_bLoggedIn = false;
  c.game.g_bBidding = true;
  c.sched.g_vReadyCountdown = true;
  StartTurnClock(0);
  Tick(40);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(c.sched.g_vTurnCountdown);
  EXPECT_TRUE(c.sched.g_vReadyCountdown);
}

// The call clock runs on time, and time here crosses midnight and the wrap of the tick count.
class ClockAtMidnightTest : public ClockTest {
 protected:
  ClockAtMidnightTest() : ClockTest(INT32_MAX - 1200, 86400 - 1.2) {}
};

TEST_F(ClockAtMidnightTest, TheCallClockStepsOncePerSecondAcrossMidnightAndTheTickWrap) {
  const double dayStart = f.loop.TimerSeconds();
  c.game.g_bBidding = true;
  c.sched.g_nCountdown = 3;
  std::vector<std::int64_t> stepsAt;
  std::string last;
  for (int i = 0; i < 100 && c.game.g_bBidding; ++i) {
    Tick();
    if (c.Main().Number.Caption() != last) {
      last = c.Main().Number.Caption();
      stepsAt.push_back(f.loop.MonoMs());
    }
  }
  stepsAt.push_back(f.loop.MonoMs());  // the pass
  ASSERT_EQ(stepsAt.size(), 4u);
  for (std::size_t i = 1; i < stepsAt.size(); ++i) EXPECT_EQ(stepsAt[i] - stepsAt[i - 1], 1000) << i;
  EXPECT_LT(f.loop.TimerSeconds(), dayStart);  // midnight passed
  EXPECT_LT(f.loop.Now(), 0);                  // and the signed tick count wrapped
}

// ---- Time-outs -------------------------------------------------------------------------------

class TimeOutTest : public ClockTest {
 protected:
  TimeOutTest() {
    c.sched.g_nTimeoutLimit = 2;
  }
};

// The limit presses the boss key on the table surface: automatic fast play, the table and the
// lobby minimised; after it no time-out is counted until the table is shown again.
TEST_F(TimeOutTest, TwoTimeOutsInARowSwitchToAutomaticPlayAndAPassBetweenStartsAgain) {
  struct Case {
    const char* steps;  // T a time-out, P the user passes
    int limit;
    bool bossKey;       // already on before the first step
    int f1Presses;
    int countAfter;
  };
  const Case cases[] = {
      {"T", 2, false, 0, 1},  {"TT", 2, false, 1, 2},   {"TTT", 2, false, 1, 2}, {"TPT", 2, false, 0, 1},
      {"TTPT", 2, false, 1, 0}, {"TT", 0, false, 0, 2}, {"TT", 2, true, 0, 0},  {"T", 1, false, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.steps);
    lobbyGot.clear();
    c.sched.g_nTimeoutCount = 0;
    c.game.g_bBossKeyOn = k.bossKey;
    c.sched.g_nTimeoutLimit = static_cast<std::int16_t>(k.limit);
    // The table shown and out of automatic play (the window is not loaded here, so its restore
    // handling does not run).
    c.Main().SetWindowState(forms::kWindowNormal);
    c.session.g_bAutoPlay = false;
    c.session.g_bFastSilent = false;
    for (const char* s = k.steps; *s; ++s) {
      if (*s == 'T') {
        TimeOut();
      } else {
        // The user's own pass on the next turn starts the run of time-outs again.
        c.game.g_bMyTurn = true;
        Operation_Click(c, 2);
      }
    }
    const bool pressed = k.f1Presses > 0;
    EXPECT_EQ(static_cast<int>(std::count(lobbyGot.begin(), lobbyGot.end(), winmsg::SC_MINIMIZE)), k.f1Presses);
    EXPECT_EQ(c.Main().WindowState() == forms::kWindowMinimized, pressed);
    EXPECT_EQ(c.session.g_bAutoPlay, pressed);
    EXPECT_EQ(c.session.g_bFastSilent, pressed);
    EXPECT_EQ(c.game.g_bBossKeyOn, pressed || k.bossKey);
    EXPECT_EQ(c.sched.g_nTimeoutCount, k.countAfter);
  }
}

TEST_F(TimeOutTest, WhenTheUserMustLeadTheSuggestedLeadGoesOutAfterTheRaisedCardsWentBack) {
  Connect();
  c.game.g_bMustLead = true;
  c.table.g_nHandTop = 566;
  c.table.custom[0].seatMask = 2;
  c.net.g_CheckBytes = {0x0A, 0x0B};
  SeatRecord& own = c.table.custom[0];
  own.count = 3;
  // The user raised the 10; lowered first, it does not go out with the suggested 9.
  const double tops[] = {566, 540, 590};
  for (int k = 0; k < 3; ++k) {
    own.slots[k] = {static_cast<std::int32_t>((0x3Bu + k) << 24 | (9 + k) << 8 | 1), static_cast<std::int16_t>(k + 4)};
    c.Main().cardImage0.At(k + 4).SetTop(tops[k]);
  }
  c.game.g_bMayPlayCards = true;
  TimeOut();
  EXPECT_EQ(c.sched.g_nTimeoutCount, 1);
  Tick();
  GameMessage play(msg::kPlay);
  play.SetSeatMask(2);
  play.SetSubCode(2);
  play[17] = 1;
  play[18] = 1;
  play[20] = 0x0B;  // the low four bits of the card's own byte 0x3B
  play.SetCheckBytes({0x0A, 0x0B});
  EXPECT_EQ(Sent(), (std::vector<GameMessage>{play}));
  ASSERT_EQ(own.count, 2);
  EXPECT_EQ(CardRank(own.slots[0].value), 10);
  EXPECT_EQ(c.Main().cardImage0.At(own.slots[0].imageIndex).Top(), 566);
}

TEST_F(TimeOutTest, AFollowSendsOnePassAlsoWithHintsBuiltAndTheChoiceOpenWhichCloses) {
  Connect();
  c.table.g_nHandTop = 566;
  c.table.custom[0].seatMask = 4;
  c.net.g_CheckBytes = {0x0A, 0x0B};
  SeatRecord& own = c.table.custom[0];
  own.count = 3;
  // 6, 7 and a wildcard raised over a free table: they read two ways, so the choice opens.
  const std::int32_t values[] = {0x21000601, 0x22000702, static_cast<std::int32_t>(0x93010C04u)};
  for (int k = 0; k < 3; ++k) {
    own.slots[k] = {values[k], static_cast<std::int16_t>(k)};
    c.Main().cardImage0.At(k).SetTop(540);
  }
  c.game.g_bMayPlayCards = true;
  StartTurnClock(0);
  PlaySelectedCards(c, 0);
  ASSERT_NE(c.forms.frmSelect.IfLoaded(), nullptr);
  ASSERT_FALSE(c.Main().Enabled());
  c.table.g_nHintCount = 3;
  c.table.g_bHintsReady = true;
  Tick(20);
  Tick();
  EXPECT_EQ(Sent(), (std::vector<GameMessage>{PassOf(4)}));
  EXPECT_EQ(c.forms.frmSelect.IfLoaded(), nullptr);
  EXPECT_TRUE(c.Main().Enabled());
  EXPECT_EQ(own.count, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(c.Main().cardImage0.At(k).Top(), 566) << k;
  Tick(60);
  EXPECT_EQ(Sent().size(), 1u);
}

// ---- Ready clock -----------------------------------------------------------------------------

TEST_F(ClockTest, TheReadyClockDeclaresReadyForAPreparedTable) {
  Connect();
  c.table.custom[0].seatMask = 2;
  c.net.g_CheckBytes = {0x0A, 0x0B};
  c.sched.g_vReadyCountdown = true;
  c.sched.g_nCountdown = 2;
  c.Main().Number.SetVisible(true);
  c.Main().Time_Img.SetVisible(true);
  Tick(20);
  EXPECT_EQ(c.Main().Number.Caption(), "1");
  EXPECT_EQ(c.Main().Number.ForeColor(), kRed);
  Tick(20);
  EXPECT_EQ(c.Main().Number.Caption(), "0");
  EXPECT_TRUE(Sent().empty());
  Tick(20);
  EXPECT_FALSE(c.Main().Number.Visible());
  EXPECT_FALSE(c.Main().Time_Img.Visible());
  EXPECT_TRUE(c.game.g_bTablePrepared);
  EXPECT_TRUE(c.game.g_bAnNiuState[2]);
  EXPECT_FALSE(c.sched.g_vReadyCountdown);
  ASSERT_NE(c.Main().AnNiu.At(2).Picture(), nullptr);
  EXPECT_TRUE(Sent().empty());  // queued: it leaves at the next tick
  Tick();
  ASSERT_EQ(Sent().size(), 1u);
  GameMessage ready(msg::kTableState);
  ready.SetSeatMask(2);
  ready.SetSubCode(1);
  ready.SetCheckBytes({0x0A, 0x0B});
  EXPECT_EQ(Sent()[0], ready);
  EXPECT_FALSE(c.Main().ImgShuffle.Visible());  // no seat shuffle here
}

TEST_F(ClockTest, AReadyClockOnEnteringAShuffledTableStartsTheShuffleWait) {
  c.game.g_bTablePrepared = true;
  c.session.g_bEnteringGame = true;
  c.game.g_bSeatShuffle = true;
  c.game.g_sWaitPageUrl = "http://example.com/wait.html";
  c.game.g_sShuffleTexts = {"正在随机换座中..", "b", "c", "d"};
  c.sched.g_vReadyCountdown = true;
  c.sched.g_nCountdown = 0;
  Tick(20);
  MainForm& m = c.Main();
  EXPECT_EQ(m.AnNiu.At(2).Picture(), nullptr);  // a prepared table is not reset again
  EXPECT_TRUE(m.ImgShuffle.Visible());
  EXPECT_TRUE(m.LblShuffle.Visible());
  EXPECT_EQ(m.LblShuffle.Caption(), "正在随机换座中..");
  EXPECT_TRUE(m.TimerShuffle.Enabled());
  EXPECT_EQ(m.TimerShuffle.Interval(), 300);
  EXPECT_TRUE(m.WebBrowser2.Visible());
  EXPECT_EQ(m.WebBrowser2.LocationURL(), "http://example.com/wait.html");
  EXPECT_TRUE(c.session.g_bWaitPageShown);
  EXPECT_FALSE(c.session.g_bEnteringGame);
  EXPECT_EQ(c.game.g_nShuffleTextIdx, 0);
}

// ---- Chat-button blink -----------------------------------------------------------------------

TEST_F(ClockTest, TheChatButtonAlternatesEightTimes400MsApartAndEndsOnItsNormalPicture) {
  auto pictureOf = [this](int item) {
    forms::Image& probe = c.Main().imgword2;
    SetPictureFromRes(c, vb::CInt(c.pics.g_sAnNiuPics[item]), "GIF", probe);
    return probe.Picture()->pixels();
  };
  const auto normal = pictureOf(2);
  const auto hover = pictureOf(3);
  ASSERT_NE(normal, hover);
  c.sched.g_vBlinkChat = true;
  c.sched.g_nChatBlink = 8;
  std::vector<char> seen;  // N normal, H hover
  for (int blink = 0; blink < 9; ++blink) {
    Tick(7);
    ASSERT_EQ(c.sched.g_nChatBlink, 8 - blink) << "changed between blinks";
    Tick();
    auto pic = c.Main().AnNiu.At(1).Picture();
    ASSERT_NE(pic, nullptr);
    seen.push_back(pic->pixels() == normal ? 'N' : pic->pixels() == hover ? 'H' : '?');
  }
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "HNHNHNHNN");
  EXPECT_FALSE(c.sched.g_vBlinkChat);
}

}  // namespace
}  // namespace kavo
