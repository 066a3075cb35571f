// The scheduler's props task against our own plug-in in process: the outputs by type, the hand-off
// to the settlement board and the treasure-chest countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "platform/process/vb_convert.h"
#include "platform/process/vb_random.h"
#include "tests/core/scheduler_fixture.h"
#include "tests/peers/gadrel.h"

namespace kavo {
namespace {

using peers::Gadrel;
using peers::GadrelCall;
using peers::GadrelOutput;
using testing::SchedulerTest;
using Calls = std::vector<std::string>;

class PropsTaskTest : public SchedulerTest {
 protected:
  PropsTaskTest() {
    c.props.g_PropPlugin = Gadrel::Local(plugin);
    c.props.Prop_GameDllState = 1;
    c.props.g_bPropRunning = true;
    Connect();
  }
  // The plug-in's end-of-hand data: a line for each position, contributions, and a reward for the
  // user.
  void ScoresToGive() {
    plugin->script.lines = {"l0", "l1", "l2", "l3"};
    plugin->script.bonus = {10, 0, -5, 2.5};
    plugin->script.rewards[0] = "chest";
  }
  // The methods called, in order.
  Calls Methods() const {
    Calls names;
    for (const GadrelCall& call : plugin->calls) names.push_back(call.method);
    return names;
  }
  // The type variable as the client passed it to each GetSendBuff.
  std::vector<com::Variant> TypesPassed() const {
    std::vector<com::Variant> types;
    for (const GadrelCall& call : plugin->Named("GetSendBuff")) types.push_back(call.args.at(3));
    return types;
  }
  // The arguments of the last InitShowNext (none: never called).
  std::vector<com::Variant> InitShowNextArgs() const {
    const std::vector<GadrelCall> calls = plugin->Named("InitShowNext");
    return calls.empty() ? std::vector<com::Variant>{} : calls.back().args;
  }
  std::shared_ptr<Gadrel::InProcess> plugin = std::make_shared<Gadrel::InProcess>();
  // Each settlement board adds one row to the History board and shows the Score board.
  int BoardsShown() { return c.forms.Hero->Num.ListCount(); }
  bool ScoreShown() { return c.forms.Score.IfLoaded() && c.forms.Score->Visible(); }
  // The ticker's lines, older first.
  Calls Ticker() {
    Calls lines;
    for (int i = 0; i < 2; ++i)
      if (c.Main().Sysmsg.At(i).ListCount()) lines.push_back(c.Main().Sysmsg.At(i).List(0));
    return lines;
  }
};

TEST_F(PropsTaskTest, EachOutputTypeReachesItsPlace) {
  com::Bytes record(272, 0);
  record[3] = 45;
  record[260] = 0xEE;  // the plug-in's own check bytes stay
  record[261] = 0xDD;
  struct Case {
    const char* what;
    GadrelOutput out;
    const char* ticker;  // the ticker's newer line afterwards ("" none)
    const char* notice;  // LbProp's caption when shown (nullptr: hidden)
    Calls calls;
    bool sends = false;
  };
  const Case cases[] = {
      {"text", GadrelOutput::Of(0, "系统消息"), "系统消息", nullptr, {}},
      {"empty text", GadrelOutput::Of(0, ""), "", nullptr, {}},
      {"notice", GadrelOutput::Notice("notice", {200, 40, 10, 20}, {50, 60, 12, 255, 1}), "", "notice", {}},
      {"notice of three numbers", GadrelOutput::Notice("notice", {200, 40, 10}), "", nullptr, {}},
      {"notice of five numbers", GadrelOutput::Notice("notice", {200, 40, 10, 20, 30}), "", nullptr, {}},
      {"notice without text", GadrelOutput::Notice("", {200, 40, 10, 20}), "", nullptr, {}},
      {"record", GadrelOutput::Record(record), "", nullptr, {}, true},
      {"short record", GadrelOutput::Record(com::Bytes(271)), "", nullptr, {}},
      {"unknown type", GadrelOutput::Of(6, "1"), "", nullptr, {}},
  };
  forms::Label& lb = c.Main().LbProp;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    calls.clear();
    for (int i = 0; i < 2; ++i) c.Main().Sysmsg.At(i).Clear();
    lb.SetVisible(false);
    lb.SetCaption("");
    const std::size_t sentBefore = Sent().size();
    plugin->script.outputs = {k.out};
    Tick();
    EXPECT_EQ(calls, k.calls);
    const forms::ListBox& line = c.Main().Sysmsg.At(0);
    EXPECT_EQ(line.ListCount() ? line.List(0) : "", k.ticker);
    EXPECT_EQ(lb.Visible(), k.notice != nullptr);
    if (k.notice) {
      EXPECT_EQ(lb.Caption(), k.notice);
      EXPECT_EQ((std::vector<double>{lb.Width(), lb.Height(), lb.Left(), lb.Top()}), (std::vector<double>{200, 40, 10, 20}));
      EXPECT_EQ(lb.ForeColor(), 255u);
      EXPECT_EQ(lb.Alignment(), 1);
    }
    Tick();  // a queued record leaves now
    EXPECT_EQ(Sent().size(), sentBefore + (k.sends ? 1 : 0));
    if (k.sends) {
      EXPECT_EQ(Sent().back().bytes(), GameMessage(record).bytes());
    }
    if (k.out.type <= 1 && (*k.ticker || k.notice)) {
      EXPECT_TRUE(c.props.g_sPropOutText.empty());
    }
  }
}

// The plug-in's key presses reach the table surface whether or not it has the focus: Esc opens
// the leave confirmation, C after Alt shows the chat history, a text that is no number presses
// key 0 (which ends the Alt-then-C sequence), and a number beyond 16 bits presses nothing.
TEST_F(PropsTaskTest, AKeyPressReachesTheTableSurface) {
  plugin->script.outputs = {GadrelOutput::Of(4, "27")};
  Tick();
  ASSERT_TRUE(c.forms.frmExit.IfLoaded());
  EXPECT_TRUE(c.forms.frmExit->Visible());
  c.forms.frmExit.Unload();

  struct Case {
    const char* text;
    std::array<std::int16_t, 2> keysAfter;
    bool historyShown;
  };
  for (Case k : {Case{"67", {0, 0}, true}, {"F1", {0, 0}, false}, {"70000", {1, 0}, false}}) {
    SCOPED_TRACE(k.text);
    c.forms.Talk.Unload();
    c.chat.g_AltCKeys = {1, 0};
    plugin->script.outputs = {GadrelOutput::Of(4, k.text)};
    Tick();
    EXPECT_EQ(c.chat.g_AltCKeys, k.keysAfter);
    EXPECT_EQ(c.forms.Talk.IfLoaded() && c.forms.Talk->Visible(), k.historyShown);
  }
  EXPECT_TRUE(calls.empty());
}

// The plug-in's seat click makes the chat box's line a private remark to that seat, as a click on
// its portrait would.
TEST_F(PropsTaskTest, ASeatClickAddressesTheChatLineToThatSeat) {
  const char* names[4] = {"自己", "左家", "对家", "右家"};
  for (int p = 0; p < 4; ++p) c.game.g_Users[p].nickname = names[p];
  c.game.g_bLoggedIn = true;
  struct Case {
    const char* text;
    const char* box;
  };
  for (Case k : {Case{"2", "你对对家说 ：hi"}, {"2.5", "你对对家说 ：hi"}, {"3", "你对右家说 ：hi"}, {"0", "hi"},
                 {"4", "hi"}, {"x", "hi"}}) {
    SCOPED_TRACE(k.text);
    c.chat.g_sChatPrefix.clear();
    c.Main().Chat.SetText("hi");
    plugin->script.outputs = {GadrelOutput::Of(3, k.text)};
    Tick();
    EXPECT_EQ(c.Main().Chat.Text(), k.box);
  }
  EXPECT_TRUE(calls.empty());
}

// The plug-in's seat hover opens that seat's player card, as the pointer over its portrait would.
TEST_F(PropsTaskTest, ASeatHoverOpensThatSeatsPlayerCard) {
  const char* names[4] = {"自己", "左家", "对家", "右家"};
  for (int p = 0; p < 4; ++p) c.game.g_Users[p].nickname = names[p];
  struct Case {
    const char* text;
    const char* shown;  // nullptr: no card
  };
  for (Case k : {Case{"3", "右家"}, {"junk", "自己"}, {"1.5", "对家"}, {"4", nullptr}, {"-1", nullptr}}) {
    SCOPED_TRACE(k.text);
    c.forms.Information.Unload();
    plugin->script.outputs = {GadrelOutput::Of(5, k.text)};
    Tick();
    Information* card = c.forms.Information.IfLoaded();
    if (!k.shown) {
      EXPECT_TRUE(!card || !card->Visible());
      continue;
    }
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Visible());
    EXPECT_EQ(card->Inf.At(0).Caption(), k.shown);
  }
}

TEST_F(PropsTaskTest, AShownNoticeErasesBothArraysAndTheTypeIsMinusOneBeforeEachFetch) {
  plugin->script.outputs = {GadrelOutput::Notice("a", {1, 2, 3, 4}, {5, 6, 7, 8, 9}), GadrelOutput::Of(0, "b")};
  Tick();
  EXPECT_EQ(TypesPassed(), (std::vector<com::Variant>{com::Variant(std::int16_t{-1}), com::Variant(std::int16_t{-1})}));
  EXPECT_TRUE(c.props.g_lPropOutGeom.empty());
  EXPECT_EQ(c.props.g_lPropOutStyle, (std::vector<long>(5, 0)));
  EXPECT_EQ(c.Main().LbProp.Caption(), "a");
  EXPECT_EQ(c.Main().Sysmsg.At(0).List(0), "b");
}

TEST_F(PropsTaskTest, TheCountOfOutputsIsReadAsAnInteger) {
  plugin->checkSendBuff = com::Variant("2");
  plugin->script.outputs = {GadrelOutput::Of(0, "a"), GadrelOutput::Of(0, "b"), GadrelOutput::Of(0, "c")};
  Tick();
  EXPECT_EQ(Ticker(), (Calls{"a", "b"}));
}

TEST_F(PropsTaskTest, APlugInThatGoesAwayInTheMiddleOfItsOutputsEndsTheTick) {
  plugin->script.outputs = {GadrelOutput::Of(0, "a"), GadrelOutput::Of(0, "b"), GadrelOutput::Of(0, "c")};
  plugin->onCall = [this](const GadrelCall& call) {
    if (call.method == "GetSendBuff") c.props.Prop_GameDllState = 0;
  };
  c.props.g_bChestCountdown = true;
  Tick();
  EXPECT_EQ(Ticker(), (Calls{"a"}));
  EXPECT_EQ(Methods(), (Calls{"CheckSendBuff", "GetSendBuff"}));
  EXPECT_EQ(c.props.g_nChestTicks, 0);  // the rest of the task did not run
  EXPECT_TRUE(c.Main().TimerBong.Enabled());
}

// ---- Settlement hand-off ---------------------------------------------------------------------

TEST_F(PropsTaskTest, WithoutThePlugInsEndMessageTheBoardComesAtOnce) {
  c.props.g_bEndPending = true;
  Tick();
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_TRUE(ScoreShown());
  EXPECT_EQ(c.props.g_nPropSettleState, 2);
  EXPECT_EQ(InitShowNextArgs(), (std::vector<com::Variant>{com::Variant(false)}));
  EXPECT_FALSE(c.props.g_bEndPending);
  Tick();
  EXPECT_EQ(BoardsShown(), 1);
}

TEST_F(PropsTaskTest, ThePlugInIsAskedForItsScoresUntilItAnswersAndThenTheBoardComes) {
  c.props.g_bEndPending = true;
  c.props.g_bPropEndMsg = true;
  c.props.g_bChestChosen = true;
  ScoresToGive();
  plugin->script.scoreAnswers = {0, 2, 1};
  Tick(2);
  EXPECT_EQ(BoardsShown(), 0);
  EXPECT_TRUE(c.props.g_bEndPending);
  Tick();
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_EQ(plugin->Named("GetScoreInfo").size(), 3u);
  EXPECT_EQ(InitShowNextArgs(), (std::vector<com::Variant>{com::Variant(false)}));
  EXPECT_FALSE(c.props.g_bEndPending);
  EXPECT_FALSE(c.props.g_bPropEndMsg);
  EXPECT_FALSE(c.props.g_bChestChosen);
  // The board took the plug-in's answer: each position's line under its settlement, and the
  // contribution is used up.
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::string>& lines = c.forms.Score->State.At(i).Items();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "l" + std::to_string(i)), lines.end()) << i;
  }
  EXPECT_EQ(c.props.g_sPropScoreLines, (std::array<std::string, 4>{}));
  EXPECT_EQ(c.props.g_dblPropBonus, (std::array<double, 4>{}));
  EXPECT_EQ(c.props.g_sRewardInfo[1][0], "");
}

TEST_F(PropsTaskTest, WithChestsTheScoresStartTheChestChoiceInsteadOfTheBoard) {
  c.props.Prop_GameDllState = 2;
  for (int k = 1; k <= 14; ++k) c.Main().ImgProp.Load(k);
  c.props.g_bEndPending = true;
  c.props.g_bPropEndMsg = true;
  ScoresToGive();
  Tick();
  // The user has a reward ("chest"): the five chests and the prompt, and no board yet.
  EXPECT_TRUE(c.props.g_bChestCountdown);
  EXPECT_EQ(c.Main().LbProp.Caption(), "请选择一个宝箱打开\r\n5");
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(c.Main().ImgProp.At(k).Visible()) << k;
  EXPECT_EQ(BoardsShown(), 0);
  EXPECT_TRUE(InitShowNextArgs().empty());
}

TEST_F(PropsTaskTest, APlugInNoLongerUpShowsTheBoardAndEndsTheTick) {
  c.props.Prop_GameDllState = 0;
  c.props.g_bEndPending = true;
  c.props.g_bChestCountdown = true;
  Tick();
  EXPECT_EQ(BoardsShown(), 1);
  EXPECT_TRUE(plugin->calls.empty());  // the plug-in is not called
  EXPECT_EQ(c.props.g_nChestTicks, 0);
}

// ---- Chest countdown -------------------------------------------------------------------------

class ChestCountdownTest : public PropsTaskTest {
 protected:
  ChestCountdownTest() {
    c.props.Prop_GameDllState = 2;
    for (int k = 1; k <= 14; ++k) c.Main().ImgProp.Load(k);
    c.props.g_bChestPhase = true;
    c.props.g_bChestCountdown = true;
    c.props.g_nChestSecs = 5;
    c.props.g_nChestTicks = 0;
  }
  // The captions of LbProp at each second until the countdown ends (at most 8 seconds).
  std::vector<std::string> Seconds() {
    std::vector<std::string> shown;
    for (int s = 0; s < 8 && c.props.g_bChestCountdown; ++s) {
      Tick(19);
      EXPECT_EQ(c.props.g_nChestTicks, 19);
      Tick();
      shown.push_back(c.Main().LbProp.Caption());
    }
    return shown;
  }
};

TEST_F(ChestCountdownTest, TheUserWhoHasAChestGetsARandomOneAtTheEnd) {
  c.props.g_dblPropBonus[0] = 0;
  c.props.g_sRewardInfo[1][0] = "a chest";
  VbRandom copy = c.process().Random();
  // Every picture loaded draws from the generator too; none is loaded here.
  const int expected = vb::CInt(copy.Rnd() * 4);
  const std::string ask = "请选择一个宝箱打开\r\n";
  // At 0 the chest opens and the reward notice takes the label over.
  EXPECT_EQ(Seconds(), (std::vector<std::string>{ask + "4", ask + "3", ask + "2", ask + "1", ""}));
  // That chest is the user's pick and the rewards count up.
  EXPECT_EQ(c.props.Prop_BaoChs[0], expected);
  EXPECT_TRUE(c.props.g_bCountUp);
  EXPECT_GE(expected, 0);
  EXPECT_LE(expected, 4);
}

TEST_F(ChestCountdownTest, WithoutAChestOfTheirOwnTheOthersChestsOpenAtTwoSeconds) {
  const std::string wait = "请等待玩家打开宝箱\r\n";
  // At 2 the chests open and the reward notice takes the label over.
  EXPECT_EQ(Seconds(), (std::vector<std::string>{wait + "4", wait + "3", ""}));
  // The other seats' picks open (there are none here) and the count-up starts.
  EXPECT_EQ(c.props.Prop_BaoChs, (std::array<std::int16_t, 4>{-1, -1, -1, -1}));
  EXPECT_TRUE(c.props.g_bCountUp);
}

TEST_F(ChestCountdownTest, AChestAlreadyChosenEndsTheCountdownQuietly) {
  c.props.g_bChestChosen = true;
  c.Main().LbProp.SetCaption("chosen");
  EXPECT_EQ(Seconds(), (std::vector<std::string>{"chosen"}));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(c.props.g_nChestSecs, 4);
}

}  // namespace
}  // namespace kavo
