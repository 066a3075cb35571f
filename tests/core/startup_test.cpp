// The table window's start-up, resize and shut-down on the virtual loop: what the lobby's command
// line leads to, how the window fits the screen, the error path, and the window procedure that
// answers the lobby from the end of the start-up on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/login_record.h"
#include "core/lobby_link.h"
#include "core/startup.h"
#include "tests/peers/gadrel.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "tests/support/client_fixture.h"
#include "tests/support/wave_files.h"

namespace kavo {
namespace {

using testing::ClientFixture;
using testpeer::LobbyPeer;
using testpeer::PeerMessage;

// Fields are split at "$" and counted from 1: account, key, host, port and room come first, then
// field 6 picks the proxy type (0 is direct), 7 and 8 hold the proxy's host and port, 11 the
// automatic mode, 12 the lobby title and 13 the window caption. Here field 14 is 1, which the
// first test finds again in Prop_swicth.
constexpr const char* kDirectLine = "acc$key$127.0.0.1$5000$Room$0$$0$$$0$$$1$0$";
constexpr const char* kTableCaption = "逐星牌";
// With no automatic mode the client ends up with this title whatever field 12 held, so a peer
// registered under it receives what the client sends the lobby after start-up.
constexpr const char* kFixedLobby = "云杉棋苑";

// The delivery is part of the expected value: these two are sent, while the answer to a lobby
// question is posted and arrives only once the loop runs.
const PeerMessage kRestore{winmsg::Delivery::Send, winmsg::WM_SYSCOMMAND, winmsg::SC_RESTORE, 0};
const PeerMessage kMinimise{winmsg::Delivery::Send, winmsg::WM_SYSCOMMAND, winmsg::SC_MINIMIZE, 0};

// Members are built in the order they are declared, so f has to stay above c, which refers to the
// client inside it. Nothing starts in the constructor: a test first changes the screen, the sound
// device or the lobby peers and then calls Start.
struct Startup : ::testing::Test {
  ClientFixture f;
  Client& c = f.c();
  std::vector<std::string> calls;

  Startup() {
    // The start-up loads this file as its background loop. The client reaches it as
    // "/app/../common/music/majiang.wav", which resolves to the same place.
    testing::WriteWave(f.runtime.path() + "/common/music/majiang.wav", testing::Tone(2205, 440));
    // Each seam call becomes one string, the name followed by its arguments with a space before
    // each, so a test can show that no seam was reached by checking that the list is empty.
    c.seams.onCall = [this](std::string_view name, const std::vector<std::string>& args) {
      std::string line(name);
      for (const auto& a : args) line += " " + a;
      calls.push_back(line);
    };
  }

  // Forms measure the screen in units of 15 to the pixel: 1366 by 768 becomes 20490 by 11520. It
  // must run before Start, as the window is sized during the start-up.
  void Screen(int widthPx, int heightPx) {
    forms::ScreenMetrics s;
    s.Width = widthPx * 15.0;
    s.Height = heightPx * 15.0;
    f.desktop.SetScreen(s);
  }
  // Runs the start-up with this command line; false when it ended the program.
  bool Start(const std::string& line) {
    f.process.SetCommand(line);
    try {
      // Load runs the start-up directly. Only ProgramEnded is turned into false; another exception
      // leaves Start and fails the test.
      c.Main().Load();
    } catch (const ProgramEnded&) {
      return false;
    }
    return true;
  }
  // The same, with what the message boxes wrote.
  bool StartCapturing(const std::string& line, std::string& stderrText) {
    ::testing::internal::CaptureStderr();
    // Start does not let ProgramEnded through, so the capture is also closed when the program
    // ended, and the text of a refusal can be read.
    const bool started = Start(line);
    stderrText = ::testing::internal::GetCapturedStderr();
    return started;
  }
};

TEST_F(Startup, DirectLineConnectsAndWaitsMinimised) {
  ASSERT_TRUE(Start(kDirectLine));
  MainForm& m = c.Main();
  // The count is asserted rather than expected because the next lines index the first entry.
  ASSERT_EQ(f.socket->Connects().size(), 1u);
  EXPECT_EQ(f.socket->Connects()[0].host, "127.0.0.1");
  EXPECT_EQ(f.socket->Connects()[0].port, 5000);
  EXPECT_TRUE(m.TimerBong.Enabled());
  EXPECT_TRUE(c.sched.g_vLoginPending);
  EXPECT_EQ(c.sched.g_vLoginTick, 0);
  ASSERT_EQ(m.Sysmsg.At(0).ListCount(), 1);
  EXPECT_EQ(m.Sysmsg.At(0).List(0), "正在连接服务器...");
  EXPECT_TRUE(m.Visible());
  EXPECT_EQ(m.WindowState(), forms::kWindowMinimized);
  // Field 12 is empty in this line, and without the automatic mode the title is the fixed one.
  EXPECT_EQ(c.session.g_sLobbyTitle, kFixedLobby);
  EXPECT_EQ(c.session.g_LoginPacket, BuildLoginPacket("acc", "key"));
  EXPECT_EQ(c.table.custom[0].name, "acc");
  EXPECT_EQ(c.session.Prop_swicth, 1);
  EXPECT_EQ(m.Location.Caption(), "Room");
  EXPECT_TRUE(c.net.g_bGameLink);
  EXPECT_EQ(c.session.g_nTurnSeconds, 10);
  EXPECT_TRUE(c.session.g_bChatAllowed && c.session.g_bFirstStart);
  EXPECT_EQ(c.game.g_sShuffleTexts[0], "正在随机换座中..");
  EXPECT_EQ(c.game.g_sShuffleTexts[3], "正在随机换座中.....");
  EXPECT_TRUE(m.m_bChromeAtRest);
  EXPECT_TRUE(m.Chat.HasFocus());  // the window's activation gives the chat box the focus
  // The background loop starts at once, at full volume.
  const std::string loop = c.settings.g_sSoundFiles[1];
  EXPECT_EQ(loop, f.runtime.path() + "/app/../common/music/majiang.wav");
  // The order matters: the device is opened before the file is loaded, and the volume is set on a
  // buffer that already plays.
  EXPECT_EQ(f.sound.log, (std::vector<std::string>{"open", "context", "load " + loop, "play " + loop + " looped",
                                                   "volume " + loop + " 0"}));
  EXPECT_EQ(f.sound.playing, (sound::RecordingDevice::Sounding{loop, true, 0}));
  EXPECT_TRUE(c.settings.g_bVoiceOn);
}

TEST_F(Startup, WithoutASoundDeviceTheClientStartsSilentWithTheVoicesOff) {
  // The failure has to be armed before Start, because the device is opened during the start-up.
  f.sound.fail.open = true;
  ASSERT_TRUE(Start(kDirectLine));
  // After the failed open no load or play is tried. Only the voices are switched off; the music
  // and effects settings keep their values.
  EXPECT_EQ(f.sound.log, (std::vector<std::string>{"open failed"}));
  EXPECT_FALSE(f.sound.playing);
  EXPECT_FALSE(c.settings.g_bVoiceOn);
  EXPECT_TRUE(c.settings.g_bMusicOn && c.settings.g_bEffectsOn);
  EXPECT_EQ(c.sound.g_DirectSound, nullptr);
  EXPECT_EQ(f.socket->Connects().size(), 1u);  // nothing else changes
  // An effect later, which asks only for the effects setting, is skipped without a sound.
  PlaySound(c, ProgramFile(c, "\\..\\common\\pk\\sys020.wav"), false, 0);
  SetSoundVolume(c, 3000);
  // Still the one failed open, so neither the effect nor the volume change reached the device.
  EXPECT_EQ(f.sound.log.size(), 1u);
  EXPECT_TRUE(c.settings.g_bMusicOn && c.settings.g_bEffectsOn);
}

TEST_F(Startup, HiddenChatBoxCannotTakeTheFocusAndNothingFails) {
  // Hidden before the start-up, so the activation that would give the chat box the focus meets a
  // control that cannot take it. The start-up must still go on to the connect.
  c.Main().Chat.SetVisible(false);
  ASSERT_TRUE(Start(kDirectLine));
  EXPECT_FALSE(c.Main().Chat.HasFocus());
  EXPECT_EQ(f.socket->Connects().size(), 1u);
}

TEST_F(Startup, PortsAboveTheSignedRangeConnect) {
  // 40000 and 65535 are both above 32767, the largest signed 16-bit value. The proxy port in field
  // 8 is read and stored although type 0 connects directly.
  ASSERT_TRUE(Start("acc$key$127.0.0.1$40000$Room$0$$65535$$$0$$$0$0$"));
  ASSERT_EQ(f.socket->Connects().size(), 1u);
  EXPECT_EQ(f.socket->Connects()[0].port, 40000);
  EXPECT_EQ(c.session.g_nProxyPort, 65535);
}

TEST_F(Startup, ShortLineKeepsStartValues) {
  // The line stops after the room, so the later fields are absent and keep their start values. It
  // still ends in "$", so it is not taken for a spectator's line.
  ASSERT_TRUE(Start("acc$key$host$5000$Room$"));
  ASSERT_EQ(f.socket->Connects().size(), 1u);
  EXPECT_EQ(f.socket->Connects()[0].host, "host");
  EXPECT_EQ(c.session.g_nProxyType, 0);
  EXPECT_EQ(c.session.Prop_swicth, 0);
  EXPECT_FALSE(c.session.g_bSpectator);
  EXPECT_EQ(c.session.g_sLobbyTitle, kFixedLobby);
}

TEST_F(Startup, SpectatorLine) {
  // The last field has no closing "$", which makes it a spectator's line. The 7 is then the
  // watched seat's value and not a proxy type: the connect still goes straight to host:80.
  ASSERT_TRUE(Start("acc$key$host$80$Room$7"));
  EXPECT_TRUE(c.session.g_bSpectator);
  EXPECT_EQ(c.game.g_Users[0].seatValue, 7.0);
  ASSERT_EQ(f.socket->Connects().size(), 1u);
  EXPECT_EQ(f.socket->Connects()[0].host, "host");
  EXPECT_EQ(f.socket->Connects()[0].port, 80);
}

TEST_F(Startup, ProxyTypesOtherThanDirect) {
  // The proxy never takes the connection: the start-up goes on once the proxy's wait gives up.
  ASSERT_TRUE(Start("acc$key$10.0.0.1$5000$Room$5$proxy$1080$u$p$0$$$0$0$"));
  ASSERT_EQ(f.socket->Connects().size(), 1u);
  EXPECT_EQ(f.socket->Connects()[0].host, "proxy");
  EXPECT_EQ(f.socket->Connects()[0].port, 1080);
  EXPECT_EQ(f.socket->State(), kSocketClosed);
  EXPECT_TRUE(f.socket->Sent().empty());
  EXPECT_FALSE(c.sched.g_vLoginPending);
  EXPECT_FALSE(c.Main().TimerBong.Enabled());
  EXPECT_TRUE(c.Main().Visible());

  // A second client, so the connect recorded above does not count. Type 3 makes no connect attempt
  // at all, yet the connecting line is written and the window shown. Load is called directly here,
  // so an ended program would fail the test by its exception.
  ClientFixture other;
  other.process.SetCommand("acc$key$10.0.0.1$5000$Room$3$$0$$$0$$$0$0$");
  other.c().Main().Load();
  EXPECT_TRUE(other.socket->Connects().empty());
  EXPECT_FALSE(other.c().Main().TimerBong.Enabled());
  EXPECT_EQ(other.c().Main().Sysmsg.At(0).List(0), "正在连接服务器...");
  EXPECT_TRUE(other.c().Main().Visible());
}

struct ErrorCase {
  std::string line;
  bool lobbyRestored;  // the lobby title (field 12) was stored before the failure
};

class StartupErrors : public Startup, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StartupErrors, RestoreTheLobbyAndEndWithoutConnecting) {
  // The peer must exist under field 12's title before the start, since the error path looks the
  // lobby up by that title.
  LobbyPeer lobby(f.bus, "LOBBY");
  std::string err;
  EXPECT_FALSE(StartCapturing(GetParam().line, err));
  EXPECT_TRUE(f.socket->Connects().empty());
  EXPECT_FALSE(c.Main().Visible());
  EXPECT_EQ(err, "");  // no message is shown
  // Whether the lobby is restored depends only on how far the reading got: a failure before field
  // 12 leaves no title to send the restore to.
  if (GetParam().lobbyRestored)
    EXPECT_EQ(lobby.Received(), std::vector<PeerMessage>{kRestore});
  else
    EXPECT_TRUE(lobby.Received().empty());
}

// The first line has an empty field 8 and the second a seat value of "x", so both fail with no
// lobby title stored. The other three carry LOBBY in field 12 and fail afterwards: on "x" in field
// 14, on an account outside ASCII, and on 99999 in field 15. The account comes first in the line
// but is refused only after the title was stored.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartupErrors,
    ::testing::Values(ErrorCase{"acc$key$host$5000$Room$0$$$$$$$$$$", false},
                      ErrorCase{"acc$key$host$80$Room$x", false},
                      ErrorCase{"acc$key$host$5000$Room$0$$0$$$0$LOBBY$$x$0$", true},
                      ErrorCase{"用户$key$host$5000$Room$0$$0$$$0$LOBBY$$0$0$", true},
                      ErrorCase{"acc$key$host$5000$Room$0$$0$$$0$LOBBY$$0$99999$", true}));

TEST_F(Startup, ErrorPathEndsWhenTheLobbyIsGone) {
  // The restore itself ends the program when no window has the title; nothing else runs.
  EXPECT_FALSE(Start("acc$key$host$5000$Room$0$$0$$$0$NOLOBBY$$x$0$"));
  EXPECT_TRUE(f.socket->Connects().empty());
}

TEST_F(Startup, EmptyCommandLineIsRefused) {
  std::string err;
  // Blanks alone count as an empty line. The message is searched for as a part of the captured
  // text because the box writes its title as well.
  EXPECT_FALSE(StartCapturing("   ", err));
  EXPECT_NE(err.find("本游戏需从游戏大厅中启动！"), std::string::npos) << err;
  EXPECT_NE(err.find("警告"), std::string::npos);
  EXPECT_TRUE(f.socket->Connects().empty());
  EXPECT_FALSE(c.Main().Visible());
}

TEST_F(Startup, SecondCopyIsRefusedBeforeAnythingElse) {
  // This object holds the single-instance lock, so it has to live until Start has returned.
  Process first = Process::ForTests("kavo");
  ASSERT_FALSE(first.PrevInstance());  // takes the lock
  // The height is chosen so that sizing would show: a screen 1024 pixels high gives a window of
  // 11940, while one of 768 would leave 11520 and prove nothing.
  Screen(1366, 1024);
  std::string err;
  EXPECT_FALSE(StartCapturing(kDirectLine, err));
  EXPECT_NE(err.find("逐星牌已经运行！"), std::string::npos) << err;
  EXPECT_NE(err.find("警告"), std::string::npos);
  EXPECT_TRUE(f.socket->Connects().empty());
  EXPECT_EQ(c.Main().Height(), 11520);  // the window was never sized
  EXPECT_TRUE(calls.empty());
}

// w and h are pixels; the window and table values are form units, 15 to the pixel. picLeft and
// picTop are the table's place inside the window.
struct ScreenCase {
  int w, h;
  double winW, winH;
  double picLeft, picTop, picW, picH;
  float scale;
  bool framed;
};

class StartupScreens : public Startup, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(StartupScreens, WindowFitsEachAxisByItself) {
  const ScreenCase& t = GetParam();
  Screen(t.w, t.h);
  ASSERT_TRUE(Start(kDirectLine));
  MainForm& m = c.Main();
  EXPECT_EQ(m.Width(), t.winW);
  EXPECT_EQ(m.Height(), t.winH);
  EXPECT_EQ(m.Left(), 0);
  EXPECT_EQ(m.Top(), 0);
  EXPECT_EQ(m.Pic1.Left(), t.picLeft);
  EXPECT_EQ(m.Pic1.Top(), t.picTop);
  EXPECT_EQ(m.Pic1.Width(), t.picW);
  EXPECT_EQ(m.Pic1.Height(), t.picH);
  // Exact comparison is fine for these floats: 800 / 1024 is 0.78125, or 25/32, which binary
  // floating point holds without rounding.
  EXPECT_EQ(c.settings.g_sngScaleX, t.scale);
  EXPECT_EQ(c.settings.g_sngScaleY, t.scale);
  // The window has a canvas only when a frame is drawn round the table; a table that fills the
  // window leaves it null.
  EXPECT_EQ(m.Canvas() != nullptr, t.framed);
  // The bottom bar stands on the table's bottom edge.
  EXPECT_DOUBLE_EQ(m.imgDilan.Top() + m.imgDilan.Height(), m.Pic1.Height() / 15);
  EXPECT_EQ(m.imgDinglan.Top(), 0);
}

// At 1366 by 768 the width has room for the frame: 15360 + 2 * 120 = 15600, while the height stays
// 768 * 15 = 11520 with no border. At 1280 by 1024 the height is framed too: 300 + 11520 + 120 =
// 11940. At 1280 by 720 the table is still 15360 wide but only 10800 high, and the scale drops to
// 0.78125 on both axes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, StartupScreens,
    ::testing::Values(ScreenCase{1024, 768, 15360, 11520, 0, 0, 15360, 11520, 1.0f, false},
                      ScreenCase{1366, 768, 15600, 11520, 120, 0, 15360, 11520, 1.0f, true},
                      ScreenCase{800, 600, 12000, 9000, 0, 0, 12000, 9000, 0.78125f, false},
                      ScreenCase{1280, 1024, 15600, 11940, 120, 300, 15360, 11520, 1.0f, true},
                      ScreenCase{1280, 720, 15600, 10800, 120, 0, 15360, 10800, 0.78125f, true}));

TEST_F(Startup, FramePiecesAndChromeOnAWideScreen) {
  Screen(1366, 768);
  ASSERT_TRUE(Start(kDirectLine));
  MainForm& m = c.Main();
  // The frame is checked against pixels of the skin picture. The window is 15600 / 15 = 1040
  // pixels wide and 768 high, so the last column is 1039 and the last row 767.
  const Picture& skin = *m.Skin.Picture();
  const Picture* frame = m.Canvas();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->at(0, 0), skin.at(0, 0));
  EXPECT_EQ(frame->at(1039, 0), skin.at(45, 0));      // top-right corner
  // The top edge is stretched from the 8-pixel sample at 8..15 over pixels 8..1031.
  EXPECT_EQ(frame->at(500, 5), skin.at(8 + static_cast<int>((500 + 0.5 - 8) * 8 / 1024), 5));
  EXPECT_EQ(frame->at(1039, 767), skin.at(45, 219));  // bottom-right corner
  // The title bar is laid out from the right edge: close at 15600 - 240 - 70 = 15290, minimise at
  // 15290 - 240 - 30 = 15020. The drag label fills what is left from 290 on, 14730 units.
  EXPECT_EQ(m.ImgClose.At(0).Left(), 15600 - 240 - 70);
  EXPECT_EQ(m.ImgClose.At(0).Top(), 25);
  // Element 0 is the button on show and takes its picture from element 1.
  EXPECT_EQ(m.ImgClose.At(0).Picture(), m.ImgClose.At(1).Picture());
  EXPECT_EQ(m.ImgMin.At(0).Left(), 15600 - 240 - 70 - 240 - 30);
  EXPECT_EQ(m.ImgMin.At(0).Picture(), m.ImgMin.At(1).Picture());
  EXPECT_EQ(m.LbMove.Left(), 290);
  EXPECT_EQ(m.LbMove.Width(), m.ImgMin.At(0).Left() - 290);
  EXPECT_EQ(m.LbMove.Height(), 290);
  EXPECT_EQ(m.lcaption.ForeColor(), forms::kVbWhite);
  EXPECT_EQ(m.ImgIcon.Width(), 240);
}

TEST_F(Startup, SmallScreenPaintsTheSmallTable) {
  Screen(800, 600);
  ASSERT_TRUE(Start(kDirectLine));
  MainForm& m = c.Main();
  // At the small scale the table has no picture of its own; the 800 by 600 one from Pic2 is
  // painted on its canvas, and the three sampled points, two of them corners, must match pixel for
  // pixel.
  EXPECT_EQ(m.Pic1.Picture(), nullptr);
  const Picture* table = m.Pic1.Canvas();
  ASSERT_NE(table, nullptr);
  const Picture& small = *m.Pic2.Picture();
  ASSERT_EQ(small.width(), 800);
  for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}}) EXPECT_EQ(table->at(x, y), small.at(x, y));
  EXPECT_EQ(m.Sysmsg.At(0).Font().Size, 8);
  EXPECT_EQ(m.Sysmsg.At(1).Font().Size, 8);
  EXPECT_EQ(m.imgDilan.Width(), 800);
  // The bars inside the table are measured in pixels: 117 * 0.78125 is 91.40625, so the height
  // keeps its fraction.
  EXPECT_DOUBLE_EQ(m.imgDilan.Height(), 117 * 0.78125);
  EXPECT_EQ(m.imgDinglan.Width(), 800);
  EXPECT_DOUBLE_EQ(m.imgDinglan.Height(), 75);
  EXPECT_TRUE(m.imgDilan.Stretch());
}

struct FontCase {
  int w, h;
  std::string room;
  double size;
};

class StartupRoomFont : public Startup, public ::testing::WithParamInterface<FontCase> {};

TEST_P(StartupRoomFont, RoomNameFontByScaleAndLength) {
  Screen(GetParam().w, GetParam().h);
  ASSERT_TRUE(Start("acc$key$host$5000$" + GetParam().room + "$0$$0$$$0$$$0$0$"));
  EXPECT_EQ(c.Main().Location.Font().Size, GetParam().size);
  EXPECT_EQ(c.Main().Location.Caption(), GetParam().room);
}

// Eleven characters take size 10 at full scale and 8 at the small one, ten characters still get 10
// at the small scale, and a short name gets 12. The step down to 8 therefore lies between ten and
// eleven characters.
INSTANTIATE_TEST_SUITE_P(Rooms, StartupRoomFont,
                         ::testing::Values(FontCase{1024, 768, "一二三四五六七八九十一", 10},
                                           FontCase{800, 600, "一二三四五六七八九十一", 8},
                                           FontCase{800, 600, "一二三四五六七八九十", 10},
                                           FontCase{1024, 768, "Room", 12}));

TEST_F(Startup, AutomaticModeTakesTheCaptionAndKeepsTheLobbyTitle) {
  LobbyPeer lobby(f.bus, "LOBBY");
  // Field 11 is read as a number, so "1.0" turns the automatic mode on just as "1" does. The turn
  // time is then 0 instead of 10 seconds, and field 12's title is kept instead of the fixed one.
  ASSERT_TRUE(Start("acc$key$host$5000$Room$0$$0$$$1.0$LOBBY$Notes$0$0$"));
  MainForm& m = c.Main();
  EXPECT_EQ(m.Caption(), "Notes");
  EXPECT_EQ(c.session.g_nTurnSeconds, 0);
  EXPECT_TRUE(c.session.g_bAutoPlay);
  EXPECT_TRUE(c.session.g_bFastSilent);
  EXPECT_EQ(c.session.g_sLobbyTitle, "LOBBY");
  EXPECT_EQ(lobby.Received(), std::vector<PeerMessage>{kRestore});
  // The lobby finds the table window by its new caption only.
  EXPECT_TRUE(f.bus.FindWindow("Notes").has_value());
  EXPECT_FALSE(f.bus.FindWindow(kTableCaption).has_value());
}

TEST_F(Startup, WithoutAutomaticModeTheLobbyTitleBecomesFixed) {
  LobbyPeer lobby(f.bus, "LOBBY");
  // A word in field 11 is no error: "yes" just leaves the automatic mode off, and the caption in
  // field 13 is then ignored.
  ASSERT_TRUE(Start("acc$key$host$5000$Room$0$$0$$$yes$LOBBY$Notes$0$0$"));
  EXPECT_EQ(c.Main().Caption(), kTableCaption);
  EXPECT_FALSE(c.session.g_bAutoPlay);
  EXPECT_EQ(c.session.g_sLobbyTitle, kFixedLobby);
  EXPECT_EQ(lobby.Received(), std::vector<PeerMessage>{kRestore});  // still under field 12's title
}

TEST_F(Startup, LobbyMessagesAreAnsweredOnlyOnceTheWindowIsSubclassed) {
  EXPECT_FALSE(f.bus.FindWindow(kTableCaption).has_value());
  // The direct line has no title in field 12, so the lobby must be found under the fixed one.
  LobbyPeer lobby(f.bus, kFixedLobby);
  ASSERT_TRUE(Start(kDirectLine));
  ASSERT_TRUE(f.bus.FindWindow(kTableCaption).has_value());
  // The lobby asks whether a hand runs: not yet.
  ASSERT_TRUE(lobby.SendTo(kTableCaption, LobbyMsgInHand, 0, 0).has_value());
  // The answer is posted, so it reaches the peer only when the loop runs.
  f.loop.RunPending();
  EXPECT_EQ(lobby.Received(), (std::vector<PeerMessage>{{winmsg::Delivery::Post, LobbyMsgIdle, 0, 0}}));
  // What the new procedure does not handle goes on to the one it replaced: a restore command
  // restores the window, whose resize then minimises the lobby.
  lobby.ClearReceived();
  ASSERT_TRUE(lobby.SendTo(kTableCaption, winmsg::WM_SYSCOMMAND, winmsg::SC_RESTORE, 0).has_value());
  EXPECT_EQ(c.Main().WindowState(), forms::kWindowNormal);
  EXPECT_EQ(lobby.Received(), std::vector<PeerMessage>{kMinimise});
}

TEST_F(Startup, ShowingTheTableEndsTheAutomaticMode) {
  LobbyPeer lobby(f.bus, "LOBBY");
  ASSERT_TRUE(Start("acc$key$host$5000$Room$0$$0$$$1$LOBBY$Notes$0$0$"));
  c.game.g_bBossKeyOn = true;
  c.sched.g_nTimeoutCount = 2;
  // Drops the restore sent during the start-up, so that what arrives later belongs to the window
  // changes below.
  lobby.ClearReceived();
  c.Main().SetWindowState(forms::kWindowMinimized);  // already: nothing happens
  EXPECT_TRUE(c.session.g_bAutoPlay);
  EXPECT_TRUE(lobby.Received().empty());

  // Leaving the minimised state undoes what the automatic line set: the turn time goes from 0 back
  // to 10, and the timeout count and boss key state set above are cleared.
  c.Main().SetWindowState(forms::kWindowNormal);
  EXPECT_FALSE(c.session.g_bAutoPlay);
  EXPECT_FALSE(c.session.g_bFastSilent);
  EXPECT_EQ(c.session.g_nTurnSeconds, 10);
  EXPECT_EQ(c.sched.g_nTimeoutCount, 0);
  EXPECT_FALSE(c.game.g_bBossKeyOn);
  EXPECT_FALSE(c.Main().Topmost());  // brought forward, not kept on top
  EXPECT_EQ(lobby.Received(), std::vector<PeerMessage>{kMinimise});
}

// Records the order in which windows go.
struct UnloadOrder : forms::FormObserver {
  std::vector<std::string> names;
  void FormUnloaded(forms::Form& form) override { names.push_back(form.Name()); }
};

TEST_F(Startup, UnloadClosesThePluginStopsSoundAndUnloadsInOrder) {
  LobbyPeer lobby(f.bus, kFixedLobby);
  ASSERT_TRUE(Start(kDirectLine));
  // The windows are fetched in another order than the one expected below, so the check cannot pass
  // just by following the order of loading or its reverse.
  for (forms::Form* w : std::initializer_list<forms::Form*>{&c.forms.rule.Get(), &c.forms.Talk.Get(),
                                                            &c.forms.frmExit.Get(), &c.forms.Score.Get(),
                                                            &c.forms.Hero.Get()})
    ASSERT_TRUE(w->IsLoaded());
  // The test keeps its own share of the plug-in, so the recorded calls can still be read after the
  // client let go of it.
  auto plugin = std::make_shared<peers::Gadrel::InProcess>();
  c.props.g_PropPlugin = peers::Gadrel::Local(plugin);
  c.props.Prop_GameDllState = 1;
  c.props.g_bPropRunning = true;
  UnloadOrder order;
  // The observer lives on this test's stack while the desktop belongs to the fixture and outlives
  // it, so it is removed again after the unload.
  f.desktop.AddObserver(&order);
  // Unloading the main window ends the program, and here that is the expected exception.
  EXPECT_THROW(c.Main().Unload(), ProgramEnded);
  f.desktop.RemoveObserver(&order);
  // The plug-in is told it is the end, then let go.
  ASSERT_EQ(plugin->calls.size(), 1u);
  EXPECT_EQ(plugin->calls[0].method, "InitExit");
  EXPECT_EQ(plugin->calls[0].args, (std::vector<com::Variant>{com::Variant(std::int16_t{1})}));
  EXPECT_EQ(c.props.Prop_GameDllState, 0);
  EXPECT_FALSE(c.props.g_bPropRunning);
  EXPECT_FALSE(c.props.g_PropPlugin);
  // The background loop is stopped and rewound; the buffer stays until the process ends.
  const std::string loop = c.settings.g_sSoundFiles[1];
  // Only the last two entries are compared, as the log still begins with the five from the
  // start-up.
  EXPECT_EQ(std::vector<std::string>(f.sound.log.end() - 2, f.sound.log.end()),
            (std::vector<std::string>{"stop " + loop, "rewind " + loop}));
  EXPECT_FALSE(f.sound.playing);
  EXPECT_EQ(f.sound.buffers, 1);
  EXPECT_EQ(order.names, (std::vector<std::string>{"frmExit", "Hero", "Score", "Talk", "rule"}));
  // The lobby's messages no longer reach the client's own procedure.
  ASSERT_TRUE(lobby.SendTo(kTableCaption, LobbyMsgInHand, 0, 0).has_value());
  // An answer would be posted, so without running the loop the empty list would prove nothing.
  f.loop.RunPending();
  EXPECT_TRUE(lobby.Received().empty());
}

}  // namespace
}  // namespace kavo
