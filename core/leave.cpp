/*
 * Takes the client from a table back to its idle state, and reopens a lost connection without
 * giving up the hand. SendLeaveTable needs the open socket and the user's seat mask, both of which
 * ResetSession takes away, so it has to run first. ResetSession itself tells the server nothing.
 * LeaveTable is the narrower exit that keeps the user's own seat and shows the boards, while
 * ReconnectServer reuses the hand tag and check bytes kept from earlier records.
 */
#include "core/leave.h"

#include <filesystem>
#include <system_error>

#include "cardplay/hand_model.h"
#include "cardplay/hand_record.h"
#include "core/client.h"
#include "core/lobby_link.h"
#include "core/scheduler.h"
#include "core/socks5.h"
#include "core/transport.h"
#include "platform/process/vb_convert.h"
#include "props/props_binding.h"
#include "services/pictures.h"

namespace kavo {
namespace {

using namespace forms;

constexpr float kLeaveWaitSeconds = 0.4f;
constexpr float kLeaveWaitAfterReconnectSeconds = 0.8f;
constexpr float kLeaveTableBlockSeconds = 2.0f;
// Our socket leaves the connected state at once when closed; a socket that kept reporting it
// must not hold the reset for ever.
constexpr int kCloseWaitLimitMs = 1000;
// Two marks a seat: position p owns 2p and 2p + 1, so position 3 uses 6 and 7.
constexpr int kAceMarks = 8;
constexpr const char* kReconnecting = "正在重新连接服务器...";

// Every task of the scheduler and both of its timers stop.
void StopScheduler(Client& c) {
  SchedulerState& s = c.sched;
  s.g_vSendPending = false;
  s.g_vRecvPending = false;
  s.g_vLoginPending = false;
  s.g_vBlinkChat = false;
  s.g_vWatchLink = false;
  s.g_vTurnCountdown = false;
  s.g_vReadyCountdown = false;
  s.g_vWatchTick = 0;
  c.Main().TimerBong.SetEnabled(false);
  c.Main().TimerKeepAlive.SetEnabled(false);
}

// What the server told about a user; the account, the title and the voice stay.
void ForgetUser(UserRecord& u) {
  // Starting from a fresh record means a field added to UserRecord is forgotten here unless it is
  // copied back below. The seat value survives as well.
  UserRecord cleared;
  cleared.account = u.account;
  cleared.title = u.title;
  cleared.voicePart1 = u.voicePart1;
  cleared.voicePart2 = u.voicePart2;
  cleared.voiceDigit = u.voiceDigit;
  cleared.seatValue = u.seatValue;
  u = cleared;
}

template <typename T>
T* Member(const ControlArray<T>& array, int index) {
  // An index without a control gives null, so the helpers below skip gaps in a control array
  // instead of failing on them.
  return array.Exists(index) ? &array.At(index) : nullptr;
}

void ClearPicture(const ControlArray<Image>& array, int index) {
  if (Image* image = Member(array, index)) image->SetPicture(nullptr);
}

void ClearCaption(const ControlArray<Label>& array, int index) {
  if (Label* label = Member(array, index)) label->SetCaption("");
}

template <typename T>
void HideMember(const ControlArray<T>& array, int index) {
  if (T* member = Member(array, index)) member->SetVisible(false);
}

void ClearRingPositions(Client& c) { ResetNetBuffers(c); }

void EmptySeats(Client& c) {
  MainForm& m = c.Main();
  for (int p = 0; p < kSeatCount; ++p) {
    ClearPicture(m.Tou, p);
    ClearCaption(m.Nid, p);
    ClearCaption(m.Cash, p);
    ClearCaption(m.Level, p);
    At(c.table.custom, p).name.clear();
    // From here on the user's seat is unknown, so a leave record built later would carry mask 0.
    At(c.table.custom, p).seatMask = 0;
    ForgetUser(At(c.game.g_Users, p));
  }
}

void EmptyBoards(Client& c) {
  MainForm& m = c.Main();
  const std::string pastHands = HandRecordPath(c);
  for (int p = 0; p < kSeatCount; ++p) {
    Hero& hero = *c.forms.Hero;
    hero.Tou.At(p).SetPicture(nullptr);
    hero.ID.At(p).SetCaption("");
    hero.Num.Clear();
    hero.Grade.At(p).Clear();
    hero.Hide();
    Score& score = *c.forms.Score;
    score.Tou.At(p).SetPicture(nullptr);
    score.ID.At(p).SetCaption("");
    score.State.At(p).Clear();
    // State holds two lists per position, p and p + 4: position 1 clears 1 and 5.
    score.State.At(p + 4).Clear();
    score.Hide();
    At(c.game.g_dblSessionTotal, p) = 0;
    // Once a pass has removed the file, the later passes find nothing to do. The error code
    // overload keeps a failed removal from throwing and breaking off the reset.
    if (FileExists(pastHands, std::filesystem::path(pastHands).filename().string())) {
      std::error_code ec;
      std::filesystem::remove(pastHands, ec);
    }
    c.forms.Hero->sunScore.At(p).SetVisible(false);
    HideMember(m.Speak, p);
    HideMember(m.OK, p);
  }
}

// Whatever of a record the lost connection had brought is dropped, so the new connection's
// records start on a record boundary.
void DropUnfinishedRecord(NetState& n) {
  // Records lie back to back in the ring, so the remainder is the tail of an incomplete one: 600
  // waiting bytes are two whole records, which stay, and 56 bytes to drop.
  const std::int32_t partial = RingWaiting(n.g_lRecvRead, n.g_lRecvWrite) % static_cast<std::int32_t>(kRecordSize);
  // Adding the ring size before the modulo keeps the position from going negative when the tail
  // wraps: write position 10 less 56 becomes kRingSize - 46.
  n.g_lRecvWrite = (n.g_lRecvWrite - partial + kRingSize) % kRingSize;
}

}  // namespace

void HandTableBackToLobby(Client& c) {
  c.Main().SetWindowState(kWindowMinimized);
  RestoreLobbyWindow(c);
  c.game.g_bTablePrepared = false;
  ResetSession(c);
  ResetHands(c);
  ResetTable(c);
}

void ReturnToLobby(Client& c) {
  if (!c.bus().FindWindow(c.session.g_sLobbyTitle)) c.process().EndNow();
  c.Main().SetWindowState(kWindowMinimized);
  RestoreLobbyWindow(c);
}

void ResetAndReturnToLobby(Client& c) {
  c.game.g_bTablePrepared = false;
  ResetSession(c);
  ResetHands(c);
  ResetTable(c);
  // Comes last because it ends the client when the lobby is gone; by then the socket is closed and
  // the seats are cleared.
  ReturnToLobby(c);
}

void CentreOverTableWindow(Client& c, Form& w) {
  const MainForm& m = c.Main();
  // Half the difference in size is the margin: a table at top 100 and 600 high puts a window 200
  // high at 300. A window larger than the table sticks out equally on both sides.
  w.SetTop(m.Top() + (m.Height() - w.Height()) / 2);
  w.SetLeft(m.Left() + (m.Width() - w.Width()) / 2);
}

void ShowNoticeOverTable(Client& c, Form& notice) {
  MainForm& m = c.Main();
  // The two flags make the zero position and size ignored, so this call changes only the stacking
  // order.
  notice.SetWindowPos(kHwndTopmost, 0, 0, 0, 0, kSwpNoSize | kSwpNoMove);
  notice.SetLeft(m.Left() + (m.Width() - notice.Width()) / 2);
  notice.SetTop(m.Top() + (m.Height() - notice.Height()) / 2);
  notice.Show();
}

void SendLeaveTable(Client& c) {
  MainForm& m = c.Main();
  GameMessage leave(msg::kTableState);
  leave.SetSeatMask(At(c.table.custom, 0).seatMask);
  leave.SetSubCode(0);

  // Stopped before the send, so that no timer or pending login of the scheduler acts during the
  // wait below.
  StopScheduler(c);
  Socket& sock = m.Winsock1();
  if (sock.State() == kSocketConnected) sock.SendData(leave.bytes());

  // The lobby's requests that arrive meanwhile run after the leave: one of them would otherwise
  // send a second Leave, or connect again only to be closed by this leave's reset.
  const bool outer = !c.session.holdLobbyRequests;
  c.session.holdLobbyRequests = true;
  WaitSeconds(c, c.session.g_bReconnected ? kLeaveWaitAfterReconnectSeconds : kLeaveWaitSeconds);
  // Only the call that set the hold releases it. A nested call leaves both the flag and the list
  // to the outer one, whose wait is still running.
  if (outer) {
    c.session.holdLobbyRequests = false;
    // The flag is already down, so WndProc runs these requests instead of holding them again. Each
    // is captured by value because the list is cleared before the loop gets to them.
    for (const HeldWindowMessage& h : c.session.heldLobbyRequests)
      c.loop().Post([&c, h] { c.Main().SendMessage(h.msg, h.wParam, h.lParam); });
    c.session.heldLobbyRequests.clear();
  }

  c.session.g_bSessionUp = false;
  m.LblShuffle.SetVisible(false);
  m.ImgShuffle.SetVisible(false);
  m.WebBrowser2.SetVisible(false);
  m.TimerShuffle.SetEnabled(false);
  c.session.g_bEnteringGame = false;
  c.session.g_bWaitPageShown = false;
}

void ResetSession(Client& c) {
  MainForm& m = c.Main();
  GameState& g = c.game;
  // 1.-4.
  g.g_bInGame = false;
  At(g.g_bAnNiuState, 2) = true;
  StopScheduler(c);
  m.Sysmsg.At(0).Clear();
  m.Sysmsg.At(1).Clear();

  // 5.
  Socket& sock = m.Winsock1();
  sock.Close();
  c.session.g_bLoginSent = false;
  // Entered only when the socket still reports connected after Close. The wait ends at the state
  // change or after 1000 ms, and the reset goes on either way.
  if (sock.State() == kSocketConnected)
    c.loop().PumpUntil([&sock] { return sock.State() != kSocketConnected; }, c.loop().MonoMs() + kCloseWaitLimitMs);

  // 6.-9.
  EmptySeats(c);
  EmptyBoards(c);
  c.forms.Talk->Text1.Clear();
  ClearRingPositions(c);
  g.g_nSeatedUsers = 0;
  g.g_bInGame = false;

  // 10.-13.
  m.SetWindowState(kWindowMinimized);
  c.sched.g_nTimeoutCount = 0;
  g.g_bBossKeyOn = false;
  c.table.g_bWord1Hover = false;
  c.table.g_bWord2Hover = false;
  c.forms.frmOtherExit.Unload();
  c.forms.frmExit.Unload();
  g.g_nHandNo = 0;

  // 14.-17.
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sAnNiuPics, 4)), "GIF", m.AnNiu.At(2));
  for (int i = 0; i < kAceMarks; ++i) {
    // ResetTable is a separate call, so the shown aces are hidden here for callers that run
    // ResetSession alone.
    if (Image* mark = Member(m.ImagA, i)) {
      mark->SetVisible(false);
      mark->SetEnabled(false);
    }
  }
  c.session.g_bFirstStart = true;
  m.lbwealth.SetCaption("0");
  m.lbwealth.SetVisible(false);
  m.Imgwealth.SetVisible(false);
  g.g_SeatWealthMult.fill(0);

  // 18.-19.
  if (c.props.Prop_GameDllState > 0) {
    int code = 0;
    CloseGameDll(c, code);
  }
  m.Chat.SetText("");

  // No session may outlive the reset: a reconnection still running would seat the idle client
  // again, and an old board or clock would come back at the next table.
  c.session.g_bSessionUp = false;
  g.g_bLoggedIn = false;
  c.props.g_bEndPending = false;
  c.forms.frmReconnect.Unload();
}

void LeaveTable(Client& c) {
  MainForm& m = c.Main();
  c.sched.g_vReadyCountdown = false;
  c.sched.g_vWatchLink = false;
  c.sched.g_vWatchTick = 0;
  c.game.g_bInGame = false;
  c.game.g_bTablePrepared = false;
  // Starts at 1: the user's own portrait, name and record at position 0 stay.
  for (int p = 1; p < kSeatCount; ++p) {
    HideMember(m.OK, p);
    ClearPicture(m.Tou, p);
    m.Sysmsg.At(0).Clear();
    At(c.table.custom, p).name.clear();
    ForgetUser(At(c.game.g_Users, p));
  }
  m.Winsock1().Close();
  // A minimised table gets no boards, so they do not pop up over other windows.
  if (m.WindowState() != kWindowMinimized) {
    c.forms.Hero->Show();
    c.forms.Score->Show();
  }
  SleepSeconds(c, kLeaveTableBlockSeconds);
  c.game.g_nHandNo = 0;
  ClearRingPositions(c);
  c.game.g_nSeatedUsers = 0;
  ShowNoticeOverTable(c, *c.forms.frmOtherExit);
}

void ReconnectServer(Client& c, GameMessage& buf) {
  MainForm& m = c.Main();
  m.Sysmsg.At(0).Clear();
  m.Sysmsg.At(1).Clear();
  m.Sysmsg.At(0).AddItem(kReconnecting);

  // The caller's login record is changed in place. Only the code, the check bytes and the hand tag
  // are overwritten; every other login field goes out as stored, and a repeated attempt simply
  // overwrites the same three.
  buf.SetCode(msg::kReconnect);
  buf.SetCheckBytes(c.net.g_CheckBytes);
  // The cast keeps the bit pattern, so a tag held as -1 returns as four FF bytes, just as it was
  // received.
  buf.SetU32le(msg::kHandTag, static_cast<std::uint32_t>(c.game.g_lHandTag));

  c.net.g_bGameLink = true;
  Socket& sock = m.Winsock1();
  sock.Close();
  // Runs after Close and before the new connection, so the cut falls between the old bytes and the
  // new ones. Cutting later could remove bytes of the new stream.
  DropUnfinishedRecord(c.net);
  switch (c.session.g_nProxyType) {
    case 0:
      sock.Connect();
      // A direct connection arms the scheduler's login step from tick 0; the proxy branch switches
      // it off before its handshake.
      c.sched.g_vLoginPending = true;
      c.sched.g_vLoginTick = 0;
      break;
    case 5:
      c.sched.g_vLoginPending = false;
      ConnectToSock5Server(c, sock);
      break;
    default:
      break;  // no connection for any other proxy type
  }
}

bool FileExists(const std::string& path, const std::string& name) {
  std::error_code ec;
  // With the error code overload a missing or unreadable path gives false instead of an exception,
  // and so does a directory.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  return std::filesystem::path(path).filename().string() == name;
}

}  // namespace kavo
