#include "core/startup.h"

#include <iostream>
#include <string>

#include "cardplay/layout.h"
#include "core/client.h"
#include "core/command_line.h"
#include "core/lobby_link.h"
#include "core/login_record.h"
#include "core/socks5.h"
#include "core/transport.h"
#include "platform/resources/resources.h"
#include "props/props_binding.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using namespace forms;

// The table is 1024 x 768 pixels; the window's own size is in twips at the design's 15 to the pixel.
constexpr int kTablePxWide = 1024;
constexpr int kTablePxHigh = 768;
// A framed window: the table plus the painted frame (title 300, sides and bottom 120 twips).
constexpr double kFramedHeight = 11940;
constexpr double kFramedWidth = 15600;
constexpr double kFrameTitle = 300;
constexpr double kFrameSide = 120;
// The small table: 800 x 600 in place of 1024 x 768.
constexpr float kSmallScaleY = 600.0f / 768.0f;
constexpr float kSmallScaleX = 800.0f / 1024.0f;

constexpr const char* kConnecting = "正在连接服务器...";
constexpr const char* kFixedLobbyTitle = "云杉棋苑";

// Steps 4 and 5: each axis by itself. A screen no larger than the table on an axis gets the full
// screen there and no frame; a larger one gets the table's size with the painted frame around it.
void SizeWindow(Client& c) {
  MainForm& m = c.Main();
  const ScreenMetrics& screen = c.desktop().Screen();
  const long long heightPx = static_cast<long long>(screen.Height) / static_cast<long long>(kDesignTwipsPerPixel);
  const long long widthPx = static_cast<long long>(screen.Width) / static_cast<long long>(kDesignTwipsPerPixel);

  if (heightPx <= kTablePxHigh) {
    m.SetHeight(screen.Height);
    m.SetTop(0);
    m.Pic1.SetHeight(m.Height());
    m.Pic1.SetTop(0);
  } else {
    m.SetHeight(kFramedHeight);
    m.SetTop(0);
    PaintSkinFrame(c);
    m.Pic1.SetHeight(m.Height() - kFrameTitle - kFrameSide);
    m.Pic1.SetTop(kFrameTitle);
  }

  if (widthPx <= kTablePxWide) {
    m.SetWidth(screen.Width);
    m.SetLeft(0);
    m.Pic1.SetWidth(m.Width());
    m.Pic1.SetLeft(0);
  } else {
    m.SetWidth(kFramedWidth);
    m.SetLeft(0);
    PaintSkinFrame(c);
    m.Pic1.SetWidth(m.Width() - 2 * kFrameSide);
    m.Pic1.SetLeft(kFrameSide);
  }
}

// Steps 6 and 7: the scale, the small table and the two bars.
void ChooseScale(Client& c) {
  MainForm& m = c.Main();
  const ScreenMetrics& screen = c.desktop().Screen();
  Settings& s = c.settings;
  if (screen.Height / kDesignTwipsPerPixel >= kTablePxHigh && screen.Width / kDesignTwipsPerPixel >= kTablePxWide) {
    s.g_sngScaleY = 1.0f;
    s.g_sngScaleX = 1.0f;
  } else {
    s.g_sngScaleY = kSmallScaleY;
    s.g_sngScaleX = kSmallScaleX;
    m.Pic1.SetPicture(nullptr);
    // The 800 x 600 table at its own size in the top left of the table.
    if (const PicturePtr small = m.Pic2.Picture()) m.Pic1.PaintPicture(small, 0, 0);
    m.Pic1.ZOrder(1);
    m.Sysmsg.At(0).SetFontSize(8);
    m.Sysmsg.At(1).SetFontSize(8);
    m.imgDilan.SetStretch(true);
    m.imgDilan.SetWidth(800);
    m.imgDilan.SetHeight(117 * s.g_sngScaleY);
    m.imgDinglan.SetStretch(true);
    m.imgDinglan.SetWidth(800);
    m.imgDinglan.SetHeight(96 * s.g_sngScaleY);
  }
  m.imgDilan.SetTop(m.Pic1.Height() / kDesignTwipsPerPixel - m.imgDilan.Height());
  m.imgDilan.SetLeft(0);
  m.imgDinglan.Move(0, 0);
}

// Step 8.
void SetStartValues(Client& c) {
  SchedulerState& t = c.sched;
  c.session.g_bAdError = false;
  t.g_vSendPending = false;
  t.g_vRecvPending = false;
  t.g_vBlinkChat = false;
  t.g_vLoginPending = false;
  t.g_vWatchLink = false;
  t.g_vWatchTick = 0;
  t.g_vTurnCountdown = false;
  t.g_vReadyCountdown = false;
  c.session.g_bChatAllowed = true;
  c.game.g_bMyTurn = false;
  c.session.g_bLoginSent = false;
  c.game.g_bBossKeyOn = false;
  c.settings.g_bMusicOn = true;
  c.settings.g_bEffectsOn = true;
  c.settings.g_bVoiceOn = true;
  c.settings.g_bBlueTable = false;
  c.session.g_bFirstStart = true;
  c.Main().m_bPrefixBroken = false;
}

// Step 9: the background loop starts at once.
void StartSound(Client& c) {
  if (c.settings.g_bMusicOn) InitSoundFiles(c);
  if (c.settings.g_bVoiceOn) {
    InitSound(c);
    StopSound(c);
    PlaySound(c, At(c.settings.g_sSoundFiles, 1), true, 0);
    SetSoundVolume(c, 3000);
  }
}

// Step 12: the seat-shuffle wait at rest.
void ResetShuffleWait(Client& c) {
  MainForm& m = c.Main();
  GameState& g = c.game;
  c.session.g_bSessionUp = false;
  g.g_nShuffleTextIdx = 0;
  m.TimerShuffle.SetEnabled(false);
  m.LblShuffle.SetVisible(false);
  m.ImgShuffle.SetVisible(false);
  m.WebBrowser2.SetVisible(false);
  c.session.g_bEnteringGame = false;
  c.session.g_bWaitPageShown = false;
  g.g_sShuffleTexts = {"正在随机换座中..", "正在随机换座中...", "正在随机换座中....", "正在随机换座中....."};
  g.g_nHandNo = 0;
}

// Step 17: direct, through the proxy, or (any other type) not at all.
void StartConnection(Client& c) {
  Socket& sock = c.Main().Winsock1();
  switch (c.session.g_nProxyType) {
    case 0:
      ConnectDirect(c);
      break;
    case 5:
      c.sched.g_vLoginPending = false;
      ConnectToSock5Server(c, sock);
      break;
    default:
      break;
  }
}

void RunFormLoad(Client& c) {
  MainForm& m = c.Main();
  SessionState& s = c.session;

  // 1.
  ResetNetBuffers(c);

  // 2. The lobby title is still empty here, so the restore does nothing.
  if (c.process().PrevInstance()) {
    c.desktop().MsgBox("逐星牌已经运行！", kVbOkOnly, "警告");
    RestoreLobbyWindow(c);
    c.process().EndNow();
  }

  // 3.
  s.g_bAutoPlay = false;
  s.g_nTurnSeconds = 10;
  s.g_bFastSilent = false;
  c.game.g_bSettlementStarted = false;
  c.game.g_bSeatShuffle = false;
  m.WebBrowser1.SetVisible(false);
  m.WebBrowser2.SetVisible(false);
  m.m_bChromeAtRest = true;

  // 4.-7.
  SizeWindow(c);
  ChooseScale(c);

  // 8.-10.
  SetStartValues(c);
  StartSound(c);
  c.sched.g_lNoRecordTurns = 0;
  c.game.g_bTablePrepared = false;
  c.sched.g_nChatBlink = 0;
  c.game.g_nSeatedUsers = 0;
  c.game.g_bHandDealt = 0;

  // 11.
  BuildPictureIdTables(c);
  LayoutSeatControls(c);

  // 12.
  ResetShuffleWait(c);

  // 13.
  const CommandLine line = ParseCommandLine(c.process().Command());
  if (line.empty) {
    c.desktop().MsgBox("本游戏需从游戏大厅中启动！", kVbOkOnly, "警告");
    c.process().EndNow();
  }
  s.g_bSpectator = line.spectator;
  StoreCommandLine(c, line);

  // 14.-16.
  m.Sysmsg.At(0).Clear();
  m.Sysmsg.At(0).AddItem(kConnecting);
  m.TimerBong.SetEnabled(false);
  c.net.g_bGameLink = true;
  s.g_LoginPacket = BuildLoginPacket(s.g_sUserId, s.g_sUserKey);

  // 17.-20.
  StartConnection(c);
  RestoreLobbyWindow(c);
  m.Show();
  LayoutPlayArea(c);

  // 21. The lobby restore above still used the field-12 title.
  if (s.g_bCmdAutoMode) {
    m.SetCaption(s.g_sCmdCaption);
    s.g_nTurnSeconds = 0;
    s.g_bAutoPlay = true;
    s.g_bFastSilent = true;
  } else {
    s.g_sLobbyTitle = kFixedLobbyTitle;
  }

  // 22.
  At(c.table.custom, 0).seatMask = 0;
  s.g_bReconnected = false;

  // 23. From here on the lobby's window messages are answered.
  s.g_lOldWndProc = m.SetWindowProc([&c](std::int64_t hWnd, std::uint32_t msg, std::uint64_t wParam,
                                         std::uint64_t lParam) { return WndProc(c, hWnd, msg, wParam, lParam); });

  // Pictures decoded ahead for a window of another size than this screen's are not shown.
  ForgetEmbeddedAhead();
}

}  // namespace

void MainForm_Load(Client& c) {
  try {
    RunFormLoad(c);
  } catch (const RuntimeError&) {
    RestoreLobbyWindow(c);
    c.process().EndNow();
  }
}

void MainForm_Activate(Client& c) {
  ResumeNext([&c] { c.Main().Chat.SetFocus(); });
}

void MainForm_Resize(Client& c) {
  MainForm& m = c.Main();
  if (m.WindowState() == kWindowMinimized) return;
  m.SetWindowPos(kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
  m.SetWindowPos(kHwndNoTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
  MinimizeLobbyWindow(c);
  c.session.g_bAutoPlay = false;
  c.session.g_nTurnSeconds = 10;
  c.session.g_bFastSilent = false;
  if (c.props.Prop_GameDllState > 0) c.props.g_PropPlugin.Call("FixBuffPos");
  c.sched.g_nTimeoutCount = 0;
  c.game.g_bBossKeyOn = false;
}

void MainForm_Unload(Client& c, int& /*cancel*/) {
  MainForm& m = c.Main();
  if (c.props.Prop_GameDllState > 0) {
    int code = 1;
    CloseGameDll(c, code);
  }
  c.props.g_PropPlugin.Reset();
  m.SetWindowProc(c.session.g_lOldWndProc);
  if (c.settings.g_bMusicOn) StopMusic(c);
  if (c.settings.g_bVoiceOn) StopSound(c);

  // Windows of that caption were never made by this client; the sweep stays for any that are.
  std::vector<Form*> speakboxes;
  for (Form* f : c.desktop().Forms())
    if (f != &m && f->Caption() == "speakbox") speakboxes.push_back(f);
  for (Form* f : speakboxes) f->Unload();

  SecondaryForms& w = c.forms;
  w.frmExit.Unload();
  w.frmOtherExit.Unload();
  w.frmReconnect.Unload();
  w.Hero.Unload();
  w.huifu.Unload();
  w.Information.Unload();
  w.Score.Unload();
  w.Talk.Unload();
  w.VosSet.Unload();
  m.Unload();  // already unloading: nothing more happens
  w.rule.Unload();
  c.process().EndNow();
}

void EndOnRuntimeError(Client& c, const RuntimeError& error) {
  const std::string number = std::to_string(static_cast<int>(error.number()));
  std::cerr << "kavo: run-time error " << number << ": " << error.what() << std::endl;
  try {
    c.desktop().MsgBox("Run-time error '" + number + "':\n\n" + error.what(), forms::kVbOkOnly | forms::kVbCritical);
  } catch (const RuntimeError&) {
    // The box is a courtesy; the program ends either way.
  }
  c.process().EndNow(1);
}

}  // namespace kavo
