// The server's answers to the login and to a reconnection: what an accepted login prepares, what
// every answer resets first, and how a refusal hands the table back to the lobby and ends.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/client.h"
#include "core/lobby_link.h"
#include "platform/forms/forms.h"
#include "tests/core/dispatch_fixture.h"
#include "tests/support/fake_peers.h"

namespace kavo {
namespace {

using testing::Record;
using LoginResultTest = testing::DispatchTest;

// Builds a type 18 answer with the sub-code, the turn time in byte 11 and the banner address from
// byte 16 on. The copy loop writes every character it is given, embedded NULs included, so the
// address must fit in the record behind byte 16; the longest one here has 103 characters and fills
// bytes 16 to 118.
GameMessage LoginAnswer(std::uint8_t subCode, std::uint8_t turnSeconds = 0, const std::string& address = {}) {
  GameMessage m = Record(18, {0x12, 0x34});
  m.SetSubCode(subCode);
  m[11] = turnSeconds;
  for (std::size_t i = 0; i < address.size(); ++i) m[16 + i] = static_cast<std::uint8_t>(address[i]);
  return m;
}

std::vector<std::string> Lines(const forms::ListBox& list) { return list.Items(); }


TEST_F(LoginResultTest, AnAcceptedLoginGreetsTheUserAndStartsTheKeepAlive) {
  MainForm& m = c().Main();
  // Both ticker lines start with text, so the single-item checks below pass only if the answer
  // clears each line before writing to it.
  m.Sysmsg.At(0).AddItem("正在连接服务器...");
  m.Sysmsg.At(1).AddItem("an older line");
  c().session.g_bLoginSent = true;

  // Dispatch returns true when the answer ends the client, so an accepted login has to give false.
  ASSERT_FALSE(Dispatch(LoginAnswer(1, 15)));

  EXPECT_EQ(Lines(m.Sysmsg.At(0)), std::vector<std::string>{"连接服务器成功！"});
  EXPECT_EQ(Lines(m.Sysmsg.At(1)), std::vector<std::string>{"欢迎进入云杉棋苑！"});
  EXPECT_TRUE(c().game.g_bLoggedIn);
  EXPECT_TRUE(c().session.g_bSessionUp);
  EXPECT_FALSE(c().session.g_bLoginSent);
  EXPECT_EQ(c().sched.g_nTimeoutLimit, 2);
  EXPECT_EQ(c().session.g_nTurnSeconds, 15);
  EXPECT_TRUE(m.TimerKeepAlive.Enabled());
  EXPECT_EQ(m.TimerKeepAlive.Interval(), 5000);
  // The two lobby posts exclude each other: acceptance posts the status message, and a refused
  // login posts the connect message instead.
  EXPECT_EQ(LobbyPosts(LobbyMsgStatus), 1);
  EXPECT_EQ(LobbyPosts(LobbyMsgConnect), 0);
  EXPECT_EQ(LobbyRestores(), 0);
}

TEST_F(LoginResultTest, TheBannerAddressAndTheTurnTimeOfAnAcceptedLogin) {
  const std::string hundred = "https://ads.example/" + std::string(80, 'a');
  // The case that fills the address field depends on this length: 20 characters of scheme and host
  // plus 80 letters.
  ASSERT_EQ(hundred.size(), 100u);
  struct Case {
    const char* name;
    // At most 100 bytes are read, 16 to 115, so the trailing "ZZZ" at 116 to 118 is dropped. A NUL
    // ends the address earlier: with one in byte 16 the address is empty and the text behind it is
    // ignored.
    std::string address;  // bytes from 16 on
    bool autoPlay;
    // The byte is taken as it stands, from 0 to 255, except in automatic mode, where 30 still
    // gives 2.
    std::uint8_t turnByte;
    int turnSeconds;
    // Any non-empty address is stored here with ".gamead" appended, even one that the browser
    // refuses to open.
    std::string waitPage;  // after the answer
    // Only http and https addresses are opened, in upper or lower case; for others the browser
    // stays on the old page although the pane is shown.
    std::string location;  // WebBrowser1's, after the answer
    bool paneShown;
  };
  const std::string oldPage = "http://old.example/p";
  const std::vector<Case> cases = {
      {"an address", "http://ads.example/b?x=1", false, 12, 12, "http://ads.example/b?x=1.gamead",
       "http://ads.example/b?x=1", true},
      {"no address keeps the last", std::string(1, '\0') + "http://unread.example", false, 0, 0,
       oldPage + ".gamead", oldPage, false},
      {"automatic mode gives two seconds", "HTTP://ads.example/", true, 30, 2, "HTTP://ads.example/.gamead",
       "HTTP://ads.example/", true},
      {"all hundred bytes", hundred + "ZZZ", false, 255, 255, hundred + ".gamead", hundred, true},
      {"not a web address is not opened", "file:///etc/passwd", false, 9, 9, "file:///etc/passwd.gamead", oldPage,
       true},
      {"nor a script", "javascript:alert(1)", false, 9, 9, "javascript:alert(1).gamead", oldPage, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MainForm& m = c().Main();
    // The cases share one client, so each pass puts back the old page, the hidden pane and the
    // mode. A known old page also tells "kept" apart from "cleared".
    c().game.g_sWaitPageUrl = oldPage + ".gamead";
    ASSERT_TRUE(m.WebBrowser1.Navigate(oldPage));
    m.WebBrowser1.SetVisible(false);
    c().session.g_bAutoPlay = k.autoPlay;

    ASSERT_FALSE(Dispatch(LoginAnswer(1, k.turnByte, k.address)));

    EXPECT_EQ(c().session.g_nTurnSeconds, k.turnSeconds);
    EXPECT_EQ(c().game.g_sWaitPageUrl, k.waitPage);
    EXPECT_EQ(m.WebBrowser1.LocationURL(), k.location);
    EXPECT_EQ(m.WebBrowser1.Visible(), k.paneShown);
  }
}

TEST_F(LoginResultTest, EveryAnswerResetsTheTableAndDropsHeldRecordsFirst) {
  struct Case {
    std::uint8_t subCode;
    const char* reason;  // nullptr: accepted
  };
  // Sub-code 2 has its own reason, while 0, 3 and 255 stand for all the other refusals and share
  // one text. The first element names Case so that the type of the braced list can be deduced.
  for (Case k : {Case{1, nullptr}, {2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
                 {0, "验证错误，请重新在大厅就座后进入游戏！"}, {3, "验证错误，请重新在大厅就座后进入游戏！"},
                 {255, "验证错误，请重新在大厅就座后进入游戏！"}}) {
    SCOPED_TRACE("sub-code " + std::to_string(k.subCode));
    FreshClient();
    // Taken after FreshClient, so that it refers to the form of the client this pass tests.
    MainForm& m = c().Main();
    c().sched.g_bPropHold129 = true;
    c().sched.g_bPropHold386 = true;
    // The held records get non-zero bytes, so comparing them with an empty GameMessage shows that
    // their contents were wiped and not just their flags.
    c().sched.g_PropHoldMsg129.bytes().fill(0x45);
    c().sched.g_PropHoldMsg386.bytes().fill(0x2D);
    c().game.g_bSettlementStarted = true;
    c().game.g_bHandDealt = 1;
    c().game.g_bTimeLimit = false;
    c().session.g_bLoginSent = true;
    c().game.g_bFirstDealCard = false;
    m.cardImage0.At(3).SetVisible(true);
    m.Sysmsg.At(1).AddItem("an older line");

    // Refusals carry the turn time and a valid address too, which lets the checks below show that
    // a refusal leaves the address unused.
    const bool ended = Dispatch(LoginAnswer(k.subCode, 20, "http://ads.example/"));

    EXPECT_EQ(ended, k.reason != nullptr);
    EXPECT_TRUE(c().game.g_bFirstDealCard);  // the table was reset
    EXPECT_FALSE(m.cardImage0.At(3).Visible());
    EXPECT_TRUE(m.TimerKeepAlive.Enabled());
    EXPECT_EQ(m.TimerKeepAlive.Interval(), 5000);
    EXPECT_FALSE(c().sched.g_bPropHold129);
    EXPECT_FALSE(c().sched.g_bPropHold386);
    EXPECT_EQ(c().sched.g_PropHoldMsg129, GameMessage());
    EXPECT_EQ(c().sched.g_PropHoldMsg386, GameMessage());
    EXPECT_FALSE(c().game.g_bSettlementStarted);
    EXPECT_EQ(c().game.g_bHandDealt, 0);
    EXPECT_TRUE(c().game.g_bTimeLimit);
    EXPECT_FALSE(c().session.g_bLoginSent);
    if (k.reason) {
      // A refusal tells the lobby, says why on the upper line only, and hands the table back.
      EXPECT_EQ(Lines(m.Sysmsg.At(0)), std::vector<std::string>{k.reason});
      EXPECT_EQ(Lines(m.Sysmsg.At(1)), std::vector<std::string>{"an older line"});
      EXPECT_EQ(LobbyRestores(), 1);
      EXPECT_EQ(LobbyPosts(LobbyMsgConnect), 1);
      EXPECT_EQ(LobbyPosts(LobbyMsgStatus), 0);
      EXPECT_FALSE(c().game.g_bLoggedIn);
      EXPECT_FALSE(c().session.g_bSessionUp);
      EXPECT_EQ(c().game.g_sWaitPageUrl, "");
      EXPECT_EQ(m.WebBrowser1.LocationURL(), "");
    } else {
      EXPECT_EQ(LobbyRestores(), 0);
      EXPECT_EQ(LobbyPosts(LobbyMsgStatus), 1);
    }
    // Neither outcome makes the client send anything to the server.
    EXPECT_TRUE(f.socket->Sent().empty());
  }
}

TEST_F(LoginResultTest, AnAcceptedReconnectionChangesOnlyTheLoginFlagsAndTheTicker) {
  for (std::int16_t state : {0, -1, 1, 2}) {
    SCOPED_TRACE("plug-in state " + std::to_string(state));
    plugin->calls.clear();
    PluginState(state);
    MainForm& m = c().Main();
    m.Sysmsg.At(0).AddItem("a");
    m.Sysmsg.At(1).AddItem("b");
    // These values are the opposite of what a login answer would leave behind, so a reset run by
    // mistake on this path would show.
    c().game.g_bLoggedIn = false;
    c().session.g_bReconnected = false;
    c().session.g_bSessionUp = true;
    c().game.g_bTimeLimit = false;
    c().sched.g_bPropHold129 = true;
    c().sched.g_PropHoldMsg129.bytes().fill(7);
    m.TimerKeepAlive.SetEnabled(false);
    c().game.g_bFirstDealCard = false;

    GameMessage answer = Record(29);
    answer.SetSubCode(1);
    ASSERT_FALSE(Dispatch(answer));

    EXPECT_TRUE(c().game.g_bLoggedIn);
    EXPECT_TRUE(c().session.g_bReconnected);
    EXPECT_EQ(Lines(m.Sysmsg.At(0)), std::vector<std::string>{"正在重连服务器，请等待...！"});
    EXPECT_TRUE(Lines(m.Sysmsg.At(1)).empty());
    // The table, the keep-alive and the held records stay as they were.
    EXPECT_FALSE(c().game.g_bFirstDealCard);
    EXPECT_FALSE(m.TimerKeepAlive.Enabled());
    EXPECT_TRUE(c().sched.g_bPropHold129);
    EXPECT_EQ(c().sched.g_PropHoldMsg129[100], 7);
    EXPECT_FALSE(c().game.g_bTimeLimit);
    const auto calls = plugin->Named("rec_state");
    // Only a state above 0 counts as a running plug-in; 0 and -1 must get no call.
    if (state > 0) {
      ASSERT_EQ(calls.size(), 1u);
      ASSERT_EQ(calls[0].args.size(), 2u);
      EXPECT_EQ(calls[0].args[0], com::Variant(std::int16_t{3}));
      EXPECT_EQ(calls[0].args[1], com::Variant(true));
    } else {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(LobbyRestores(), 0);
  }
}

TEST_F(LoginResultTest, ARefusedReconnectionAsksThenHandsTheTableBackAndEnds) {
  struct Case {
    std::uint8_t subCode;
    std::int16_t pluginState;
  };
  // Each refusing sub-code is paired with a different plug-in state, so two passes run with a
  // plug-in to close and two without.
  for (Case k : {Case{0, 1}, {2, 2}, {29, 0}, {255, -1}}) {
    SCOPED_TRACE("sub-code " + std::to_string(k.subCode) + " plug-in state " + std::to_string(k.pluginState));
    lobby.ClearReceived();
    PluginState(k.pluginState);
    plugin->calls.clear();
    // -1 means the box was never shown, which no real count can equal.
    int restoresWhenShown = -1;
    int closedWhenShown = -1;
    testing::BoxRecorder boxes;
    // The counts are taken while the box is up, because after Dispatch returns they no longer tell
    // what came before it.
    boxes.whenShown = [&] {
      restoresWhenShown = LobbyRestores();
      closedWhenShown = PluginClosed(0);
    };
    f.desktop.SetFrontEnd(&boxes);
    GameMessage answer = Record(29, {0xAB, 0xCD});
    answer.SetSubCode(k.subCode);

    // EXPECT and not ASSERT, so that a failure still reaches the next line, which detaches the
    // local recorder before it goes out of scope.
    EXPECT_TRUE(Dispatch(answer));
    f.desktop.SetFrontEnd(nullptr);

    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].prompt, "重连服务器失败，退出后请重新入座！");
    EXPECT_EQ(boxes.requests[0].buttons, forms::kVbOkOnly);
    EXPECT_EQ(boxes.requests[0].title, f.process.Name());
    EXPECT_EQ(restoresWhenShown, 0);  // the box comes first
    // A running plug-in is closed before the box.
    EXPECT_EQ(closedWhenShown, k.pluginState > 0 ? 1 : 0);
    EXPECT_EQ(plugin->Named("InitExit").size(), k.pluginState > 0 ? 1u : 0u);
    EXPECT_EQ(LobbyRestores(), 1);
    // Unlike a refused login, a refused reconnection restores the lobby without posting the
    // connect message.
    EXPECT_EQ(LobbyPosts(LobbyMsgConnect), 0);
    // The check bytes of a refused answer must not be adopted. The outer parentheses keep the
    // macro from splitting its argument at the commas.
    EXPECT_NE(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{0xAB, 0xCD}));
  }
}

}  // namespace
}  // namespace kavo
