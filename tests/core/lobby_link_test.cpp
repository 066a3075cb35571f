// The link to the lobby window, against the lobby stand-in running as another process, as in real
// use: restoring and minimising it, posting to it, and the table window's procedure answering its
// requests.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lobby_link.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "platform/winmsg/window.h"
#include "services/pictures.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/support/client_fixture.h"
#include "tests/support/fake_peers.h"

namespace kavo {
namespace {

using testpeer::LobbyPeerProcess;

constexpr const char* kLobby = "云杉棋苑";
constexpr const char* kTable = "Table";
// Posted by the test after each case; every line before it is what the case sent to the lobby.
constexpr std::uint32_t kMarker = 0x7FFF;
constexpr std::int64_t kPreviousResult = 77;

std::string Hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", v);
  return b;
}

std::string Got(const char* how, std::uint32_t msg, std::uint64_t w = 0) {
  char b[64];
  std::snprintf(b, sizeof b, "got %s 0x%x 0x%llx 0x0", how, msg, static_cast<unsigned long long>(w));
  return b;
}

class LobbyLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Client& c = f.c();
    // The table window as the start-up leaves it: found by its caption, its messages run through
    // the form's procedure, which the client has subclassed. The procedure it replaced records
    // what reaches it.
    table_->SetWndProc([this](winmsg::Window&, std::uint32_t msg, std::uint64_t w, std::uint64_t l) {
      const std::int64_t r = f.c().Main().SendMessage(msg, w, l);
      ++handled_;
      return r;
    });
    c.Main().SetWindowProc([this](std::int64_t, std::uint32_t msg, std::uint64_t, std::uint64_t) {
      previous_.push_back(msg);
      return kPreviousResult;
    });
    c.session.g_lOldWndProc = c.Main().SetWindowProc(
        [&c](std::int64_t h, std::uint32_t msg, std::uint64_t w, std::uint64_t l) { return WndProc(c, h, msg, w, l); });
    c.session.g_sLobbyTitle = kLobby;
    c.session.g_sServerHost = "game.example";
    c.session.g_nServerPort = 5000;
    c.settings.g_sngScaleX = 1.0f;
    BuildPictureIdTables(c);
    c.Main().AnNiu.Load(2);
  }

  void StartLobby(const std::string& title = kLobby) {
    lobbyTitle_ = title;
    lobby_ = std::make_unique<LobbyPeerProcess>(KAVO_LOBBY_PEER, title);
    ASSERT_TRUE(lobby_->Ready()) << "the lobby peer did not start";
  }

  void Connected() {
    f.socket->Connect("game.example", 5000);
    f.socket->AcceptConnect();
    f.loop.RunPending();
    ASSERT_EQ(f.socket->State(), kSocketConnected);
  }

  // The lobby posts (or sends) msg to the table window; returns once the client has handled it.
  void FromLobby(std::uint32_t msg, const char* how = "post") {
    const int before = handled_;
    lobby_->Command(std::string(how) + " " + kTable + " " + Hex(msg) + " 0 0");
    const auto answer = lobby_->ReadLine(&f.loop);
    ASSERT_TRUE(answer.has_value());
    lastAnswer_ = *answer;
    const std::int64_t deadline = RealMonotonicMs() + 5000;
    while (handled_ == before && RealMonotonicMs() < deadline) {
      f.loop.DoEvents();
      if (handled_ == before) ::usleep(1000);
    }
    ASSERT_GT(handled_, before) << "the table window never handled " << Hex(msg);
  }

  // What reached the lobby since the last call.
  std::vector<std::string> LobbyGot() {
    auto h = winmsg::FindWindow(lobbyTitle_);
    EXPECT_TRUE(h.has_value());
    if (!h) return {};
    EXPECT_TRUE(winmsg::PostMessage(*h, kMarker, 0, 0));
    std::vector<std::string> lines;
    for (;;) {
      auto line = lobby_->ReadLine(&f.loop);
      if (!line) {
        ADD_FAILURE() << "the lobby went silent";
        return lines;
      }
      if (*line == Got("post", kMarker)) return lines;
      lines.push_back(*line);
    }
  }

  // The leave's effects: the Leave record at the server when the client was connected, and the
  // idle state after the reset.
  void ExpectLeftTheTable(bool leaveSent) {
    if (leaveSent) {
      GameMessage leave(msg::kTableState);
      ASSERT_EQ(f.socket->SendCalls().size(), 1u);
      EXPECT_EQ(f.socket->SendCalls()[0], std::vector<std::uint8_t>(leave.bytes().begin(), leave.bytes().end()));
    } else {
      EXPECT_TRUE(f.socket->Sent().empty());
    }
    EXPECT_EQ(f.socket->State(), kSocketClosed);
    EXPECT_FALSE(f.c().sched.g_vWatchLink);
    EXPECT_EQ(f.c().sched.g_vWatchTick, 0);
    EXPECT_EQ(f.c().Main().WindowState(), forms::kWindowMinimized);
    f.socket->ClearSent();
  }

  testing::ClientFixture f;
  std::unique_ptr<winmsg::Window> table_ = std::make_unique<winmsg::Window>(f.bus, kTable);
  std::unique_ptr<LobbyPeerProcess> lobby_;
  std::string lobbyTitle_;
  std::string lastAnswer_;
  std::vector<std::uint32_t> previous_;
  int handled_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(LobbyLinkTest, RestoreAndMinimiseCommandTheLobbyAndWaitForIt) {
  StartLobby();
  RestoreLobbyWindow(f.c());
  MinimizeLobbyWindow(f.c());
  PostToLobby(f.c(), LobbyMsgConnect);
  EXPECT_EQ(LobbyGot(), (Lines{Got("send", 0x112, 0xF120), Got("send", 0x112, 0xF020), Got("post", 0x16)}));
}

TEST_F(LobbyLinkTest, AnEmptyOrBlankTitleDoesNothing) {
  StartLobby();
  for (const char* title : {"", "   "}) {
    SCOPED_TRACE(std::string("title '") + title + "'");
    f.c().session.g_sLobbyTitle = title;
    EXPECT_NO_THROW(RestoreLobbyWindow(f.c()));
    EXPECT_NO_THROW(MinimizeLobbyWindow(f.c()));
    EXPECT_NO_THROW(PostToLobby(f.c(), LobbyMsgStatus));
    EXPECT_EQ(LobbyGot(), Lines{});
  }
}

TEST_F(LobbyLinkTest, ATitleWithNoLobbyEndsTheClientOnRestoreOrMinimiseButAPostIsSilent) {
  StartLobby("别的窗口");
  EXPECT_NO_THROW(PostToLobby(f.c(), LobbyMsgConnect));
  EXPECT_THROW(RestoreLobbyWindow(f.c()), ProgramEnded);
  EXPECT_THROW(MinimizeLobbyWindow(f.c()), ProgramEnded);
  // The title is looked up as it is: blanks around it name another window.
  f.c().session.g_sLobbyTitle = std::string(" ") + kLobby;
  EXPECT_THROW(RestoreLobbyWindow(f.c()), ProgramEnded);
  EXPECT_EQ(LobbyGot(), Lines{});
}

TEST_F(LobbyLinkTest, StatusRequestIsAnsweredByTheFirstStateThatHolds) {
  StartLobby();
  Connected();
  struct Case {
    const char* name;
    bool loginSent, inGame;
    std::uint32_t answer;
  };
  const Case cases[] = {
      {"login answer pending, even in a hand", true, true, LobbyMsgBusy},
      {"login answer pending", true, false, LobbyMsgBusy},
      {"in a hand", false, true, LobbyMsgInHand},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    f.c().session.g_bLoginSent = k.loginSent;
    f.c().game.g_bInGame = k.inGame;
    f.c().sched.g_vWatchLink = true;
    f.c().sched.g_vWatchTick = 9;
    FromLobby(LobbyMsgStatus);
    EXPECT_EQ(LobbyGot(), (Lines{Got("post", k.answer)}));
    // The client stays at the table.
    EXPECT_EQ(f.socket->State(), kSocketConnected);
    EXPECT_TRUE(f.c().sched.g_vWatchLink);
    EXPECT_EQ(f.c().sched.g_vWatchTick, 9);
  }
  EXPECT_TRUE(f.socket->Sent().empty());
  EXPECT_EQ(previous_, std::vector<std::uint32_t>{});
}

TEST_F(LobbyLinkTest, StatusRequestOutsideAHandLeavesTheTableAndAnswersIdle) {
  StartLobby();
  Connected();
  f.c().sched.g_vWatchLink = true;
  f.c().sched.g_vWatchTick = 9;
  FromLobby(LobbyMsgStatus);
  // The Leave goes to the server, then the client is idle: disconnected, the link watch off (so
  // the closed socket starts no reconnection), minimised.
  ExpectLeftTheTable(true);
  EXPECT_EQ(LobbyGot(), (Lines{Got("post", LobbyMsgIdle)}));
}

TEST_F(LobbyLinkTest, StatusRequestWithTheLobbyGoneIsDropped) {
  StartLobby("别的窗口");
  Connected();
  f.c().sched.g_vWatchLink = true;
  FromLobby(LobbyMsgStatus);
  EXPECT_TRUE(f.c().sched.g_vWatchLink);
  EXPECT_EQ(f.socket->State(), kSocketConnected);
  EXPECT_EQ(LobbyGot(), Lines{});
}

TEST_F(LobbyLinkTest, IdleRequestLeavesWhetherOrNotTheLobbyAnswersAndSendsNoLeaveWhileDisconnected) {
  StartLobby();
  // Not connected: nothing goes to the server, the answer still goes to the lobby.
  FromLobby(LobbyMsgIdle);
  ExpectLeftTheTable(false);
  EXPECT_EQ(LobbyGot(), (Lines{Got("post", LobbyMsgIdle)}));

  // Connected, lobby under another title: the table is left all the same, no answer.
  f.c().session.g_sLobbyTitle = "别的窗口";
  Connected();
  f.c().sched.g_vWatchLink = true;
  FromLobby(LobbyMsgIdle);
  ExpectLeftTheTable(true);
  EXPECT_EQ(LobbyGot(), Lines{});
}

TEST_F(LobbyLinkTest, InHandQuestionIsAnsweredByTheHandFlag) {
  StartLobby();
  for (bool inGame : {true, false}) {
    SCOPED_TRACE(inGame);
    f.c().game.g_bInGame = inGame;
    f.c().session.g_bLoginSent = true;  // plays no part in this answer
    FromLobby(LobbyMsgInHand, "send");
    EXPECT_EQ(lastAnswer_, "sent 0");
    EXPECT_EQ(LobbyGot(), (Lines{Got("post", inGame ? LobbyMsgInHand : LobbyMsgIdle)}));
  }
  f.c().session.g_sLobbyTitle = "别的窗口";
  FromLobby(LobbyMsgInHand);
  EXPECT_EQ(LobbyGot(), Lines{});
}

TEST_F(LobbyLinkTest, ConnectRequestReconnectsByProxyTypeAndAlwaysFreesStartAndHidesTheClock) {
  StartLobby();
  MainForm& m = f.c().Main();
  const auto startPicture = DecodeGif(*FindResource("GIF", 154));
  ASSERT_TRUE(startPicture.has_value());
  f.c().session.g_sProxyHost = "proxy.example";
  f.c().session.g_nProxyPort = 1080;
  // The proxy takes the connection a moment after it is asked for.
  testing::FakeSocketPeer proxy(f.loop, *f.socket, testing::FakeSocketPeer::Answer::Accept, 10);
  const std::vector<std::uint8_t> greeting{5, 2, 0, 2};

  struct Case {
    const char* name;
    std::int16_t proxyType;
    bool connectedBefore;
    const char* connectsTo;  // nullptr: no connection
    bool closes, loginPending;
  };
  const Case cases[] = {
      {"direct", 0, false, "game.example", false, true},
      {"direct over an open connection", 0, true, "game.example", true, true},
      {"proxy", 5, false, "proxy.example", false, false},
      // The proxy connection starts from a closed socket, as the direct one does.
      {"proxy over an open connection", 5, true, "proxy.example", true, false},
      {"no connection for type 7", 7, false, nullptr, false, true},
      {"type 7 keeps an open connection", 7, true, nullptr, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    f.socket->Close();
    if (k.connectedBefore) Connected();
    f.socket->ClearSent();
    f.c().session.g_nProxyType = k.proxyType;
    f.c().net.g_bGameLink = false;
    f.c().net.g_lRecvRead = 272;
    f.c().net.g_lSendWrite = 544;
    f.c().sched.g_vLoginPending = true;  // type 5 must clear it, type 7 must leave it
    f.c().sched.g_vLoginTick = 3;
    m.TimerBong.SetEnabled(false);
    f.c().game.g_bAnNiuState[2] = true;
    m.AnNiu.At(2).SetPicture(nullptr);
    m.Time_Img.SetVisible(true);
    m.Number.SetVisible(true);
    const std::size_t connectsBefore = f.socket->Connects().size();
    const int closesBefore = f.socket->CloseCalls();

    FromLobby(LobbyMsgConnect);

    const bool proxy = k.proxyType == 5;
    EXPECT_EQ(f.c().net.g_bGameLink, !proxy);  // the handshake has the connection until it ends
    EXPECT_EQ(f.socket->Connects().size(), connectsBefore + (k.connectsTo ? 1 : 0));
    if (k.connectsTo) {
      EXPECT_EQ(f.socket->Connects().back().host, k.connectsTo);
      EXPECT_EQ(f.socket->Connects().back().port, proxy ? 1080 : 5000);
      EXPECT_EQ(f.socket->State(), proxy ? kSocketConnected : kSocketConnecting);
      EXPECT_EQ(f.c().net.g_lRecvRead, 0);
      EXPECT_EQ(f.c().net.g_lSendWrite, 0);
    } else {
      EXPECT_EQ(f.c().net.g_lRecvRead, 272);
      EXPECT_EQ(f.c().net.g_lSendWrite, 544);
      EXPECT_EQ(f.c().sched.g_vLoginTick, 3);
    }
    if (k.proxyType == 0) {
      EXPECT_EQ(f.c().sched.g_vLoginTick, 0);
    }
    // Through the proxy the greeting goes out at once; the login waits for the handshake's end.
    EXPECT_EQ(f.socket->Sent(), proxy ? greeting : std::vector<std::uint8_t>{});
    EXPECT_EQ(f.socket->CloseCalls() > closesBefore, k.closes);
    EXPECT_EQ(m.TimerBong.Enabled(), k.proxyType == 0);
    EXPECT_EQ(f.c().sched.g_vLoginPending, k.loginPending);

    EXPECT_FALSE(f.c().game.g_bAnNiuState[2]);
    ASSERT_TRUE(m.AnNiu.At(2).Picture());
    EXPECT_EQ(m.AnNiu.At(2).Picture()->pixels(), startPicture->pixels());
    EXPECT_FALSE(m.Time_Img.Visible());
    EXPECT_FALSE(m.Number.Visible());
    EXPECT_EQ(LobbyGot(), Lines{});
  }
  EXPECT_EQ(previous_, std::vector<std::uint32_t>{});
}

TEST_F(LobbyLinkTest, EveryOtherMessageGoesToThePreviousProcedureWithItsResult) {
  StartLobby();
  struct Case {
    const char* how;
    std::uint32_t msg;
    std::string answer;
    std::vector<std::uint32_t> previous;
    Lines toLobby;
  };
  const Case cases[] = {
      {"send", LobbyMsgBusy, "sent 77", {LobbyMsgBusy}, {}},
      {"post", LobbyMsgBusy, "posted", {LobbyMsgBusy, LobbyMsgBusy}, {}},
      {"send", 0x401, "sent 77", {LobbyMsgBusy, LobbyMsgBusy, 0x401}, {}},
      // The four numbers of the link are answered here with 0 and never passed on.
      {"send", LobbyMsgInHand, "sent 0", {LobbyMsgBusy, LobbyMsgBusy, 0x401}, {Got("post", LobbyMsgIdle)}},
      {"send", LobbyMsgStatus, "sent 0", {LobbyMsgBusy, LobbyMsgBusy, 0x401}, {Got("post", LobbyMsgIdle)}},
      {"send", LobbyMsgIdle, "sent 0", {LobbyMsgBusy, LobbyMsgBusy, 0x401}, {Got("post", LobbyMsgIdle)}},
      {"send", LobbyMsgConnect, "sent 0", {LobbyMsgBusy, LobbyMsgBusy, 0x401}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.how) + " " + Hex(k.msg));
    FromLobby(k.msg, k.how);
    EXPECT_EQ(lastAnswer_, k.answer);
    EXPECT_EQ(previous_, k.previous);
    EXPECT_EQ(LobbyGot(), k.toLobby);
  }
}

}  // namespace
}  // namespace kavo
