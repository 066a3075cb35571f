// The toolbar: Start in its five situations with the queued Ready checked byte by byte, the chat
// history, sound settings, hide, score and history boards, rules and leave buttons, and the word to
// the props plug-in before or after the window opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardplay/own_play.h"
#include "core/scheduler.h"
#include "core/transport.h"
#include "services/pictures.h"
#include "ui/illegal_play_notice.h"
#include "platform/process/process.h"
#include "tests/cardplay/hand_fixture.h"
#include "tests/support/toolbar_table.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::ShowsPicture;
using testing::ToolbarTable;

enum : int { kSend, kChat, kStart, kSettings, kHide, kScore, kHistory, kRules, kLeave };

// The Ready record as the server must receive it: code 16, the user's seat bit 2, sub-code 1, the
// check bytes last received, every other byte 0.
GameMessage Ready() {
  GameMessage r(msg::kTableState);
  r.SetSeatMask(2);
  r.SetSubCode(1);
  r.SetCheckBytes({0x0A, 0x0B});
  return r;
}

// A keep-alive queued before the press and not sent yet, as it leaves when it is not dropped.
GameMessage Stale() {
  GameMessage r(msg::kKeepAlive);
  r.SetCheckBytes({0x0A, 0x0B});
  return r;
}

class Toolbar : public ToolbarTable {
 protected:
  Toolbar() {
    c().net.g_CheckBytes = {0x0A, 0x0B};
    // Between hands, as the server's announcement of the user leaves it: not ready yet.
    c().game.g_bAnNiuState[2] = false;
    c().game.g_bInGame = false;
  }
  void Press(int button) { AnNiu_Click(c(), button); }
  void QueueStale() {
    GameMessage stale(msg::kKeepAlive);
    QueueSendMsg(c(), stale);
  }
  // What left through the socket since it was last cleared, once the scheduler has had its ticks.
  std::vector<GameMessage> SentNow() {
    for (int i = 0; i < 4; ++i) f.loop.Advance(50);
    std::vector<GameMessage> out;
    const auto& bytes = f.socket->Sent();
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize)
      out.emplace_back(std::span<const std::uint8_t>(bytes.data() + at, kRecordSize));
    return out;
  }
  std::size_t ZIndex(const forms::Control& ctl) {
    const auto& children = ctl.Host().Children();
    return static_cast<std::size_t>(std::find(children.begin(), children.end(), &ctl) - children.begin());
  }
  bool InFront(const forms::Control& ctl) { return ZIndex(ctl) + 1 == ctl.Host().Children().size(); }
};

TEST_F(Toolbar, StartInEachSituation) {
  struct Case {
    const char* what;
    bool ready, inGame, prepared;
    std::vector<GameMessage> sent;  // what leaves after the press
    bool marked;                    // the own ready mark shows, in front
  };
  const Case cases[] = {
      {"first press", false, false, false, {Ready()}, true},
      {"prepared table", false, false, true, {Stale(), Ready()}, true},
      {"already ready", true, false, false, {Stale()}, false},
      {"during a hand", false, true, true, {Stale()}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    f.socket->ClearSent();
    c().game.g_bAnNiuState[2] = k.ready;
    c().game.g_bInGame = k.inGame;
    c().game.g_bTablePrepared = k.prepared;
    c().session.g_bFirstStart = true;
    c().sched.g_vReadyCountdown = true;
    m().OK.At(0).SetVisible(false);
    m().Number.SetVisible(true);
    for (int i = 0; i < 8; ++i) m().ImagA.At(i).SetVisible(true);
    SetPictureFromRes(c(), 154, "GIF", m().AnNiu.At(2));  // 开始
    QueueStale();  // a press on an unprepared table drops it with the rest of the rings
    Press(kStart);

    EXPECT_EQ(SentNow(), k.sent);
    EXPECT_EQ(m().OK.At(0).Visible(), k.marked);
    if (!k.marked) {
      // Nothing at all changed.
      EXPECT_TRUE(c().session.g_bFirstStart);
      EXPECT_TRUE(c().sched.g_vReadyCountdown);
      EXPECT_TRUE(m().ImagA.At(7).Visible());
      EXPECT_TRUE(ShowsPicture(m().AnNiu.At(2), 154));
      continue;
    }
    EXPECT_TRUE(InFront(m().OK.At(0)));
    EXPECT_TRUE(ShowsPicture(m().AnNiu.At(2), 156));  // 继续
    EXPECT_FALSE(c().session.g_bFirstStart);
    EXPECT_TRUE(c().game.g_bAnNiuState[2]);
    EXPECT_TRUE(c().game.g_bTablePrepared);
    EXPECT_FALSE(c().sched.g_vReadyCountdown);
    EXPECT_FALSE(m().Number.Visible());
    EXPECT_FALSE(m().Time_Img.Visible());
    for (int i = 0; i < 8; ++i) {
      EXPECT_FALSE(m().ImagA.At(i).Visible());
      EXPECT_FALSE(m().ImagA.At(i).Enabled());
    }
  }
}

TEST_F(Toolbar, StartTwiceSendsOneReadyAndHidesTheBoards) {
  c().forms.Score->Show();
  c().forms.Hero->Show();
  Press(kStart);
  Press(kStart);
  EXPECT_EQ(SentNow(), std::vector<GameMessage>{Ready()});
  EXPECT_FALSE(c().forms.Score->Visible());
  EXPECT_FALSE(c().forms.Hero->Visible());
}

TEST_F(Toolbar, StartInASeatShuffleRoomShowsTheWaitPage) {
  c().session.g_bEnteringGame = true;
  c().game.g_bSeatShuffle = true;
  c().game.g_sWaitPageUrl = "http://ads.example/wait.gamead";
  m().TimerShuffle.SetInterval(1000);
  c().game.g_nShuffleTextIdx = 3;
  Press(kStart);
  EXPECT_EQ(SentNow(), std::vector<GameMessage>{Ready()});
  EXPECT_TRUE(m().ImgShuffle.Visible());
  EXPECT_TRUE(m().LblShuffle.Visible());
  EXPECT_EQ(m().LblShuffle.Caption(), c().game.g_sShuffleTexts[0]);
  EXPECT_EQ(m().TimerShuffle.Interval(), 300);
  EXPECT_TRUE(m().TimerShuffle.Enabled());
  EXPECT_TRUE(m().WebBrowser2.Visible());
  EXPECT_EQ(c().game.g_nShuffleTextIdx, 0);
  EXPECT_FALSE(c().session.g_bEnteringGame);
  EXPECT_TRUE(c().session.g_bWaitPageShown);

  // Not entering (the server did not ask for the wait): no wait page.
  m().WebBrowser2.SetVisible(false);
  c().game.g_bAnNiuState[2] = false;
  Press(kStart);
  EXPECT_FALSE(m().WebBrowser2.Visible());
}

TEST_F(Toolbar, StartWhileTheUserMustLeaveGoesBackToTheLobby) {
  c().game.g_bMustLeave = true;
  c().game.g_bInGame = true;
  c().game.g_bTablePrepared = true;
  Press(kStart);
  EXPECT_FALSE(c().game.g_bInGame);
  EXPECT_FALSE(c().game.g_bTablePrepared);
  EXPECT_TRUE(c().game.g_bAnNiuState[2]);
  EXPECT_NE(f.socket->State(), kSocketConnected);
  EXPECT_FALSE(m().TimerBong.Enabled());
  EXPECT_TRUE(TableMinimised());
  EXPECT_EQ(lobbyCommands, std::vector<std::uint64_t>{winmsg::SC_RESTORE});
  // No Ready, no Leave.
  EXPECT_EQ(SentNow(), std::vector<GameMessage>{});
}

TEST_F(Toolbar, StartWhileTheUserMustLeaveEndsTheClientWithoutItsLobby) {
  c().game.g_bMustLeave = true;
  c().session.g_sLobbyTitle = "no such lobby";
  EXPECT_THROW(Press(kStart), ProgramEnded);
  EXPECT_EQ(lobbyCommands, std::vector<std::uint64_t>{});
}

TEST_F(Toolbar, TheChatButtonTogglesTheHistoryTopmostOverTheTable) {
  Press(kChat);
  const Talk& talk = *c().forms.Talk;
  ASSERT_TRUE(talk.Visible());
  EXPECT_TRUE(talk.Topmost());
  EXPECT_DOUBLE_EQ(talk.Top(), m().Top() + m().Pic1.Top() + 0.672 * m().Pic1.Height());
  EXPECT_DOUBLE_EQ(talk.Left(), m().Left() + m().Pic1.Left() + 0.3 * m().Pic1.Width());
  Press(kChat);
  EXPECT_FALSE(talk.Visible());
}

TEST_F(Toolbar, TheSendButtonSendsTheBoxsLine) {
  m().Chat.SetText("好牌");
  Press(kSend);
  GameMessage line = Sent("小明说道： 好牌");
  line.SetCheckBytes({0x0A, 0x0B});
  EXPECT_EQ(Chats(), std::vector<GameMessage>{line});
}

TEST_F(Toolbar, HideTurnsOnAutomaticPlayAndMinimisesTheTableAndTheLobbyOnly) {
  PluginUp();
  c().session.g_nTurnSeconds = 10;
  ShowIllegalPlayNotice(c());
  for (forms::Form* w : std::initializer_list<forms::Form*>{&c().forms.Hero.Get(), &c().forms.Score.Get(),
                                                            &c().forms.Talk.Get(), &c().forms.VosSet.Get(),
                                                            &c().forms.frmExit.Get(), &c().forms.huifu.Get()})
    w->Show();
  Press(kHide);
  EXPECT_TRUE(c().session.g_bAutoPlay);
  EXPECT_EQ(c().session.g_nTurnSeconds, 0);
  EXPECT_FALSE(c().game.g_bBossKeyOn);
  EXPECT_FALSE(c().session.g_bFastSilent);
  EXPECT_TRUE(TableMinimised());
  EXPECT_EQ(lobbyCommands, std::vector<std::uint64_t>{winmsg::SC_MINIMIZE});
  EXPECT_EQ(KeysToPlugin(), std::vector<int>{112});
  for (forms::Form* w : std::initializer_list<forms::Form*>{&c().forms.Hero.Get(), &c().forms.Score.Get(),
                                                            &c().forms.Talk.Get(), &c().forms.VosSet.Get(),
                                                            &c().forms.frmExit.Get(), &c().forms.huifu.Get()})
    EXPECT_FALSE(w->Visible()) << w->Name();
  EXPECT_TRUE(c().forms.ChuPai->Visible());  // the window's own F1 leaves the notice alone
}

TEST_F(Toolbar, TheScoreButtonShowsTheCurrentHandAndNothingBeforeTheFirst) {
  Score& score = *c().forms.Score;
  score.State.At(0).AddItem("kept");
  Press(kScore);
  ASSERT_TRUE(score.Visible());
  EXPECT_EQ(score.State.At(0).Items(), std::vector<std::string>{"kept"});
  EXPECT_DOUBLE_EQ(score.Top(), m().Top() + (m().Height() - score.Height()) / 2);
  EXPECT_DOUBLE_EQ(score.Left(), m().Left() + (m().Width() - score.Width()) / 2);
  Press(kScore);
  EXPECT_FALSE(score.Visible());

  // After a hand the board shows that hand from the file of past hands.
  score.State.At(0).Clear();
  score.State.At(0).AddItem("第一手");
  SaveHandRecord(c(), 1);
  score.State.At(0).Clear();
  c().game.g_nHandNo = 1;
  score.Move(0, 0);
  Press(kScore);
  EXPECT_EQ(score.State.At(0).Items(), std::vector<std::string>{"第一手"});
  EXPECT_DOUBLE_EQ(score.Left(), m().Left() + (m().Width() - score.Width()) / 2);
}

TEST_F(Toolbar, TheLeaveButtonWarnsDuringAHandAndClosesOnTheSecondPress) {
  struct Case {
    bool inGame, spectator, warned;
  };
  for (Case k : {Case{true, false, true}, {false, false, false}, {true, true, false}}) {
    SCOPED_TRACE(::testing::Message() << k.inGame << k.spectator);
    c().forms.frmExit.Unload();
    c().game.g_bInGame = k.inGame;
    c().session.g_bSpectator = k.spectator;
    Press(kLeave);
    frmExit& w = *c().forms.frmExit;
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.Image_exit2.Visible(), k.warned);
    EXPECT_EQ(w.Image_exit1.Visible(), !k.warned);
    EXPECT_FALSE(w.Image_exit3.Visible());
    EXPECT_DOUBLE_EQ(w.Top(), m().Top() + (m().Height() - w.Height()) / 2);
    EXPECT_DOUBLE_EQ(w.Left(), m().Left() + (m().Width() - w.Width()) / 2);
    Press(kLeave);
    EXPECT_FALSE(w.Visible());
  }
}

TEST_F(Toolbar, SettingsHistoryAndRulesToggleAtTheirPlaces) {
  Press(kSettings);
  VosSet& sound = *c().forms.VosSet;
  ASSERT_TRUE(sound.Visible());
  EXPECT_DOUBLE_EQ(sound.Top(), m().Top() + m().Pic1.Top() + m().Pic1.Height() - sound.Height() * 1.4);
  EXPECT_DOUBLE_EQ(sound.Left(), m().Left() + m().Pic1.Left() + m().Pic1.Width() - sound.Width());
  Press(kSettings);
  EXPECT_FALSE(sound.Visible());

  Press(kHistory);
  Hero& hero = *c().forms.Hero;
  ASSERT_TRUE(hero.Visible());
  EXPECT_DOUBLE_EQ(hero.Top(), m().Top() + (m().Height() - hero.Height()) / 2);
  Press(kHistory);
  EXPECT_FALSE(hero.Visible());

  Press(kRules);
  ASSERT_TRUE(c().forms.rule->Visible());
  EXPECT_EQ(c().forms.rule->Owner(), &m());
  Press(kRules);
  EXPECT_FALSE(c().forms.rule->Visible());
}

// 3 and 8 tell the plug-in before their window opens, 5 and 6 after; with the plug-in down,
// nothing is called (a call would fail: there is no object).
TEST_F(Toolbar, TheWindowButtonsTellThePluginBeforeOrAfterOpening) {
  struct Case {
    int button;
    bool after;
  };
  const Case cases[] = {{kSettings, false}, {kScore, true}, {kHistory, true}, {kLeave, false}};
  const auto window = [this](int button) -> forms::Form& {
    switch (button) {
      case kSettings: return c().forms.VosSet.Get();
      case kScore: return c().forms.Score.Get();
      case kHistory: return c().forms.Hero.Get();
      default: return c().forms.frmExit.Get();
    }
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    window(k.button).Hide();
    c().props.Prop_GameDllState = 0;
    c().props.g_PropPlugin.Reset();
    Press(k.button);
    EXPECT_TRUE(window(k.button).Visible());
    window(k.button).Hide();

    plugin->calls.clear();
    PluginUp();
    std::vector<bool> openAtCall;
    plugin->onCall = [&](const peers::GadrelCall&) { openAtCall.push_back(window(k.button).Visible()); };
    Press(k.button);
    Press(k.button);
    plugin->onCall = nullptr;
    EXPECT_EQ(BankStateCalls(), 2);
    // Opening: visible at the call only when it comes after; closing: the reverse.
    EXPECT_EQ(openAtCall, (std::vector<bool>{k.after, !k.after}));
  }
  // The other buttons say nothing to the plug-in.
  plugin->calls.clear();
  for (int b : {kChat, kStart, kRules}) Press(b);
  EXPECT_EQ(BankStateCalls(), 0);
}

class ToolbarSmall : public ToolbarTable {
 protected:
  ToolbarSmall() : ToolbarTable(0.78125f) {}
};

TEST_F(ToolbarSmall, TheChatHistoryIsPlacedByTheWindowsSize) {
  ASSERT_LT(c().settings.g_sngScaleY, 1.0f);
  AnNiu_Click(c(), kChat);
  const Talk& talk = *c().forms.Talk;
  ASSERT_TRUE(talk.Visible());
  EXPECT_DOUBLE_EQ(talk.Top(), m().Top() + m().Pic1.Top() + 0.6 * m().Height());
  EXPECT_DOUBLE_EQ(talk.Left(), m().Left() + m().Pic1.Left() + 0.22 * m().Width());
}

}  // namespace
}  // namespace kavo
