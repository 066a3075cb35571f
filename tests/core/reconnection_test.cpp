// The reconnection window on the virtual loop: the link watch loads it when the link drops after an
// accepted login; it retries every 3 seconds, 21 times, and then gives up and hands the table back
// to the lobby; the lobby, the buttons and a link that comes back end it earlier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lobby_link.h"
#include "platform/winmsg/messages.h"
#include "tests/core/scheduler_fixture.h"
#include "tests/support/fake_peers.h"

namespace kavo {
namespace {

using testing::Record;
using testing::SchedulerTest;
using Msgs = std::vector<std::uint32_t>;

class ReconnectionTest : public SchedulerTest {
 protected:
  ReconnectionTest() {
    c.session.g_sServerHost = "game.example";
    c.session.g_nServerPort = 5000;
    c.session.g_sProxyHost = "proxy.example";
    c.session.g_nProxyPort = 1080;
    c.session.g_LoginPacket = Record(msg::kLogin, 0, 'a');
    c.session.g_lOldWndProc = c.Main().SetWindowProc(
        [this](std::int64_t h, std::uint32_t m, std::uint64_t w, std::uint64_t l) { return WndProc(c, h, m, w, l); });
  }

  // At the table after an accepted login, the server drops the link, and the link watch sees it.
  void LoseTheLink() {
    f.socket->SetRemoteHost("game.example");
    f.socket->SetRemotePort(5000);
    if (f.socket->State() == kSocketClosed) f.socket->Connect();
    if (f.socket->State() != kSocketConnected) f.socket->AcceptConnect();
    c.net.g_bGameLink = true;
    c.session.g_bSessionUp = true;
    c.game.g_bLoggedIn = true;
    c.sched.g_vWatchLink = true;
    c.Main().SetWindowState(forms::kWindowNormal);
    f.socket->PeerClose();
    Tick(2);
    ASSERT_TRUE(c.forms.frmReconnect.IsLoaded());
    attemptsBefore_ = f.socket->Connects().size();
    lobbyGot.clear();
  }

  int Attempts() const { return static_cast<int>(f.socket->Connects().size() - attemptsBefore_); }

  // A press and release over a control of the window, in its pixels.
  void Click(forms::Form& form, const forms::Control& control) {
    const double x = control.Left() + 5;
    const double y = control.Top() + 5;
    c.desktop().MouseDown(form, x, y, forms::kLeftButton, 0);
    c.desktop().MouseUp(form, x, y, forms::kLeftButton, 0);
  }

  std::size_t attemptsBefore_ = 0;
};

TEST_F(ReconnectionTest, TheWindowIsLoadedHiddenTranslucentWithItsCountdownAtZero) {
  LoseTheLink();
  frmReconnect& w = *c.forms.frmReconnect;
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(w.Alpha(), 200);
  EXPECT_EQ(w.Width(), 278 * 15);
  EXPECT_EQ(w.Height(), 200 * 15);
  EXPECT_EQ(w.lbReconnect.Caption(), "发现网络断开，需要重连吗？");
  EXPECT_EQ(w.lbTime.Caption(), "0 秒后自动重连");
  EXPECT_TRUE(w.pbReconnect.Picture());
  EXPECT_TRUE(w.pbCancel.Picture());
  EXPECT_EQ(w.pbReconnect.Width(), 67);
  EXPECT_TRUE(w.TimerReconnect.Enabled());
  EXPECT_FALSE(w.TimerCount.Enabled());
  f.loop.Advance(1);
  EXPECT_FALSE(w.TimerReconnect.Enabled());
  EXPECT_TRUE(w.TimerCount.Enabled());
  EXPECT_EQ(w.lbTime.Caption(), "0 秒后自动重连");
}

TEST_F(ReconnectionTest, TwentyOneAttemptsThreeSecondsApartThenTheGiveUpAndALaterLossStartsAgain) {
  c.game.g_bTablePrepared = true;
  LoseTheLink();
  f.loop.Advance(1);
  for (int k = 1; k <= 21; ++k) {
    SCOPED_TRACE("attempt " + std::to_string(k));
    f.loop.Advance(2999);
    EXPECT_EQ(Attempts(), k - 1);
    f.loop.Advance(1);
    EXPECT_EQ(Attempts(), k);
    EXPECT_EQ(f.socket->Connects().back().host, "game.example");
    EXPECT_EQ(c.Main().Sysmsg.At(0).Items(), std::vector<std::string>{"正在重新连接服务器..."});
  }
  EXPECT_TRUE(lobbyGot.empty());
  f.loop.Advance(3000);
  f.loop.RunPending();
  // Given up: the table back with the lobby, reset, the notice up, the window gone.
  EXPECT_EQ(Attempts(), 21);
  EXPECT_EQ(lobbyGot, (Msgs{winmsg::SC_RESTORE}));
  EXPECT_EQ(c.Main().WindowState(), forms::kWindowMinimized);
  EXPECT_EQ(f.socket->State(), kSocketClosed);
  EXPECT_FALSE(c.game.g_bTablePrepared);
  EXPECT_FALSE(c.session.g_bSessionUp);
  EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
  ASSERT_TRUE(c.forms.frmOtherExit.IsLoaded());
  EXPECT_TRUE(c.forms.frmOtherExit->Visible());
  EXPECT_TRUE(c.forms.frmOtherExit->Topmost());
  EXPECT_EQ(c.forms.frmOtherExit->Label1.Caption(), "网络已断开,请退出大厅重新登陆游戏");
  f.loop.Advance(60'000);
  EXPECT_EQ(Attempts(), 21);

  // Seated again later, the next loss loads a fresh window that counts from the start.
  c.forms.frmOtherExit.Unload();
  LoseTheLink();
  EXPECT_EQ(c.sched.g_nReconnectTries, 0);
  f.loop.Advance(3001);
  EXPECT_EQ(Attempts(), 1);
}

TEST_F(ReconnectionTest, ALinkBackWithinThreeSecondsTakesOneAttemptAndSendsTheReconnectRecord) {
  LoseTheLink();
  c.net.g_CheckBytes = {0x0A, 0x0B};
  c.game.g_lHandTag = 7;
  f.loop.Advance(3001);
  ASSERT_EQ(Attempts(), 1);
  f.socket->AcceptConnect();
  f.loop.Advance(3000);
  f.loop.RunPending();
  EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
  EXPECT_EQ(c.sched.g_nReconnectTries, 1);
  // The scheduler's login task sends the reconnect record on the new connection.
  f.socket->ClearSent();
  Tick(4);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].Code(), msg::kReconnect);
  EXPECT_EQ(Sent()[0].CheckBytes(), (std::array<std::uint8_t, 2>{0x0A, 0x0B}));
  EXPECT_EQ(Sent()[0].HandTag(), 7u);
  f.loop.Advance(30'000);
  EXPECT_EQ(Attempts(), 1);
}

TEST_F(ReconnectionTest, TheLobbysLeaveRequestStopsTheAttempts) {
  LoseTheLink();
  f.loop.Advance(6001);
  ASSERT_EQ(Attempts(), 2);
  c.Main().SendMessage(LobbyMsgIdle, 0, 0);
  f.loop.RunPending();
  EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
  f.loop.Advance(30'000);
  EXPECT_EQ(Attempts(), 2);
  EXPECT_EQ(f.socket->State(), kSocketClosed);
}

TEST_F(ReconnectionTest, CancelOnlyClosesTheWindowWhileConnectedAndOtherwiseAlsoLeavesTheTable) {
  for (bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "connected" : "not connected");
    LoseTheLink();
    if (connected) {
      f.socket->Connect();
      f.socket->AcceptConnect();
      attemptsBefore_ = f.socket->Connects().size();
    }
    frmReconnect& w = *c.forms.frmReconnect;
    w.Show();
    Click(w, w.pbCancel);
    f.loop.RunPending();
    EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
    EXPECT_EQ(f.socket->State(), connected ? kSocketConnected : kSocketClosed);
    EXPECT_EQ(c.Main().WindowState(), connected ? forms::kWindowNormal : forms::kWindowMinimized);
    EXPECT_EQ(lobbyGot, connected ? Msgs{} : Msgs{winmsg::SC_RESTORE});
    EXPECT_EQ(c.session.g_bSessionUp, connected);
    f.loop.Advance(10'000);
    EXPECT_EQ(Attempts(), 0);
  }
}

TEST_F(ReconnectionTest, ReconnectNowSkipsTheCountdownAndHidesTheWindow) {
  LoseTheLink();
  frmReconnect& w = *c.forms.frmReconnect;
  w.Show();
  Click(w, w.pbReconnect);
  EXPECT_FALSE(w.Visible());
  EXPECT_FALSE(w.TimerReconnect.Enabled());
  EXPECT_TRUE(w.TimerCount.Enabled());
  f.loop.Advance(3000);
  EXPECT_EQ(Attempts(), 1);
}

TEST_F(ReconnectionTest, ThroughAProxyTheLinkIsBackOnlyWhenTheHandshakeHasEnded) {
  c.session.g_nProxyType = 5;
  LoseTheLink();
  // The proxy takes each connection at once.
  testing::FakeSocketPeer proxy(f.loop, *f.socket);
  const std::vector<std::uint8_t> greeting{5, 2, 0, 2};
  f.loop.Advance(3001);
  ASSERT_EQ(Attempts(), 1);
  EXPECT_EQ(f.socket->Connects().back().host, "proxy.example");
  EXPECT_EQ(f.socket->SendCalls().back(), greeting);
  // The proxy answered but the handshake has not ended: the next tick tries again.
  f.loop.Advance(3000);
  ASSERT_EQ(Attempts(), 2);
  EXPECT_EQ(f.socket->SendCalls().back(), greeting);
  f.socket->ClearSent();
  f.socket->Deliver(std::vector<std::uint8_t>{5, 0});
  f.socket->Deliver(std::vector<std::uint8_t>{5, 0, 0, 1, 127, 0, 0, 1, 0x13, 0x88});
  ASSERT_EQ(f.socket->SendCalls().size(), 2u);  // the CONNECT, then the reconnect record
  EXPECT_EQ(f.socket->SendCalls()[1][3], msg::kReconnect);
  EXPECT_TRUE(c.net.g_bGameLink);
  f.loop.Advance(3000);
  f.loop.RunPending();
  EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
  EXPECT_EQ(Attempts(), 2);
}

}  // namespace
}  // namespace kavo
