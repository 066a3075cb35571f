// The seating messages on a laid-out table: the seating report (entering display, wait page,
// wealth badge), the seats whose coins ran out, the must-leave notice from the server, a user who
// left and a user who is ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "tests/core/dispatch_fixture.h"
#include "tests/support/fake_peers.h"

namespace kavo {
namespace {

using testing::DispatchTest;
using testing::BoxRecorder;
using testing::Record;

// Sub-code 0 is a seating, 1 does nothing, 2 ends the seating, and the tests below use 3 and 5 for
// seats whose coins ran out.
GameMessage TableState(std::uint8_t subCode) {
  GameMessage m = Record(msg::kTableState);
  m.SetSubCode(subCode);
  return m;
}

// The account is copied from byte 16 on with no terminator of its own, so the text ends where the
// record's next byte ends it.
GameMessage Named(std::uint8_t code, const std::string& account) {
  GameMessage m = Record(code);
  for (std::size_t i = 0; i < account.size(); ++i) m[16 + i] = static_cast<std::uint8_t>(account[i]);
  return m;
}

class TableMessagesTest : public DispatchTest {
 protected:
  // The base set-up must run first, since it provides the client that gets seated. The asserted
  // positions are the ones the tests rely on: position 0 is the user, and names, marks and
  // portraits are indexed by position, not by seat.
  void SetUp() override {
    DispatchTest::SetUp();
    // Seen from seat 1: seat 2 on the left, 4 at the top, 8 on the right.
    ASSERT_EQ(DisplayPosition(2, 1), 1);
    ASSERT_EQ(DisplayPosition(4, 1), 2);
    ASSERT_EQ(DisplayPosition(8, 1), 3);
    SeatEveryone();
  }

  // The user at seat 1 and three others, each with a nickname, a ready mark and a portrait on
  // the table and the boards.
  void SeatEveryone() {
    MainForm& m = c().Main();
    c().table.custom[0].seatMask = 1;
    const char* accounts[] = {"me", "alice", "bob", "carol"};
    // The seat is a bit and the position an index: 1, 2, 4, 8 become 0, 1, 2, 3, so seat 4 gets
    // accounts[2], which is "bob" with the nickname "nickbob".
    for (std::uint8_t bit = 1; bit <= 8; bit <<= 1) {
      const int p = DisplayPosition(bit, 1);
      c().table.custom[p].name = accounts[p];
      if (p) c().table.custom[p].seatMask = bit;
      UserRecord& u = c().game.g_Users[p];
      u.nickname = std::string("nick") + accounts[p];
      u.account = accounts[p];
      u.coins = 500;
      u.lossCount = 4;
      // Set so that the tests can tell the two ways a seat is emptied apart: a user who left keeps
      // this value, the user's own lack of coins clears it.
      u.voicePart2 = "02";
      m.Nid.At(p).SetCaption("[t] " + u.nickname);
      m.Cash.At(p).SetCaption("500金币");
      m.OK.At(p).SetVisible(true);
      SetPictureFromRes(c(), 70, "GIF", m.Tou.At(p));
      SetPictureFromRes(c(), 70, "GIF", c().forms.Hero->Tou.At(p));
      SetPictureFromRes(c(), 70, "GIF", c().forms.Score->Tou.At(p));
      c().forms.Hero->ID.At(p).SetCaption(u.nickname);
      c().forms.Score->ID.At(p).SetCaption(u.nickname);
    }
    c().game.g_nSeatedUsers = 4;
  }

  // A new client with everyone seated, and nothing recorded yet.
  void FreshTable() {
    FreshClient();
    seamCalls.clear();
    seamCallsWithArgs.clear();
    plugin->calls.clear();
    SeatEveryone();
  }

  // Brings the link up and then forgets what was sent, so that an empty Sent() later shows that
  // the message under test sent nothing.
  void Connect() {
    f.socket->Connect("game.example", 5000);
    f.socket->AcceptConnect();
    f.socket->ClearSent();
  }

  // True only while every trace is there: account, name line, portrait on the table, and portrait
  // and name on the Hero board. The Score board is left out because a leave does not clear it. The
  // cast is needed as c() is not const.
  bool Seated(int p) const {
    Client& cl = const_cast<TableMessagesTest*>(this)->c();
    return !cl.table.custom[p].name.empty() && !cl.Main().Nid.At(p).Caption().empty() && cl.Main().Tou.At(p).Picture() &&
           cl.forms.Hero->Tou.At(p).Picture() && !cl.forms.Hero->ID.At(p).Caption().empty();
  }

  std::vector<std::string> Ticker(int i = 0) { return c().Main().Sysmsg.At(i).Items(); }
};

// ---- TableState: Seating -------------------------------------------------------------------

TEST_F(TableMessagesTest, SeatingPreparesTheEnteringDisplayOnceAndShowsTheWaitPageOnlyWhenAsked) {
  struct Case {
    const char* name;
    bool timeLimit, spectator;
    std::uint8_t shuffleRoom, showPage;
    bool placed, pageShown;
  };
  // g_bTimeLimit decides whether the entering display is still to be prepared: it starts true, and
  // a seating clears it. With it already false nothing is placed and no page comes up, although
  // the message asks for both, and a spectator gets neither even on the first seating.
  for (Case k : {Case{"first seating, page", true, false, 1, 1, true, true},
                 Case{"first seating, no page", true, false, 0, 0, true, false},
                 Case{"already prepared", false, false, 1, 1, false, false},
                 Case{"spectator", true, true, 1, 1, false, false}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    MainForm& m = c().Main();
    c().game.g_bTimeLimit = k.timeLimit;
    c().session.g_bSpectator = k.spectator;
    c().game.g_sWaitPageUrl = "http://wait.example/page";
    c().game.g_sShuffleTexts[0] = "正在随机换座中..";
    // The badge is the anchor for the whole display: left 40 + 80 - 50 = 70 for the clock, top 500
    // - 120 = 380. The shuffle picture then stands at 387 and its label at 393, with the browser
    // right below the picture.
    m.Imgwealth.SetLeft(40);
    m.Imgwealth.SetTop(500);
    m.Imgwealth.SetWidth(80);
    // A start value the layout would not give, so a clock that was not moved can be recognised.
    m.Time_Img.SetLeft(1);
    m.Time_Img.SetTop(1);
    GameMessage seating = TableState(0);
    // Byte 11 set to 1 marks a room that shuffles the seats, and byte 13 asks for the wait page.
    seating[11] = k.shuffleRoom;
    seating[13] = k.showPage;
    // Dispatch gives false when the client goes on. In the tests below true goes with a client
    // that ended or took the error path.
    ASSERT_FALSE(Dispatch(seating));

    // Cleared in every case, for a spectator as well, although nothing is prepared for one.
    EXPECT_FALSE(c().game.g_bTimeLimit);
    EXPECT_EQ(c().game.g_bSeatShuffle, k.placed && k.shuffleRoom == 1);
    EXPECT_EQ(c().session.g_bEnteringGame, k.placed);
    if (k.placed) {
      EXPECT_EQ(m.Time_Img.Left(), 40 + 80 - 50);
      EXPECT_EQ(m.Time_Img.Top(), 500 - 120);
      EXPECT_EQ(m.Number.Left(), 70 + 48);
      EXPECT_EQ(m.ImgShuffle.Left(), 70 + m.Time_Img.Width() + 6);
      EXPECT_EQ(m.ImgShuffle.Top(), 385 + 2);
      EXPECT_EQ(m.LblShuffle.Top(), 387 + 6);
      EXPECT_EQ(m.WebBrowser2.Top(), m.ImgShuffle.Top() + m.ImgShuffle.Height());
      EXPECT_EQ(m.WebBrowser2.Height(), 2 * m.ImgShuffle.Height());
    } else {
      EXPECT_EQ(m.Time_Img.Left(), 1);
    }
    EXPECT_EQ(m.ImgShuffle.Visible(), k.pageShown);
    EXPECT_EQ(m.LblShuffle.Visible(), k.pageShown);
    EXPECT_EQ(m.WebBrowser2.Visible(), k.pageShown);
    // As designed the timer is on with no interval (a client that never loaded keeps that).
    EXPECT_EQ(m.TimerShuffle.Enabled() && m.TimerShuffle.Interval() > 0, k.pageShown);
    EXPECT_EQ(c().session.g_bWaitPageShown, k.pageShown);
    // The address is opened only together with the page; otherwise the browser stays empty even
    // though g_sWaitPageUrl is set.
    EXPECT_EQ(m.WebBrowser2.LocationURL(), k.pageShown ? "http://wait.example/page" : "");
    if (k.pageShown) {
      EXPECT_EQ(m.LblShuffle.Caption(), "正在随机换座中..");
      EXPECT_EQ(m.TimerShuffle.Interval(), 300);
    }
  }
}

TEST_F(TableMessagesTest, SeatingKeepsTheWealthBadgeWithItsFontAndPlaceAtBothScales) {
  struct Case {
    const char* name;
    float scale;
    std::int32_t before;
    std::uint32_t value;
    std::int32_t after;
    bool shown;
    double size, left, top;  // top < 0: four below the badge's picture
  };
  // The font and place change between 99 and 100: two digits get size 14, three get 13 and stand
  // further left, 58 against 62 at full scale. At 0.78125 the places are scaled, so 72 becomes
  // 56.25. For 99 the top is 480 + 4 = 484 at both scales. A multiplier of 0 beforehand makes the
  // value count for nothing, so 50 leaves it at 0.
  for (Case k : {Case{"100 at 1.0", 1.0f, 3, 100, 100, true, 13, 58, 504},
                 Case{"99 at 1.0", 1.0f, 3, 99, 99, true, 14, 62, -1},
                 Case{"100 at 0.78125", 0.78125f, 3, 100, 100, true, 13, 72 * 0.78125, 497 * 0.78125},
                 Case{"99 at 0.78125", 0.78125f, 3, 99, 99, true, 14, 74 * 0.78125, -1},
                 Case{"no multiplier room ignores the value", 1.0f, 0, 50, 0, false, 0, 0, 0},
                 Case{"a 0 ends the badge", 1.0f, 7, 0, 0, false, 0, 0, 0}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    MainForm& m = c().Main();
    c().settings.g_sngScaleX = c().settings.g_sngScaleY = k.scale;
    c().game.isWealthMutiple = k.before;
    m.Imgwealth.SetTop(480);
    m.Imgwealth.SetVisible(true);
    m.lbwealth.SetVisible(true);
    GameMessage seating = TableState(0);
    // The multiplier is a 32-bit little-endian number at bytes 16 to 19.
    seating.SetU32le(16, k.value);
    ASSERT_FALSE(Dispatch(seating));
    EXPECT_EQ(c().game.isWealthMutiple, k.after);
    EXPECT_EQ(m.Imgwealth.Visible(), k.shown);
    EXPECT_EQ(m.lbwealth.Visible(), k.shown);
    if (!k.shown) continue;
    EXPECT_EQ(m.lbwealth.Caption(), std::to_string(k.value));
    EXPECT_EQ(m.lbwealth.Font().Size, k.size);
    // Places are compared to within one unit, because the scaled values are not whole numbers.
    EXPECT_NEAR(m.lbwealth.Left(), k.left, 1);
    EXPECT_NEAR(m.lbwealth.Top(), k.top < 0 ? 484 : k.top, 1);
  }
  // Once 0, later seatings cannot bring the badge back.
  GameMessage seating = TableState(0);
  // This goes to the client of the last case, whose multiplier has just become 0.
  seating.SetU32le(16, 40);
  ASSERT_FALSE(Dispatch(seating));
  EXPECT_EQ(c().game.isWealthMutiple, 0);
  EXPECT_FALSE(c().Main().lbwealth.Visible());
}

TEST_F(TableMessagesTest, AMultiplierOutsideItsRangeTakesTheDispatchersErrorPath) {
  c().game.isWealthMutiple = 2;
  GameMessage seating = TableState(0);
  // 0x80000000 is 2147483648, one more than a signed 32-bit value can hold. The multiplier is set
  // to 2 first because with 0 the value would be ignored and the error never reached.
  seating.SetU32le(16, 0x80000000u);
  EXPECT_TRUE(Dispatch(seating));
  EXPECT_EQ(LobbyRestores(), 1);
}

TEST_F(TableMessagesTest, SeatingDoneHidesOnlyTheWaitPageAndSubCodeOneDoesNothing) {
  MainForm& m = c().Main();
  m.WebBrowser2.SetVisible(true);
  m.ImgShuffle.SetVisible(true);
  ASSERT_FALSE(Dispatch(TableState(1)));
  EXPECT_TRUE(m.WebBrowser2.Visible());
  // Sub-code 2 takes away the browser only; the shuffle picture stays up until another message
  // hides it.
  ASSERT_FALSE(Dispatch(TableState(2)));
  EXPECT_FALSE(m.WebBrowser2.Visible());
  EXPECT_TRUE(m.ImgShuffle.Visible());
}

// ---- TableState: CoinsTooLow ---------------------------------------------------------------

TEST_F(TableMessagesTest, CoinsTooLowForOtherSeatsWritesALinePerSeatAndLeavesTheTableStanding) {
  struct Case {
    const char* name;
    std::uint8_t seats;
    std::vector<std::string> ticker;
  };
  // 0x0A is seats 2 and 8, alice and carol, yet only carol's line is left in the list and
  // "earlier" is gone. With no seat in the mask the list is not touched.
  for (Case k : {Case{"seats 2 and 8", 0x0A, {"玩家nickcarol金币不够，退出游戏！"}},
                 Case{"seat 4", 0x04, {"玩家nickbob金币不够，退出游戏！"}},
                 Case{"no seat", 0x00, {"earlier"}}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    MainForm& m = c().Main();
    m.Sysmsg.At(0).AddItem("earlier");
    m.ImgShuffle.SetVisible(true);
    c().session.g_bEnteringGame = true;
    c().game.g_bInGame = c().game.g_bTablePrepared = true;
    Connect();
    GameMessage low = TableState(3);
    low.SetSeatMask(k.seats);
    ASSERT_FALSE(Dispatch(low));
    EXPECT_FALSE(m.ImgShuffle.Visible());
    EXPECT_FALSE(c().session.g_bEnteringGame);
    EXPECT_EQ(Ticker(), k.ticker);
    // The hand is given up only when the mask names a seat, while the entering display above is
    // hidden in each case.
    EXPECT_EQ(c().game.g_bInGame, k.seats == 0);
    EXPECT_EQ(f.socket->State(), kSocketConnected);
    // The others keep their places here; it is the user's own seat in the mask that empties the
    // table.
    for (int p = 1; p < 4; ++p) EXPECT_TRUE(Seated(p)) << p;
    EXPECT_FALSE(c().forms.frmOtherExit.IsLoaded() && c().forms.frmOtherExit->Visible());
  }
}

TEST_F(TableMessagesTest, CoinsTooLowForTheOwnSeatEmptiesTheTableClosesTheLinkAndTellsWhy) {
  struct Case {
    const char* name;
    std::uint8_t textBits;
    std::int16_t settleState;
    const char* text;
    bool closedNow, deferred;
  };
  // Bit 0x01 picks the text about changing rooms; 0x02 and 0 both give the one about the
  // allowance. A settlement still waiting puts off the closing of the plug-in but nothing else.
  for (Case k : {Case{"change room", 0x01, 0, "您的金币不够，请更换房间或充值后继续游戏！", true, false},
                 Case{"allowance", 0x02, 0, "您的金币不够，请领取低保或充值后继续游戏！", true, false},
                 Case{"a settlement waits", 0x00, 1, "您的金币不够，请领取低保或充值后继续游戏！", false, true}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    MainForm& m = c().Main();
    // The link has to be up, or the closed socket checked below would prove nothing.
    Connect();
    m.TimerKeepAlive.SetEnabled(true);
    c().sched.g_vReadyCountdown = true;
    c().sched.g_vWatchLink = true;
    PluginState(1);
    c().props.g_nPropSettleState = k.settleState;
    GameMessage low = TableState(5);
    low.SetSeatMask(0x01);
    low[11] = k.textBits;
    ASSERT_FALSE(Dispatch(low));

    frmOtherExit& notice = *c().forms.frmOtherExit;
    EXPECT_EQ(notice.Label1.Caption(), k.text);
    EXPECT_TRUE(notice.Visible());
    EXPECT_TRUE(notice.Topmost());
    EXPECT_EQ(notice.Left(), m.Left() + (m.Width() - notice.Width()) / 2);
    EXPECT_TRUE(c().forms.Score->Visible());
    // Starts at 1: the three others are cleared, and position 0 is not looked at. The Score window
    // is shown even though its names and portraits are gone by then.
    for (int p = 1; p < 4; ++p) {
      SCOPED_TRACE(p);
      EXPECT_TRUE(c().table.custom[p].name.empty());
      EXPECT_FALSE(m.OK.At(p).Visible());
      EXPECT_EQ(m.Nid.At(p).Caption(), "");
      EXPECT_EQ(c().forms.Score->ID.At(p).Caption(), "");
      EXPECT_FALSE(c().forms.Score->Tou.At(p).Picture());
      EXPECT_EQ(c().game.g_Users[p].nickname, "");
      EXPECT_EQ(c().game.g_Users[p].lossCount, 0);
      EXPECT_FALSE(c().game.g_Users[p].account.empty());  // the account stays
      EXPECT_EQ(c().game.g_Users[p].voicePart2, "");
    }
    EXPECT_FALSE(m.TimerKeepAlive.Enabled());
    EXPECT_FALSE(c().sched.g_vReadyCountdown);
    // The ready clock, the keep-alive timer and the prepared table all have to end with the link,
    // so nothing runs on against a closed socket.
    EXPECT_FALSE(c().game.g_bTablePrepared);
    // The link is closed before the leave, so no Leave record goes out.
    EXPECT_EQ(f.socket->State(), kSocketClosed);
    EXPECT_TRUE(f.socket->Sent().empty());
    EXPECT_EQ(PluginClosed(0), k.closedNow ? 1 : 0);
    EXPECT_EQ(c().props.g_bPropCloseDeferred, k.deferred);
  }
}

TEST_F(TableMessagesTest, ASpectatorIsToldAndEndsAfterAnyCoinsTooLow) {
  c().session.g_bSpectator = true;
  BoxRecorder boxes;
  // The recorder takes the message boxes in place of the real front end. It lives on the stack, so
  // it is taken out again before the test returns.
  f.desktop.SetFrontEnd(&boxes);
  GameMessage low = TableState(3);
  low.SetSeatMask(0x04);
  // A spectator ends although the seat named, 4, is not the one the fixture watches from.
  EXPECT_TRUE(Dispatch(low));
  f.desktop.SetFrontEnd(nullptr);
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"有用户退出，旁观结束！"});
}

// ---- LeaveNotice ---------------------------------------------------------------------------

TEST_F(TableMessagesTest, TheLeaveNoticeShowsTheServersTextOverTheTableAfterTwoSeconds) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
    bool fastSilent, minimised;
    std::string text;
  };
  // The text starts at byte 16 and stops at the first 0, so an "x" in byte 17 behind an empty byte
  // 16 is not shown. The text given for the lead-byte case is only a placeholder; the block below
  // fills the record and the expected string.
  for (Case k : {Case{"plain", {{16, 'b'}, {17, 'y'}, {18, 'e'}}, false, false, "bye"},
                 Case{"empty", {{17, 'x'}}, false, true, ""},
                 Case{"a lead byte at 215", {{16, 'a'}, {17, 'a'}}, false, false, ""},
                 Case{"fast silent", {{16, 'q'}}, true, false, "q"}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    MainForm& m = c().Main();
    Connect();
    c().session.g_bFastSilent = k.fastSilent;
    m.SetWindowState(k.minimised ? forms::kWindowMinimized : forms::kWindowNormal);
    GameMessage notice = Record(msg::kLeaveNotice);
    for (auto [at, b] : k.bytes) notice[at] = b;
    std::string want = k.text;
    if (std::string(k.name) == "a lead byte at 215") {
      // Bytes 16 to 215 are 200 bytes of text. 199 letters leave only the lead byte inside, and
      // the second byte from 216 is still taken, so the character comes out whole.
      for (std::size_t i = 16; i < 215; ++i) notice[i] = 'a';
      notice[215] = 0xC4;  // 你 = C4 E3, its second byte past the text's room
      notice[216] = 0xE3;
      want = std::string(199, 'a') + "你";
    }
    // Read from the virtual loop, whose clock moves on while the handler waits, so the two seconds
    // cost the test no real time.
    const std::int64_t before = f.loop.MonoMs();
    ASSERT_FALSE(Dispatch(notice));
    EXPECT_GE(f.loop.MonoMs() - before, 2000);
    frmOtherExit& box = *c().forms.frmOtherExit;
    EXPECT_EQ(box.Label1.Caption(), want);
    EXPECT_TRUE(box.Visible());
    EXPECT_TRUE(box.Topmost());
    EXPECT_EQ(box.Top(), m.Top() + (m.Height() - box.Height()) / 2);
    // In the fast silent mode the notice is still shown, but the Hero window stays away.
    EXPECT_EQ(c().forms.Hero.IsLoaded() && c().forms.Hero->Visible(), !k.fastSilent);
    // The notice itself does not close the link; that is left to the server or to the user.
    EXPECT_EQ(f.socket->State(), kSocketConnected);
  }
}

TEST_F(TableMessagesTest, TheLeaveNoticeClosesThePlugInOrLeavesItToTheWaitingSettlement) {
  // With no settlement waiting the plug-in is closed once and its state goes to 0. With one
  // waiting the state stays 1 and only the deferred flag is set.
  for (std::int16_t settle : {0, 1}) {
    SCOPED_TRACE(settle);
    FreshClient();
    PluginState(1);
    plugin->calls.clear();
    c().props.g_nPropSettleState = settle;
    ASSERT_FALSE(Dispatch(Record(msg::kLeaveNotice)));
    EXPECT_EQ(c().props.g_bPropCloseDeferred, settle == 1);
    EXPECT_EQ(PluginClosed(0), settle == 0 ? 1 : 0);
    EXPECT_EQ(c().props.Prop_GameDllState, settle == 0 ? 0 : 1);
  }
}

// ---- UserLeft ------------------------------------------------------------------------------

TEST_F(TableMessagesTest, TheLeaverIsFoundByAccountAsTheAntiCheatRoomSendsIt) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint8_t antiCheat;
    int cleared;  // display position, -1 none
  };
  const int alice = DisplayPosition(2, 1);
  c().table.custom[DisplayPosition(4, 1)].name = "blice";
  // In an anti-cheat room the first byte arrives one higher than in the account, so "blice" stands
  // for "alice". In a plain room it is taken as it is and finds the real "blice" at seat 4. A
  // first byte that comes to 0, sent as 0 or lowered from 1, matches nobody. The explicit length 5
  // keeps the leading 0 in the string.
  for (Case k : {Case{"blice in an anti-cheat room is alice", "blice", 1, alice},
                 Case{"blice in a plain room is blice", "blice", 0, DisplayPosition(4, 1)},
                 Case{"byte 16 of 0 names nobody", std::string("\0lice", 5), 0, -1},
                 Case{"byte 16 of 1 in an anti-cheat room names nobody", "\x01lice", 1, -1},
                 Case{"an unknown account", "zed", 0, -1}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    // Renamed after FreshTable, which seats "bob" here, so that both readings of the name have an
    // owner and a wrong one would clear the wrong seat.
    c().table.custom[DisplayPosition(4, 1)].name = "blice";
    GameMessage left = Record(msg::kUserLeft);
    for (std::size_t i = 0; i < k.bytes.size(); ++i) left[16 + i] = static_cast<std::uint8_t>(k.bytes[i]);
    left[8] = k.antiCheat;
    // Switched off so the check below shows that the handler turns it on, also when nobody
    // matched.
    c().Main().TimerKeepAlive.SetEnabled(false);
    ASSERT_FALSE(Dispatch(left));
    for (int p = 1; p < 4; ++p) EXPECT_EQ(Seated(p), p != k.cleared) << p;
    EXPECT_EQ(c().game.g_nSeatedUsers, k.cleared < 0 ? 4 : 3);
    EXPECT_TRUE(c().Main().TimerKeepAlive.Enabled());
  }
}

TEST_F(TableMessagesTest, TheOwnAccountLeavingEndsTheClientWithNothingCleared) {
  // With this flag set another user's leave would start the ready clock; the own account ends the
  // client before that and before any seat is cleared.
  c().game.g_bTimeLimit = true;
  EXPECT_TRUE(Dispatch(Named(msg::kUserLeft, "me")));
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(Seated(p));
  EXPECT_FALSE(c().sched.g_vReadyCountdown);
  EXPECT_EQ(c().game.g_nSeatedUsers, 4);
}

TEST_F(TableMessagesTest, ALeaveDuringAHandClearsTheSeatGivesUpTheHandAndStartsTheReadyClock) {
  struct Case {
    const char* name;
    std::uint8_t shortClock;
    bool fastSilent;
    int clock;
  };
  // Byte 11 chooses between 15 and 10 seconds, and the fast silent mode overrides both with 1.
  for (Case k : {Case{"15 s", 0, false, 15}, Case{"10 s", 1, false, 10}, Case{"fast silent", 1, true, 1}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    // 9:05:03.4 on the virtual clock. The ticker line shows it as "9:5:3", without leading zeros
    // and with the fraction dropped.
    f.loop.SetDaySeconds(9 * 3600 + 5 * 60 + 3.4);
    MainForm& m = c().Main();
    const int bob = DisplayPosition(4, 1);
    ASSERT_EQ(bob, 2);
    m.Sysmsg.At(1).AddItem("older");
    // Needed for the ready clock to start. The first leave clears it, which is why the second one
    // further down starts none.
    c().game.g_bTimeLimit = true;
    c().game.g_bInGame = c().game.g_bTablePrepared = true;
    c().game.g_bAnNiuState[2] = true;
    c().session.g_bFastSilent = k.fastSilent;
    // A colour other than the expected 0, to show that the new clock resets it.
    m.Number.SetForeColor(255);
    PluginState(1);
    GameMessage left = Named(msg::kUserLeft, "bob");
    left[11] = k.shortClock;
    ASSERT_FALSE(Dispatch(left));

    EXPECT_FALSE(Seated(bob));
    EXPECT_FALSE(m.OK.At(bob).Visible());
    EXPECT_EQ(m.Cash.At(bob).Caption(), "");
    // The account and the voice part outlive the leave, while name, coins, mark and portrait go.
    EXPECT_EQ(c().game.g_Users[bob].account, "bob");
    EXPECT_EQ(c().game.g_Users[bob].voicePart2, "02");
    EXPECT_EQ(c().game.g_Users[bob].coins, 0);
    // Only the history board forgets the leaver; the score board keeps the hand they played.
    EXPECT_TRUE(c().forms.Score->Tou.At(bob).Picture());
    EXPECT_EQ(Ticker(0), std::vector<std::string>{"nickbob退出了游戏 9:5:3"});
    // The second list is emptied as well, so "older" does not stay beside the new line.
    EXPECT_TRUE(Ticker(1).empty());
    EXPECT_EQ(c().game.g_nSeatedUsers, 3);
    EXPECT_FALSE(c().game.g_bTimeLimit);
    EXPECT_FALSE(c().game.g_bInGame);
    EXPECT_FALSE(c().game.g_bTablePrepared);
    EXPECT_FALSE(c().game.g_bAnNiuState[2]);
    EXPECT_TRUE(c().sched.g_vReadyCountdown);
    EXPECT_EQ(c().sched.g_nCountdown, k.clock);
    EXPECT_EQ(m.Number.Caption(), std::to_string(k.clock));
    EXPECT_EQ(m.Number.ForeColor(), 0);
    EXPECT_TRUE(m.Number.Visible());
    EXPECT_TRUE(m.Time_Img.Visible());
    ASSERT_EQ(plugin->Named("ClearUser").size(), 1u);

    // A second leave before the next deal clears its seat but starts no clock again.
    c().sched.g_vReadyCountdown = false;
    // g_bTimeLimit is already false from the first leave, so only the seat and the count change,
    // from 3 to 2.
    ASSERT_FALSE(Dispatch(Named(msg::kUserLeft, "carol")));
    EXPECT_FALSE(Seated(3));
    EXPECT_FALSE(c().sched.g_vReadyCountdown);
    EXPECT_EQ(c().game.g_nSeatedUsers, 2);
  }
}

TEST_F(TableMessagesTest, TheWealthBadgeFollowsTheSeatsThatStay) {
  MainForm& m = c().Main();
  c().game.isWealthMutiple = 3;
  // Indexed by display position, so the 3 is bob's. Once he is gone the own seat's 5 is the only
  // one left and the badge goes from 3 to 5.
  c().game.g_SeatWealthMult = {5, 0, 3, 0};
  m.lbwealth.SetCaption("3");
  ASSERT_FALSE(Dispatch(Named(msg::kUserLeft, "bob")));
  EXPECT_EQ(m.lbwealth.Caption(), "5");
  EXPECT_TRUE(m.lbwealth.Visible());
  EXPECT_TRUE(m.Imgwealth.Visible());
  // A room without multipliers hides it whatever the seats hold.
  c().game.isWealthMutiple = 0;
  ASSERT_FALSE(Dispatch(Named(msg::kUserLeft, "carol")));
  EXPECT_FALSE(m.lbwealth.Visible());
  EXPECT_FALSE(m.Imgwealth.Visible());
}

TEST_F(TableMessagesTest, TheSeatedCountNeverGoesBelowNobodySoTheNextFourUsersFillTheTable) {
  // The count is already 0 while bob's seat is still filled. His leave must not take it to -1, or
  // four new users would bring it only to 3 and the table would never count as full.
  c().game.g_nSeatedUsers = 0;  // a settlement emptied it while the leave was held
  ASSERT_FALSE(Dispatch(Named(msg::kUserLeft, "bob")));
  EXPECT_EQ(c().game.g_nSeatedUsers, 0);
}

TEST_F(TableMessagesTest, ASpectatorIsToldAndEndsAfterAnyUserLeft) {
  c().session.g_bSpectator = true;
  // Would start the ready clock for a player, so the check below shows that it is the spectator
  // who gets none.
  c().game.g_bTimeLimit = true;
  BoxRecorder boxes;
  f.desktop.SetFrontEnd(&boxes);
  // Unlike the user's own leave, this one clears the seat first and ends the client afterwards.
  EXPECT_TRUE(Dispatch(Named(msg::kUserLeft, "bob")));
  f.desktop.SetFrontEnd(nullptr);
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"有用户退出，旁观结束！"});
  EXPECT_FALSE(Seated(2));
  EXPECT_FALSE(c().sched.g_vReadyCountdown);  // a spectator has no ready clock
  EXPECT_TRUE(c().Main().TimerKeepAlive.Enabled());
}

// ---- UserReady -----------------------------------------------------------------------------

TEST_F(TableMessagesTest, AReadyUserShowsTheMarkAndThreeMarksBeforeTheFirstDealPrepareTheTable) {
  struct Case {
    const char* name;
    std::string account;
    std::uint8_t subCode;
    std::int16_t handDealt;
    std::vector<int> marksBefore;
    bool emptiedNameLine;
    int marked;  // position whose mark comes up, -1 none
    bool prepared;
  };
  // The mark needs sub-code 1 and a name line that is not empty, but the marks are counted either
  // way: three already up prepare the table on sub-code 0 too. Carol's mark as the third does the
  // same before the first deal, and after a deal it no longer does.
  for (Case k : {Case{"sub-code 0 with three marks before the first deal", "bob", 0, 0, {1, 2, 3}, false, -1, true},
                 Case{"sub-code 0 shows no mark", "carol", 0, 0, {1, 2}, false, -1, false},
                 Case{"own account", "me", 1, 0, {}, false, 0, false},
                 Case{"the third mark before the first deal", "carol", 1, 0, {1, 2}, false, 3, true},
                 Case{"an emptied name line", "carol", 1, 0, {1, 2}, true, -1, false},
                 Case{"after a deal", "carol", 1, 1, {1, 2}, false, 3, false}}) {
    SCOPED_TRACE(k.name);
    FreshTable();
    MainForm& m = c().Main();
    // SeatEveryone puts all four marks up, so they are cleared before the case sets its own.
    for (int p = 0; p < 4; ++p) m.OK.At(p).SetVisible(false);
    for (int p : k.marksBefore) m.OK.At(p).SetVisible(true);
    if (k.emptiedNameLine) m.Nid.At(3).SetCaption("");
    c().game.g_bHandDealt = k.handDealt;
    c().game.g_bAnNiuState[2] = false;
    GameMessage ready = Named(msg::kUserReady, k.account);
    ready.SetSubCode(k.subCode);
    ASSERT_FALSE(Dispatch(ready));
    for (int p = 0; p < 4; ++p) {
      // Marks that were up must stay up, and at most the one named by the case may be added.
      const bool before = std::find(k.marksBefore.begin(), k.marksBefore.end(), p) != k.marksBefore.end();
      EXPECT_EQ(m.OK.At(p).Visible(), before || p == k.marked) << p;
    }
    EXPECT_EQ(c().game.g_bTablePrepared, k.prepared);
    // Button 2 becomes available together with the prepared table and takes its picture from the
    // same step.
    EXPECT_EQ(c().game.g_bAnNiuState[2], k.prepared);
    if (k.prepared) {
      EXPECT_TRUE(testing::ShowsResource(m.AnNiu.At(2), c().pics.g_sAnNiuPics[6]));
    }
  }
}

}  // namespace
}  // namespace kavo
