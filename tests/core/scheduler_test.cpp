// The scheduler's tick on the virtual loop: one record sent per tick, received records dispatched
// one per turn, the held records of a settlement, the login and the link watch, the silence guard
// and the keep-alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lobby_link.h"
#include "core/plugin_calls.h"
#include "platform/process/process.h"
#include "platform/winmsg/messages.h"
#include "tests/core/scheduler_fixture.h"
#include "tests/peers/gadrel.h"

namespace kavo {
namespace {

using testing::Record;
using testing::SchedulerTest;
using peers::Gadrel;
using Calls = std::vector<std::string>;
using Msgs = std::vector<std::uint32_t>;

// ---- Send ------------------------------------------------------------------------------------

TEST_F(SchedulerTest, FiveRecordsQueuedTogetherLeaveOnFiveConsecutiveTicks) {
  Connect();
  c.net.g_CheckBytes = {0x12, 0x34};
  for (std::uint8_t k = 1; k <= 5; ++k) {
    GameMessage m = Record(7, 0, k);
    ASSERT_TRUE(QueueSendMsg(c, m));
  }
  const std::int64_t start = f.loop.MonoMs();
  for (std::size_t k = 1; k <= 5; ++k) {
    Tick();
    const std::vector<GameMessage> sent = Sent();
    ASSERT_EQ(sent.size(), k) << "after the tick at " << f.loop.MonoMs() - start << " ms";
    EXPECT_EQ(sent.back()[16], k);
    EXPECT_EQ(sent.back().CheckBytes(), (std::array<std::uint8_t, 2>{0x12, 0x34}));
    EXPECT_EQ(f.socket->SendCalls().back().size(), kRecordSize);  // one record per SendData
  }
  EXPECT_TRUE(c.sched.g_vSendPending);
  Tick();
  EXPECT_EQ(Sent().size(), 5u);
  EXPECT_FALSE(c.sched.g_vSendPending);  // the empty ring ends the task
}

TEST_F(SchedulerTest, ARecordQueuedWhileDisconnectedIsDroppedAtTheNextTickForGood) {
  GameMessage lost = Record(7, 0, 0xAA);
  QueueSendMsg(c, lost);
  Tick();
  EXPECT_EQ(c.net.g_lSendRead, c.net.g_lSendWrite);  // taken from the ring
  Connect();
  Tick(3);
  EXPECT_TRUE(Sent().empty());
  GameMessage later = Record(7, 0, 0xBB);
  QueueSendMsg(c, later);
  Tick();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0][16], 0xBB);
}

TEST_F(SchedulerTest, PlugInRecordsOfTheHeldKindsAreKeptBackOnceEachAfterASettlement) {
  Connect();
  c.sched.g_bPropHold129 = true;
  c.sched.g_bPropHold386 = true;
  struct Case {
    std::uint8_t code, b8, b9;
    bool sent;
  };
  const Case cases[] = {
      {45, 0x04, 0x08, false},  // 1032: kind 129, held
      {45, 0x04, 0x08, true},   // the second of that kind goes out
      {45, 0x80, 0x00, true},   // kind 4096
      {44, 0x0C, 0x10, true},   // kind 386, but not a held code
      {45, 0x0C, 0x17, false},  // 3095: kind 386, held
      {45, 0x0C, 0x10, true},
      {45, 0x04, 0x0F, true},   // 1039: kind 129, its hold is used up
  };
  std::size_t expected = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.b8) + " " + std::to_string(k.b9));
    GameMessage m = Record(k.code);
    m[8] = k.b8;
    m[9] = k.b9;
    QueueSendMsg(c, m, true);
    Tick();
    expected += k.sent ? 1 : 0;
    ASSERT_EQ(Sent().size(), expected);
    if (k.sent) {
      EXPECT_EQ(Sent().back(), m);
    }
  }
  EXPECT_FALSE(c.sched.g_bPropHold129);
  EXPECT_FALSE(c.sched.g_bPropHold386);
  EXPECT_EQ(c.sched.g_PropHoldMsg129[9], 0x08);
  EXPECT_EQ(c.sched.g_PropHoldMsg386[9], 0x17);
}

TEST_F(SchedulerTest, ASentLeaveHandsTheTableBackToTheLobby) {
  Connect();
  GameMessage leave = Record(16);  // sub-code 0
  GameMessage ready = Record(16);
  ready.SetSubCode(1);
  QueueSendMsg(c, ready);
  Tick();
  f.loop.RunPending();
  EXPECT_TRUE(lobbyGot.empty());
  c.Main().SetWindowState(forms::kWindowNormal);
  QueueSendMsg(c, leave);
  Tick();
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_EQ(c.Main().WindowState(), forms::kWindowMinimized);
  EXPECT_EQ(lobbyGot, (Msgs{winmsg::SC_RESTORE}));

  QueueSendMsg(c, leave);
  LobbyGone();
  EXPECT_THROW(Tick(), ProgramEnded);
  EXPECT_EQ(Sent().size(), 3u);  // the Leave went out first
}

// ---- Receive ---------------------------------------------------------------------------------

TEST_F(SchedulerTest, TenRecordsArrivingTogetherAreDispatchedOnTenConsecutiveTicks) {
  Connect();
  std::vector<GameMessage> ten;
  for (std::uint8_t k = 1; k <= 10; ++k) ten.push_back(Record(44, k));  // dropped: no plug-in
  Arrive(ten);
  Tick();
  EXPECT_EQ(c.net.g_CheckBytes[0], 0) << "dispatched before its turn";
  for (std::uint8_t k = 1; k <= 10; ++k) {
    Tick();
    EXPECT_EQ(c.net.g_CheckBytes[0], k) << "tick " << k + 1;
    EXPECT_EQ(c.net.g_RecvPacket, ten[k - 1]);
  }
  EXPECT_EQ(c.net.g_lRecvRead, c.net.g_lRecvWrite);
  // With no backlog a record waits for the receive turn, every second tick.
  Tick(3);
  Arrive({Record(44, 11)});
  Tick();
  EXPECT_EQ(c.net.g_CheckBytes[0], 10);
  Tick();
  EXPECT_EQ(c.net.g_CheckBytes[0], 11);
}

TEST_F(SchedulerTest, APartRecordWaitsForItsLastByte) {
  Connect();
  const GameMessage m = Record(44, 7);
  f.socket->Deliver(std::span<const std::uint8_t>(m.data(), 271));
  Tick(4);
  EXPECT_EQ(c.net.g_CheckBytes[0], 0);
  f.socket->Deliver(std::span<const std::uint8_t>(m.data() + 271, 1));
  Tick(2);
  EXPECT_EQ(c.net.g_CheckBytes[0], 7);
}

// A UserLeft during a settlement waits until the board has been shown, and the settlement records
// behind it still come through, so the board is reached: S1, UserLeft, Chat, S2, S3, S4 arriving
// together. The board is built by the fourth record (or by the props task once the plug-in has
// answered); the UserLeft finds it shown, and the chat comes after it.
class HeldUserLeftTest : public SchedulerTest {
 protected:
  void Run(std::int16_t dllState, std::vector<std::int16_t> scoreAnswers) {
    auto plugin = std::make_shared<Gadrel::InProcess>();
    plugin->script.scoreAnswers = std::move(scoreAnswers);
    c.props.g_PropPlugin = Gadrel::Local(plugin);
    c.props.Prop_GameDllState = dllState;
    c.props.g_bPropRunning = true;
    c.props.g_bPropEndMsg = dllState > 0;  // the plug-in's end-of-hand message is in
    bool boardAtUserLeft = false;
    int historyRowsAtUserLeft = -1;
    c.Main().TimerKeepAlive.SetEnabled(false);
    Connect();
    Arrive({Record(9, 1), Record(21, 0x21), Record(19, 0x19), Record(9, 2), Record(9, 3), Record(9, 4)});
    std::vector<int> order;
    for (int i = 0; i < 16; ++i) {
      const auto before = c.net.g_CheckBytes;
      Tick();
      if (c.net.g_CheckBytes != before) order.push_back(c.net.g_CheckBytes[0]);
      // One record a tick: the board as the UserLeft found it.
      if (c.net.g_CheckBytes != before && c.net.g_CheckBytes[0] == 0x21) {
        boardAtUserLeft = c.forms.Score.IfLoaded() && c.forms.Score->Visible();
        historyRowsAtUserLeft = c.forms.Hero->Num.ListCount();
      }
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 0x21, 0x19}));
    EXPECT_TRUE(boardAtUserLeft);
    EXPECT_EQ(historyRowsAtUserLeft, 1);
    EXPECT_EQ(c.forms.Hero->Num.ListCount(), 1);
    EXPECT_TRUE(c.Main().TimerKeepAlive.Enabled());  // the UserLeft ran
    EXPECT_EQ(plugin->Named("InitShowEnd").size(), dllState > 0 ? 1u : 0u);
    EXPECT_EQ(plugin->Named("InitShowNext").size(), dllState > 0 ? 1u : 0u);
    EXPECT_EQ(c.net.g_lRecvRead, c.net.g_lRecvWrite);
    EXPECT_FALSE(c.game.g_bSettlementStarted);
  }
};

TEST_F(HeldUserLeftTest, WithTheBoardBuiltByTheFourthRecord) { Run(0, {}); }
TEST_F(HeldUserLeftTest, WithThePlugInAnsweringItsScoresAfterAFewTicks) { Run(1, {0, 0, 2, 1}); }

TEST_F(SchedulerTest, AUserLeftWithNothingToPassStaysAtTheHeadOfTheRing) {
  Connect();
  c.game.g_bSettlementStarted = true;
  Arrive({Record(21, 0x21), Record(19, 0x19)});
  Tick(6);
  EXPECT_EQ(c.net.g_CheckBytes[0], 0);
  EXPECT_EQ(c.sched.g_vRecvTick, 1);  // a record waits: asked again every tick
  c.game.g_bSettlementStarted = false;
  Tick();
  EXPECT_EQ(c.net.g_CheckBytes[0], 0x21);
  Tick();
  EXPECT_EQ(c.net.g_CheckBytes[0], 0x19);
}

TEST_F(SchedulerTest, FiveThousandEmptyReceiveTurnsDuringAHandLeaveTheTable) {
  Connect();
  c.game.g_bInGame = true;
  c.game.g_bTablePrepared = true;
  c.sched.g_vRecvPending = true;
  c.Main().SetWindowState(forms::kWindowNormal);
  // A record in the middle starts the count again.
  Tick(2 * 4000);
  Arrive({Record(44, 1)});
  Tick(2);
  EXPECT_EQ(c.sched.g_lNoRecordTurns, 0);
  Tick(2 * 4999);
  EXPECT_EQ(c.sched.g_lNoRecordTurns, 4999);
  EXPECT_EQ(f.socket->State(), kSocketConnected);
  Tick(2);
  EXPECT_EQ(c.Main().WindowState(), forms::kWindowMinimized);
  EXPECT_EQ(lobbyGot, (Msgs{winmsg::SC_RESTORE}));
  // The session reset: disconnected, out of the hand, the receive task stopped (the line the guard
  // wrote goes with the ticker's reset).
  EXPECT_EQ(f.socket->State(), kSocketClosed);
  EXPECT_FALSE(c.game.g_bInGame);
  EXPECT_FALSE(c.sched.g_vRecvPending);
  EXPECT_EQ(c.Main().Sysmsg.At(0).ListCount(), 0);
  EXPECT_FALSE(c.game.g_bTablePrepared);
  EXPECT_EQ(c.sched.g_lNoRecordTurns, 0);
}

TEST_F(SchedulerTest, TheSilenceGuardCountsOnlyDuringAHandAndEndsWithoutALobby) {
  c.sched.g_vRecvPending = true;
  Tick(2 * 6000);
  EXPECT_EQ(c.sched.g_lNoRecordTurns, 0);
  c.game.g_bInGame = true;
  c.sched.g_lNoRecordTurns = 4999;
  LobbyGone();
  EXPECT_THROW(Tick(2), ProgramEnded);
}

// ---- Login and link watch --------------------------------------------------------------------

TEST_F(SchedulerTest, TheLoginGoesOutOnceConnectedAndTheLobbyHearsOfItEvery200Ms) {
  c.session.g_LoginPacket = Record(18, 0, 'a');
  c.session.g_LoginPacket[14] = 1;
  auto plugin = std::make_shared<Gadrel::InProcess>();
  c.props.g_PropPlugin = Gadrel::Local(plugin);
  c.props.Prop_GameDllState = 1;
  c.sched.g_vLoginPending = true;
  f.socket->Connect("game.example", 5000);  // still connecting
  Tick(3);
  EXPECT_TRUE(lobbyGot.empty());
  Tick();
  EXPECT_EQ(lobbyGot, (Msgs{LobbyMsgConnect}));
  Tick(8);
  EXPECT_EQ(lobbyGot, (Msgs{LobbyMsgConnect, LobbyMsgConnect, LobbyMsgConnect}));
  EXPECT_TRUE(Sent().empty());
  f.socket->AcceptConnect();
  Tick(4);
  EXPECT_EQ(lobbyGot, (Msgs{LobbyMsgConnect, LobbyMsgConnect, LobbyMsgConnect, LobbyMsgConnect, LobbyMsgStatus}));
  ASSERT_EQ(f.socket->SendCalls().size(), 1u);
  EXPECT_EQ(Sent()[0], c.session.g_LoginPacket);
  EXPECT_TRUE(c.session.g_bLoginSent);
  EXPECT_TRUE(c.sched.g_vWatchLink);
  EXPECT_FALSE(c.sched.g_vLoginPending);
  ASSERT_EQ(plugin->Named("rec_state").size(), 1u);
  EXPECT_EQ(plugin->Named("rec_state")[0].args,
            (std::vector<com::Variant>{com::Variant(std::int16_t{3}), com::Variant(true)}));
  Tick(8);
  EXPECT_EQ(lobbyGot.size(), 5u);
  EXPECT_EQ(f.socket->SendCalls().size(), 1u);
}

TEST_F(SchedulerTest, ALostLinkAfterAnAcceptedLoginLoadsTheReconnectionWindowHidden) {
  Connect();
  c.sched.g_vWatchLink = true;
  c.game.g_bLoggedIn = true;
  c.session.g_bSessionUp = true;
  Tick(6);
  EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
  f.socket->PeerClose();
  Tick(2);
  ASSERT_TRUE(c.forms.frmReconnect.IsLoaded());
  EXPECT_FALSE(c.forms.frmReconnect->Visible());
  EXPECT_FALSE(c.game.g_bLoggedIn);
  EXPECT_FALSE(c.sched.g_vWatchLink);
}

TEST_F(SchedulerTest, BeforeAnAcceptedLoginALostLinkOnlyTellsThePlugIn) {
  auto plugin = std::make_shared<Gadrel::InProcess>();
  c.props.g_PropPlugin = Gadrel::Local(plugin);
  c.props.Prop_GameDllState = 1;
  c.sched.g_vWatchLink = true;
  c.game.g_bLoggedIn = true;
  Tick(6);  // not connected: every 100 ms
  EXPECT_EQ(plugin->Named("rec_state").size(), 3u);
  EXPECT_EQ(plugin->Named("rec_state")[0].args.at(1), com::Variant(false));
  EXPECT_FALSE(c.forms.frmReconnect.IsLoaded());
  EXPECT_TRUE(c.sched.g_vWatchLink);
  EXPECT_TRUE(c.game.g_bLoggedIn);
  LobbyGone();
  EXPECT_THROW(Tick(2), ProgramEnded);
}

// ---- Keep-alive and the tick itself ----------------------------------------------------------

TEST_F(SchedulerTest, TheKeepAliveCarriesTheOwnSeatAndTheKeptCheckBytes) {
  Connect();
  c.table.custom[0].seatMask = 4;
  GameMessage fromServer = Record(44, 0x61);
  Arrive({fromServer});
  Tick(2);
  ASSERT_EQ(c.net.g_CheckBytes, fromServer.CheckBytes());
  EXPECT_EQ(c.Main().TimerKeepAlive.Interval(), 5000);
  ASSERT_TRUE(c.Main().TimerKeepAlive.OnTimer);
  c.Main().TimerKeepAlive.OnTimer();
  Tick();
  ASSERT_EQ(Sent().size(), 1u);
  GameMessage expected(msg::kKeepAlive);
  expected.SetSeatMask(4);
  expected.SetCheckBytes(fromServer.CheckBytes());
  EXPECT_EQ(Sent()[0], expected);
}

TEST_F(SchedulerTest, TheTickIsOffWhileItRunsAndOnOnEveryWayOut) {
  auto plugin = std::make_shared<Gadrel::InProcess>();
  c.props.g_PropPlugin = Gadrel::Local(plugin);
  c.props.Prop_GameDllState = 1;
  c.props.g_bPropRunning = true;
  // The plug-in goes away with its first output: the tick ends early.
  plugin->script.outputs = {peers::GadrelOutput::Of(0, "a"), peers::GadrelOutput::Of(0, "b")};
  bool enabledInside = true;
  plugin->onCall = [&](const peers::GadrelCall& call) {
    if (call.method != "GetSendBuff") return;
    enabledInside = c.Main().TimerBong.Enabled();
    c.props.Prop_GameDllState = 0;
  };
  EXPECT_EQ(c.Main().TimerBong.Interval(), 50);
  Tick();
  // Only the first output reached the ticker.
  EXPECT_EQ(c.Main().Sysmsg.At(0).ListCount(), 1);
  EXPECT_EQ(c.Main().Sysmsg.At(0).List(0), "a");
  EXPECT_EQ(c.Main().Sysmsg.At(1).ListCount(), 0);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(c.Main().TimerBong.Enabled());
}

}  // namespace
}  // namespace kavo
