// Leaving the table on the virtual loop: the Leave record and its wait, the session reset from a
// full table and from idle, the lighter leave when the own coins run out, the reconnect record, and
// the lobby's requests that arrive while a leave waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/leave.h"
#include "core/lobby_link.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "platform/winmsg/messages.h"
#include "tests/peers/gadrel.h"
#include "tests/core/scheduler_fixture.h"

namespace kavo {
namespace {

using testing::Record;
using testing::SchedulerTest;
using Bytes = std::vector<std::uint8_t>;

// Gives an empty pointer when the data cannot be decoded. The id must exist, as the result of the
// lookup is used at once.
PicturePtr Gif(int id) {
  auto picture = DecodeGif(*FindResource("GIF", id));
  return picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr;
}

class LeaveTest : public SchedulerTest {
 protected:
  // The test and the client hold the same plug-in, so its recorded calls can still be read after a
  // reset has let go of the client's side.
  std::shared_ptr<peers::Gadrel::InProcess> plugin = std::make_shared<peers::Gadrel::InProcess>();
  // Sets up what a started client would have: the server's address, a login record with some bytes
  // filled in, and the window procedure through which the lobby's messages arrive.
  LeaveTest() {
    c.session.g_sServerHost = "game.example";
    c.session.g_nServerPort = 5000;
    c.session.g_LoginPacket = Record(msg::kLogin, 0, 'a');
    c.session.g_LoginPacket[14] = 1;
    c.session.g_LoginPacket[32] = 'k';
    // The table window answers the lobby through the client's procedure, as after the start-up.
    c.session.g_lOldWndProc = c.Main().SetWindowProc(
        [this](std::int64_t h, std::uint32_t m, std::uint64_t w, std::uint64_t l) { return WndProc(c, h, m, w, l); });
  }

  // The reset looks for the file under exactly this name in the program's folder.
  std::string PastHands() const { return f.process.AppPath() + "/info.yq"; }

  // A table in full swing: four users, the boards filled, a hand under way, the plug-in up.
  void FillTable() {
    // The table is filled with values that differ from the idle state, so that ExpectIdle notices
    // what a reset forgets. State added to the reset needs a line here and one there.
    MainForm& m = c.Main();
    const PicturePtr portrait = Gif(70);
    for (int p = 0; p < 4; ++p) {
      m.Tou.At(p).SetPicture(portrait);
      m.Nid.At(p).SetCaption("nick");
      m.Cash.At(p).SetCaption("100");
      m.Level.At(p).SetCaption("lv");
      m.Speak.At(p).SetVisible(true);
      m.OK.At(p).SetVisible(true);
      c.table.custom[p].name = "seat";
      // The masks are 1, 2, 4 and 8, one bit for each position.
      c.table.custom[p].seatMask = static_cast<std::uint8_t>(1 << p);
      UserRecord& u = c.game.g_Users[p];
      u = UserRecord{.nickname = "nick", .avatarCode = "3", .sex = 1, .location = "here", .points = 5,
                     .memberLevel = 2, .coins = 900, .levelTitle = "lv", .loginCount = 7, .disconnectCount = 1,
                     .winCount = 3, .lossCount = 4, .account = "acc", .title = "t", .voicePart1 = "v1",
                     .voicePart2 = "v2", .voiceDigit = 0, .seatValue = 0};
      c.forms.Hero->Tou.At(p).SetPicture(portrait);
      c.forms.Hero->ID.At(p).SetCaption("nick");
      c.forms.Hero->Grade.At(p).AddItem("+10");
      c.forms.Hero->sunScore.At(p).SetVisible(true);
      c.forms.Score->Tou.At(p).SetPicture(portrait);
      c.forms.Score->ID.At(p).SetCaption("nick");
      c.forms.Score->State.At(p).AddItem("line");
      // State holds two lists for each position, the second one four places further on, so
      // position 3 uses elements 3 and 7.
      c.forms.Score->State.At(p + 4).AddItem("result");
      c.game.g_dblSessionTotal[p] = 10.0 * (p + 1);
      c.game.g_SeatWealthMult[p] = 2;
    }
    c.forms.Hero->Num.AddItem("1");
    c.forms.Hero->Show();
    c.forms.Score->Show();
    c.forms.Talk->Text1.AddItem("hello");
    // Get loads the two dialogs without showing them. The reset must unload them even though they
    // are not visible.
    c.forms.frmOtherExit.Get();
    c.forms.frmExit.Get();
    for (int i = 0; i < 8; ++i) {
      m.ImagA.At(i).SetVisible(true);
      m.ImagA.At(i).SetEnabled(true);
    }
    m.lbwealth.SetCaption("2");
    m.lbwealth.SetVisible(true);
    m.Imgwealth.SetVisible(true);
    m.Chat.SetText("typed");
    // Both lists are emptied first so that each ends up with exactly one line, a count the
    // low-coins test relies on.
    m.Sysmsg.At(0).Clear();
    m.Sysmsg.At(1).Clear();
    m.Sysmsg.At(0).AddItem("upper");
    m.Sysmsg.At(1).AddItem("lower");
    m.SetWindowState(forms::kWindowNormal);
    m.TimerBong.SetEnabled(true);
    m.TimerKeepAlive.SetEnabled(true);
    c.game.g_bInGame = true;
    c.game.g_nSeatedUsers = 4;
    c.game.g_nHandNo = 3;
    c.game.g_bLoggedIn = true;
    c.game.g_bBossKeyOn = true;
    c.table.g_bWord1Hover = true;
    c.table.g_bWord2Hover = true;
    c.session.g_bSessionUp = true;
    c.session.g_bLoginSent = true;
    c.session.g_bFirstStart = false;
    c.props.g_bEndPending = true;
    c.props.Prop_GameDllState = 1;
    c.props.g_PropPlugin = peers::Gadrel::Local(plugin);
    c.sched.g_nTimeoutCount = 1;
    // Seven scheduler tasks are switched on together. The low-coins test expects g_vSendPending to
    // stay on while a full reset clears them all.
    for (bool* task : {&c.sched.g_vSendPending, &c.sched.g_vRecvPending, &c.sched.g_vLoginPending,
                       &c.sched.g_vBlinkChat, &c.sched.g_vWatchLink, &c.sched.g_vTurnCountdown,
                       &c.sched.g_vReadyCountdown})
      *task = true;
    c.sched.g_vWatchTick = 1;
    // The four ring positions are different and none is zero. 600 lies inside a record, two whole
    // ones of 272 and 56 bytes more, so the reset also has to cope with a half-received record.
    c.net.g_lRecvRead = 272;
    c.net.g_lRecvWrite = 600;
    c.net.g_lSendRead = 544;
    c.net.g_lSendWrite = 816;
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before a reset looks for it.
    std::ofstream(PastHands()) << "[1]\n";
  }

  // The state every reset ends in, whatever it started from.
  void ExpectIdle() {
    // Nothing in here depends on how the test began, so the same checks serve a reset from a full
    // table, from idle and after another reset.
    MainForm& m = c.Main();
    EXPECT_EQ(f.socket->State(), kSocketClosed);
    EXPECT_FALSE(m.TimerBong.Enabled());
    EXPECT_FALSE(m.TimerKeepAlive.Enabled());
    for (bool task : {c.sched.g_vSendPending, c.sched.g_vRecvPending, c.sched.g_vLoginPending, c.sched.g_vBlinkChat,
                      c.sched.g_vWatchLink, c.sched.g_vTurnCountdown, c.sched.g_vReadyCountdown})
      EXPECT_FALSE(task);
    EXPECT_EQ(c.sched.g_vWatchTick, 0);
    // A count cannot be negative, so a sum of zero proves that both lists are empty. The joined
    // captions below work in the same way.
    EXPECT_EQ(m.Sysmsg.At(0).ListCount() + m.Sysmsg.At(1).ListCount(), 0);
    EXPECT_EQ(m.WindowState(), forms::kWindowMinimized);
    for (int p = 0; p < 4; ++p) {
      SCOPED_TRACE("position " + std::to_string(p));
      EXPECT_FALSE(m.Tou.At(p).Picture());
      EXPECT_EQ(m.Nid.At(p).Caption() + m.Cash.At(p).Caption() + m.Level.At(p).Caption(), "");
      EXPECT_FALSE(m.Speak.At(p).Visible());
      EXPECT_FALSE(m.OK.At(p).Visible());
      EXPECT_EQ(c.table.custom[p].name, "");
      EXPECT_EQ(c.table.custom[p].seatMask, 0);
      EXPECT_FALSE(c.forms.Hero->Tou.At(p).Picture());
      EXPECT_EQ(c.forms.Hero->ID.At(p).Caption(), "");
      EXPECT_EQ(c.forms.Hero->Grade.At(p).ListCount(), 0);
      EXPECT_FALSE(c.forms.Hero->sunScore.At(p).Visible());
      EXPECT_FALSE(c.forms.Score->Tou.At(p).Picture());
      EXPECT_EQ(c.forms.Score->ID.At(p).Caption(), "");
      EXPECT_EQ(c.forms.Score->State.At(p).ListCount() + c.forms.Score->State.At(p + 4).ListCount(), 0);
      EXPECT_EQ(c.game.g_dblSessionTotal[p], 0);
      EXPECT_EQ(c.game.g_SeatWealthMult[p], 0);
    }
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(m.ImagA.At(i).Visible() || m.ImagA.At(i).Enabled());
    EXPECT_EQ(c.forms.Hero->Num.ListCount(), 0);
    EXPECT_FALSE(c.forms.Hero->Visible());
    EXPECT_FALSE(c.forms.Score->Visible());
    EXPECT_EQ(c.forms.Talk->Text1.ListCount(), 0);
    EXPECT_FALSE(c.forms.frmOtherExit.IsLoaded());
    EXPECT_FALSE(c.forms.frmExit.IsLoaded());
    EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
    EXPECT_FALSE(std::filesystem::exists(PastHands()));
    EXPECT_EQ(c.net.g_lRecvRead + c.net.g_lRecvWrite + c.net.g_lSendRead + c.net.g_lSendWrite, 0);
    EXPECT_EQ(c.game.g_nSeatedUsers, 0);
    EXPECT_EQ(c.game.g_nHandNo, 0);
    EXPECT_EQ(c.sched.g_nTimeoutCount, 0);
    EXPECT_FALSE(c.game.g_bInGame || c.game.g_bBossKeyOn || c.table.g_bWord1Hover || c.table.g_bWord2Hover);
    EXPECT_TRUE(c.game.g_bAnNiuState[2]);
    EXPECT_TRUE(c.session.g_bFirstStart);
    EXPECT_FALSE(c.session.g_bLoginSent);
    EXPECT_FALSE(c.session.g_bSessionUp || c.game.g_bLoggedIn || c.props.g_bEndPending);
    // The picture is used through its pointer on the next line, so the test has to stop here if
    // there is none.
    ASSERT_TRUE(m.AnNiu.At(2).Picture());
    // The picture table holds resource ids as text, so entry 4 is turned into a number before it
    // is looked up.
    EXPECT_EQ(m.AnNiu.At(2).Picture()->pixels(), Gif(std::stoi(c.pics.g_sAnNiuPics[4]))->pixels());
    EXPECT_EQ(m.lbwealth.Caption(), "0");
    EXPECT_FALSE(m.lbwealth.Visible() || m.Imgwealth.Visible());
    EXPECT_EQ(m.Chat.Text(), "");
  }
};

TEST_F(LeaveTest, TheLeaveRecordGoesOutOnlyWhileConnectedAndTheWaitIsLongerAfterAReconnection) {
  struct Case {
    const char* name;
    bool connected, reconnected;
    // The time is virtual, so the wait can be compared to the exact millisecond without slowing
    // the test down.
    std::int64_t waitMs;
  };
  const Case cases[] = {
      {"connected", true, false, 401},
      {"connected after a reconnection", true, true, 801},
      {"not connected", false, false, 401},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // SendLeaveTable leaves the socket connected, so the case before is closed here; the last case
    // depends on that to be without a link.
    f.socket->Close();
    f.socket->ClearSent();
    if (k.connected) Connect();
    c.session.g_bReconnected = k.reconnected;
    c.table.custom[0].seatMask = 4;
    c.net.g_CheckBytes = {0x12, 0x34};  // a Leave carries none
    c.session.g_bSessionUp = true;
    c.session.g_bEnteringGame = true;
    c.session.g_bWaitPageShown = true;
    MainForm& m = c.Main();
    // The three controls have different types and are reached through their common base to be
    // shown in one loop.
    for (forms::Control* shown : std::initializer_list<forms::Control*>{&m.LblShuffle, &m.ImgShuffle, &m.WebBrowser2})
      shown->SetVisible(true);
    m.TimerShuffle.SetEnabled(true);
    m.TimerBong.SetEnabled(true);
    m.TimerKeepAlive.SetEnabled(true);
    c.sched.g_vSendPending = c.sched.g_vReadyCountdown = c.sched.g_vWatchLink = true;
    const std::int64_t start = f.loop.MonoMs();

    // The call returns after its wait is over, and the loop runs during that wait. Timers and
    // tasks left on could act in the middle of the leave, which is why they are checked below.
    SendLeaveTable(c);

    EXPECT_EQ(f.loop.MonoMs() - start, k.waitMs);
    if (k.connected) {
      // Apart from the code 16 and the seat mask 4 the record is all zeros, so the 12 34 set above
      // must not turn up at bytes 260 and 261.
      Bytes leave(kRecordSize, 0);
      leave[3] = 16;
      leave[6] = 4;
      // The record has to leave in a single call of its own, since the sending task is switched
      // off by the leave and would not carry it out later.
      ASSERT_EQ(f.socket->SendCalls().size(), 1u);
      EXPECT_EQ(f.socket->SendCalls()[0], leave);
      EXPECT_EQ(f.socket->State(), kSocketConnected);  // the reset closes it, not the leave
    } else {
      EXPECT_TRUE(f.socket->Sent().empty());
    }
    EXPECT_FALSE(m.TimerBong.Enabled() || m.TimerKeepAlive.Enabled() || m.TimerShuffle.Enabled());
    EXPECT_FALSE(c.sched.g_vSendPending || c.sched.g_vReadyCountdown || c.sched.g_vWatchLink);
    EXPECT_FALSE(c.session.g_bSessionUp || c.session.g_bEnteringGame || c.session.g_bWaitPageShown);
    EXPECT_FALSE(m.LblShuffle.Visible() || m.ImgShuffle.Visible() || m.WebBrowser2.Visible());
  }
}

TEST_F(LeaveTest, TheResetFromAFullTableLeavesNothingOfTheSessionAndClosesThePlugIn) {
  Connect();
  FillTable();
  // FillTable does not load this dialog, so it is loaded here for the reset to take down.
  c.forms.frmReconnect.Get();  // a reconnection under way
  ResetSession(c);
  ExpectIdle();
  ASSERT_EQ(plugin->Named("InitExit").size(), 1u);
  // The argument is compared as a 16-bit zero inside a variant, the form in which the plug-in
  // receives it.
  EXPECT_EQ(plugin->Named("InitExit")[0].args, std::vector<com::Variant>{com::Variant(std::int16_t{0})});
  EXPECT_EQ(c.props.Prop_GameDllState, 0);
  // What the server told about the users goes; the account, title and voice stay.
  for (const UserRecord& u : c.game.g_Users) {
    EXPECT_EQ(u.nickname + u.avatarCode + u.location + u.levelTitle, "");
    EXPECT_EQ(u.sex + u.points + u.memberLevel + u.coins + u.loginCount + u.disconnectCount + u.winCount + u.lossCount, 0);
    // The two literals join into acctv1v2, which is acc, t, v1 and v2 in a row: four fields that a
    // reset leaves as they were.
    EXPECT_EQ(u.account + u.title + u.voicePart1 + u.voicePart2, "acct" "v1v2");
  }
}

TEST_F(LeaveTest, TheResetFromIdleCompletesAndEndsInTheSameState) {
  c.Main().SetWindowState(forms::kWindowMinimized);
  ResetSession(c);
  ExpectIdle();
  // The second call starts from what the first one left. A reset must be harmless when there is
  // nothing left to undo.
  ResetSession(c);
  ExpectIdle();
  EXPECT_TRUE(plugin->calls.empty());
}

TEST_F(LeaveTest, ThePastHandsFileIsDeletedOnlyUnderItsExactName) {
  // The test needs a file system that tells names apart by case, as INFO.YQ and info.yq have to
  // exist side by side.
  const std::string other = f.process.AppPath() + "/INFO.YQ";
  std::ofstream(other) << "x";
  std::filesystem::create_directory(f.process.AppPath() + "/info.yq.d");
  EXPECT_FALSE(FileExists(PastHands(), "info.yq"));  // not there
  EXPECT_FALSE(FileExists(other, "info.yq"));        // there, under another case
  EXPECT_FALSE(FileExists(f.process.AppPath() + "/info.yq.d", "info.yq.d"));  // a folder
  std::ofstream(PastHands()) << "x";
  EXPECT_TRUE(FileExists(PastHands(), "info.yq"));
  // The file is there, but the name asked for is spelt otherwise: the comparison is exact in both
  // directions.
  EXPECT_FALSE(FileExists(PastHands(), "INFO.YQ"));
  ResetSession(c);
  EXPECT_FALSE(std::filesystem::exists(PastHands()));
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(LeaveTest, LeavingForLowCoinsEmptiesTheOtherSeatsAndShowsTheNoticeOverTheTable) {
  // Both passes use one client. LeaveTable closes the link and empties seats, so the table is
  // connected and filled again each time.
  for (bool minimised : {false, true}) {
    SCOPED_TRACE(minimised ? "minimised" : "shown");
    Connect();
    FillTable();
    MainForm& m = c.Main();
    // The window gets its place while it is still in the normal state. The notice is centred on
    // this rectangle in both passes, even when the table is minimised.
    m.Move(1500, 900, 15360, 11520);
    m.SetWindowState(minimised ? forms::kWindowMinimized : forms::kWindowNormal);
    // FillTable shows both boards. They are hidden here so that finding them visible later is the
    // work of LeaveTable.
    c.forms.Hero->Hide();
    c.forms.Score->Hide();
    c.forms.frmOtherExit->Label1.SetCaption("金币不足");
    c.forms.frmOtherExit->Move(0, 0, 4500, 3000);
    // A timer that would fire during the two seconds: the thread is blocked, so it does not.
    int fired = 0;
    // With a running loop this timer would fire about four times in 2000 ms.
    Timer other(f.loop);
    other.SetInterval(500);
    other.OnTimer = [&] { ++fired; };
    other.SetEnabled(true);
    const std::int64_t start = f.loop.MonoMs();

    LeaveTable(c);

    EXPECT_EQ(f.loop.MonoMs() - start, 2000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(f.socket->State(), kSocketClosed);
    EXPECT_FALSE(c.sched.g_vReadyCountdown || c.sched.g_vWatchLink || c.game.g_bInGame || c.game.g_bTablePrepared);
    // Just two of the seven scheduler tasks are checked as stopped, unlike after a reset, which
    // clears them all.
    EXPECT_TRUE(c.sched.g_vSendPending);  // the rest of the scheduler runs on
    // The user's own seat stays; the others are emptied.
    EXPECT_TRUE(m.Tou.At(0).Picture());
    EXPECT_TRUE(m.OK.At(0).Visible());
    EXPECT_EQ(c.table.custom[0].name, "seat");
    EXPECT_EQ(c.game.g_Users[0].nickname, "nick");
    for (int p = 1; p < 4; ++p) {
      EXPECT_FALSE(m.Tou.At(p).Picture());
      EXPECT_FALSE(m.OK.At(p).Visible());
      EXPECT_EQ(c.table.custom[p].name, "");
      EXPECT_EQ(c.game.g_Users[p].nickname, "");
      // As with a reset, the account outlives the emptied seat; the nickname does not.
      EXPECT_EQ(c.game.g_Users[p].account, "acc");
    }
    EXPECT_EQ(m.Sysmsg.At(0).ListCount(), 0);
    // The upper list is cleared and the lower one keeps the line that FillTable put there.
    EXPECT_EQ(m.Sysmsg.At(1).ListCount(), 1);
    EXPECT_EQ(c.game.g_nHandNo, 0);
    EXPECT_EQ(c.game.g_nSeatedUsers, 0);
    EXPECT_EQ(c.net.g_lRecvWrite + c.net.g_lSendWrite, 0);
    // The boards come up only over a table that is shown.
    EXPECT_EQ(c.forms.Hero->Visible(), !minimised);
    EXPECT_EQ(c.forms.Score->Visible(), !minimised);
    frmOtherExit& notice = *c.forms.frmOtherExit;
    EXPECT_TRUE(notice.Visible());
    EXPECT_TRUE(notice.Topmost());
    EXPECT_EQ(notice.Width(), 4500);
    // The notice is centred by halving the difference in size: 1500 plus half of 10860 gives 6930
    // from the left, and 900 plus half of 8520 gives 5160 from the top.
    EXPECT_EQ(notice.Left(), 1500 + (15360 - 4500) / 2);
    EXPECT_EQ(notice.Top(), 900 + (11520 - 3000) / 2);
    EXPECT_EQ(notice.Label1.Caption(), "金币不足");

    // The leave that follows has no connection left to tell the server on, but still waits.
    f.socket->ClearSent();
    const std::int64_t leaveStart = f.loop.MonoMs();
    SendLeaveTable(c);
    EXPECT_TRUE(f.socket->Sent().empty());
    EXPECT_EQ(f.loop.MonoMs() - leaveStart, 401);
  }
}

TEST_F(LeaveTest, TheReconnectRecordCarriesTheCheckBytesAndTheHandTagAndConnectsByProxyType) {
  c.session.g_sProxyHost = "proxy.example";
  c.session.g_nProxyPort = 1080;
  // ReconnectServer changes the stored login record in place, so the original is kept to start
  // each case from and to build the expected record.
  const GameMessage login = c.session.g_LoginPacket;
  struct Case {
    std::int16_t proxyType;
    const char* connectsTo;  // nullptr: no connection
  };
  // Type 0 connects straight to the game server and type 5 to the proxy. Type 7 is neither: the
  // record is still prepared, but no connection is opened.
  for (const Case& k : {Case{0, "game.example"}, Case{5, "proxy.example"}, Case{7, nullptr}}) {
    SCOPED_TRACE("proxy type " + std::to_string(k.proxyType));
    c.session.g_LoginPacket = login;
    c.session.g_nProxyType = k.proxyType;
    f.socket->SetRemoteHost("game.example");  // as the start-up left it
    f.socket->SetRemotePort(5000);
    Connect();
    c.net.g_CheckBytes = {0xAB, 0xCD};
    c.game.g_lHandTag = 511;
    // The start value tells the three outcomes apart: type 0 turns false into true, type 5 turns
    // true into false, and type 7 leaves true as it was.
    c.sched.g_vLoginPending = k.proxyType != 0;
    // The lost connection brought one whole record and part of the next.
    c.net.g_lRecvRead = 0;
    // 372 bytes are one whole record and 100 bytes of the next. Types 0 and 7 cut this back to
    // 272; type 5 goes back to 0.
    c.net.g_lRecvWrite = 272 + 100;
    c.net.g_bGameLink = false;
    c.Main().Sysmsg.At(1).AddItem("older");
    // The count is taken after Connect, which has already added a connection of its own.
    const std::size_t connects = f.socket->Connects().size();
    const int closes = f.socket->CloseCalls();

    ReconnectServer(c, c.session.g_LoginPacket);

    // The expected record is the login with a new code, 28, the check bytes at 260 and the hand
    // tag from 268 on. The tag is stored lowest byte first: 511 is 0x01FF, so FF comes before 01.
    GameMessage expected = login;
    expected[3] = 28;
    expected[260] = 0xAB;
    expected[261] = 0xCD;
    expected[268] = 0xFF;
    expected[269] = 0x01;
    EXPECT_EQ(c.session.g_LoginPacket, expected);
    EXPECT_EQ(c.Main().Sysmsg.At(0).Items(), std::vector<std::string>{"正在重新连接服务器..."});
    EXPECT_EQ(c.Main().Sysmsg.At(1).ListCount(), 0);
    EXPECT_GT(f.socket->CloseCalls(), closes);
    ASSERT_EQ(f.socket->Connects().size(), connects + (k.connectsTo ? 1 : 0));
    if (k.connectsTo) {
      EXPECT_EQ(f.socket->Connects().back().host, k.connectsTo);
    }
    EXPECT_EQ(c.sched.g_vLoginPending, k.proxyType != 5);
    // Direct: the half record is dropped and the whole one kept; through the proxy the rings
    // start again.
    EXPECT_EQ(c.net.g_lRecvWrite, k.proxyType == 5 ? 0 : 272);
    EXPECT_EQ(c.net.g_bGameLink, k.proxyType != 5);
    // The next case calls Connect again and has to begin from a closed socket.
    f.socket->Close();
  }
}

TEST_F(LeaveTest, AReseatAfterAResetSendsTheStoredLoginRecordAsItStands) {
  Connect();
  c.net.g_CheckBytes = {0x01, 0x02};
  c.game.g_lHandTag = 0x12345680;
  ReconnectServer(c, c.session.g_LoginPacket);
  // The copy is taken before the reset, so the comparison below proves that the reset does not
  // touch the stored record.
  const GameMessage reconnect = c.session.g_LoginPacket;
  ResetSession(c);
  f.socket->ClearSent();

  // The request goes through the window procedure set in the constructor, the same way a real
  // message from the lobby would.
  c.Main().SendMessage(LobbyMsgConnect, 0, 0);
  f.socket->AcceptConnect();
  Tick(4);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0], reconnect);
  // The record still has the reconnect code 28 and the old hand tag, although the session it came
  // from has been reset.
  EXPECT_EQ(Sent()[0][3], 28);
  EXPECT_EQ(Sent()[0].HandTag(), 0x12345680u);
}

TEST_F(LeaveTest, LobbyRequestsDuringTheLeavesWaitRunAfterTheLeave) {
  Connect();
  FillTable();
  // FillTable marked the plug-in as up. With state 0 it takes no part, so the leave consists of
  // its record, its wait and the reset.
  c.props.Prop_GameDllState = 0;
  // The lobby asks to leave, and while that leave waits it asks to leave again and then to be
  // seated again.
  f.loop.Post([&] {
    for (std::uint32_t msg : {LobbyMsgIdle, LobbyMsgStatus, LobbyMsgConnect}) c.Main().SendMessage(msg, 0, 0);
  });
  // The posted block runs when the loop next turns, which is inside the wait of this leave. Its
  // three requests arrive nested and have to be held back.
  c.Main().SendMessage(LobbyMsgIdle, 0, 0);
  // The first leave is over: one Leave record, the idle state, no new connection yet.
  EXPECT_EQ(Sent().size(), 1u);
  // The one connection is that of Connect at the top. A second one here would mean that the
  // seating request ran inside the leave, whose reset would then close it.
  EXPECT_EQ(f.socket->Connects().size(), 1u);
  EXPECT_EQ(f.socket->State(), kSocketClosed);

  f.loop.RunPending();
  // The held requests ran in their order: two more leaves with nothing to tell the server, then
  // the connection the lobby asked for last, which no reset undoes.
  EXPECT_EQ(Sent().size(), 1u);
  // The lobby hears once for each of the three leaves. LobbyMsgStatus led to a leave as well, so
  // it is answered with the same message as LobbyMsgIdle.
  EXPECT_EQ(lobbyGot, (std::vector<std::uint32_t>{LobbyMsgIdle, LobbyMsgIdle, LobbyMsgIdle}));
  ASSERT_EQ(f.socket->Connects().size(), 2u);
  // The fake socket has not accepted the connection, so it remains in the connecting state. A
  // reset run after the request would have closed it.
  EXPECT_EQ(f.socket->State(), kSocketConnecting);
  EXPECT_TRUE(c.Main().TimerBong.Enabled());
  EXPECT_TRUE(c.sched.g_vLoginPending);
}

}  // namespace
}  // namespace kavo
