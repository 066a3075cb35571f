// The messages that change who sits at the table between hands: the seating report with the
// entering display and the wealth badge, the seats whose coins ran out (the own one leaves the
// table), the server's notice that sends the user away, a user who left and a user who is ready.
#include <optional>
#include <string>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "core/handlings.h"
#include "core/leave.h"
#include "core/record_text.h"
#include "core/scheduler.h"
#include "core/user_info.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "props/props_binding.h"
#include "services/pictures.h"

namespace kavo {
namespace {

constexpr std::size_t kShuffleRoom = 11;    // Seating: a seat-shuffle room; CoinsTooLow: seat bits
constexpr std::size_t kShowWaitPage = 13;
constexpr std::size_t kMultiplier = 16;
constexpr std::size_t kNoticeText = 16;
constexpr std::size_t kNoticeLastStart = 215;
constexpr std::size_t kNoticeLastByte = 216;
constexpr std::size_t kAntiCheat = 8;
constexpr std::size_t kShortCountdown = 11;
constexpr std::size_t kAccount = 16;
constexpr std::size_t kAccountLast = 31;

constexpr std::uint8_t kSeating = 0;
constexpr std::uint8_t kNothing = 1;
constexpr std::uint8_t kSeatingDone = 2;

constexpr const char* kSpectatorEnds = "有用户退出，旁观结束！";
constexpr const char* kChangeRoom = "您的金币不够，请更换房间或充值后继续游戏！";
constexpr const char* kTakeAllowance = "您的金币不够，请领取低保或充值后继续游戏！";

void HideShuffleDisplay(Client& c) {
  MainForm& f = c.Main();
  f.LblShuffle.SetVisible(false);
  f.ImgShuffle.SetVisible(false);
  f.WebBrowser2.SetVisible(false);
  c.session.g_bEnteringGame = false;
  c.session.g_bWaitPageShown = false;
}

void HideWealthBadge(MainForm& f) {
  f.Imgwealth.SetVisible(false);
  f.lbwealth.SetVisible(false);
}

void ClearUserAtPlugin(Client& c, int p) {
  if (c.props.Prop_GameDllState > 0) c.props.g_PropPlugin.Call("ClearUser", {com::Variant(static_cast<std::int16_t>(p))});
}

// What the server told about a user, from the nickname to the losses; the account, the title and
// the voice stay.
void ForgetUserDetails(UserRecord& u) {
  u.nickname.clear();
  u.avatarCode.clear();
  u.sex = 0;
  u.location.clear();
  u.points = 0;
  u.memberLevel = 0;
  u.coins = 0;
  u.levelTitle.clear();
  u.loginCount = 0;
  u.disconnectCount = 0;
  u.winCount = 0;
  u.lossCount = 0;
}

// The seat's portrait, name line, coins and level on the table.
void ClearSeatLabels(MainForm& f, int p) {
  f.OK.At(p).SetVisible(false);
  f.Tou.At(p).SetPicture(nullptr);
  f.Nid.At(p).SetCaption("");
  f.Cash.At(p).SetCaption("");
  f.Level.At(p).SetCaption("");
}

// The props plug-in goes with the table, unless a settlement still needs it and closes it itself.
void CloseOrDeferPlugin(Client& c) {
  if (c.props.g_nPropSettleState == 1) {
    c.props.g_bPropCloseDeferred = true;
  } else if (c.props.Prop_GameDllState > 0) {
    int code = 0;
    CloseGameDll(c, code);
  }
}

void CentreOverTable(Client& c, forms::Form& w) {
  MainForm& m = c.Main();
  w.SetLeft(m.Left() + (m.Width() - w.Width()) / 2);
  w.SetTop(m.Top() + (m.Height() - w.Height()) / 2);
}

void SpectatorEnds(Client& c) {
  c.desktop().MsgBox(kSpectatorEnds, forms::kVbOkOnly, c.process().Name());
  c.process().EndNow();
}

void PlaceEnteringDisplay(Client& c) {
  MainForm& f = c.Main();
  const double s = c.settings.g_sngScaleX;
  f.Time_Img.SetLeft(f.Imgwealth.Left() + f.Imgwealth.Width() - 50 * s);
  f.Time_Img.SetTop(f.Imgwealth.Top() - 120 * s);
  f.Number.SetLeft(f.Time_Img.Left() + 48 * s);
  f.Number.SetTop(f.Time_Img.Top() + 5 * s);
  f.ImgShuffle.SetLeft(f.Time_Img.Left() + f.Time_Img.Width() + 6 * s);
  f.ImgShuffle.SetTop(f.Number.Top() + 2 * s);
  f.LblShuffle.SetLeft(f.ImgShuffle.Left());
  f.LblShuffle.SetTop(f.ImgShuffle.Top() + 6 * s);
}

void Seating(Client& c, const GameMessage& msg) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  if (g.g_bTimeLimit) {
    g.g_bTimeLimit = false;
    if (!c.session.g_bSpectator) {
      if (msg[kShuffleRoom] == 1) g.g_bSeatShuffle = true;
      PlaceEnteringDisplay(c);
      c.session.g_bEnteringGame = true;
      f.WebBrowser2.SetLeft(f.ImgShuffle.Left());
      f.WebBrowser2.SetTop(f.ImgShuffle.Top() + f.ImgShuffle.Height());
      f.WebBrowser2.SetHeight(2 * f.ImgShuffle.Height());
      f.WebBrowser2.SetWidth(f.ImgShuffle.Width());
      if (msg[kShowWaitPage] == 1) {
        StartSeatShuffleWait(c);
        c.session.g_bEnteringGame = true;  // the ready step still has the shuffle wait to show
      }
    }
  }

  if (g.isWealthMutiple == 0) {
    HideWealthBadge(f);
    return;
  }
  if (msg[kMultiplier + 3] >= 0x80) ThrowRuntimeError(VbError::Overflow, "wealth multiplier");
  g.isWealthMutiple = static_cast<std::int32_t>(msg.U32le(kMultiplier));
  f.lbwealth.SetCaption(vb::CStr(g.isWealthMutiple));
  PlaceWealthLabel(c, g.isWealthMutiple);
  f.Imgwealth.SetVisible(g.isWealthMutiple != 0);
  f.lbwealth.SetVisible(g.isWealthMutiple != 0);
}

// The own seat's coins ran out: the other seats are emptied, the table left and the reason shown.
void LeaveForCoins(Client& c, const GameMessage& msg) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  Score& score = *c.forms.Score;
  CentreOverTable(c, score);
  score.Show();

  frmOtherExit& notice = *c.forms.frmOtherExit;
  const bool changeRoom = (msg[kShuffleRoom] & c.table.custom[0].seatMask) != 0;
  notice.Label1.SetCaption(changeRoom ? kChangeRoom : kTakeAllowance);
  if (f.WindowState() != forms::kWindowMinimized) {
    notice.SetWindowPos(forms::kHwndTopmost, 0, 0, 0, 0, forms::kSwpNoSize | forms::kSwpNoMove);
    CentreOverTable(c, notice);
    notice.Show();
    notice.ZOrder(0);
  }

  for (int i = 1; i < kSeatCount; ++i) {
    if (At(c.table.custom, i).name.empty()) continue;
    At(g.g_Users, i).voicePart2.clear();
    g.g_bTablePrepared = false;
    ClearSeatLabels(f, i);
    f.Sysmsg.At(0).Clear();
    At(c.table.custom, i).name.clear();
    ForgetUserDetails(At(g.g_Users, i));
    c.forms.Hero->Tou.At(i).SetPicture(nullptr);
    score.Tou.At(i).SetPicture(nullptr);
    c.forms.Hero->ID.At(i).SetCaption("");
    score.ID.At(i).SetCaption("");
    ClearUserAtPlugin(c, i);
  }

  if (f.TimerKeepAlive.Enabled()) f.TimerKeepAlive.SetEnabled(false);
  c.sched.g_vReadyCountdown = false;
  c.sched.g_vWatchLink = false;
  c.sched.g_vWatchTick = 0;
  g.g_bInGame = false;
  g.g_bTablePrepared = false;
  LeaveTable(c);
  SendLeaveTable(c);
  CloseOrDeferPlugin(c);
}

void CoinsTooLow(Client& c, const GameMessage& msg) {
  MainForm& f = c.Main();
  HideShuffleDisplay(c);
  for (std::uint8_t m = 1; m <= 8; m <<= 1) {
    if ((msg.SeatMask() & m) == 0) continue;
    const int p = SeatPositionOf(c, m);
    f.Sysmsg.At(0).Clear();
    f.Sysmsg.At(0).AddItem("玩家" + At(c.game.g_Users, p).nickname + "金币不够，退出游戏！");
    c.game.g_bTablePrepared = false;
    c.game.g_bInGame = false;
    if (p == 0) LeaveForCoins(c, msg);
  }
  if (c.session.g_bSpectator) SpectatorEnds(c);
}

// The leaver's account. The first character comes out of byte 16 (one less in an anti-cheat
// room); one of 0 or below names nobody. Bytes of 0x80 and above read as the user message reads
// accounts, so the same bytes name the same seat.
std::optional<std::string> LeaverAccount(const GameMessage& msg) {
  const int first = msg[kAntiCheat] == 1 ? msg[kAccount] - 1 : msg[kAccount];
  if (first <= 0) return std::nullopt;
  GameMessage corrected = msg;
  corrected[kAccount] = static_cast<std::uint8_t>(first);
  return RecordGbkText(corrected, kAccount, kAccountLast);
}

std::string DepartureTime(Client& c) {
  const int seconds = static_cast<int>(c.loop().TimerSeconds());
  return vb::CStr(seconds / 3600) + ":" + vb::CStr(seconds / 60 % 60) + ":" + vb::CStr(seconds % 60);
}

void ClearLeaverPosition(Client& c, int i) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  g.g_bTablePrepared = false;
  // A settlement empties the count while the leave waits for its board; the count never goes
  // below nobody, so the next four users still fill the table.
  if (g.g_nSeatedUsers > 0) --g.g_nSeatedUsers;
  ClearSeatLabels(f, i);
  f.Sysmsg.At(0).Clear();
  f.Sysmsg.At(0).AddItem(At(g.g_Users, i).nickname + "退出了游戏 " + DepartureTime(c));
  f.Sysmsg.At(1).Clear();
  At(c.table.custom, i).name.clear();
  ForgetUserDetails(At(g.g_Users, i));
  c.forms.Hero->Tou.At(i).SetPicture(nullptr);
  c.forms.Hero->ID.At(i).SetCaption("");
  ClearUserAtPlugin(c, i);
  if (g.isWealthMutiple != 0) {
    At(g.g_SeatWealthMult, i) = 0;
    f.lbwealth.SetCaption(vb::CStr(MinPositiveOfFour(c)));
    f.Imgwealth.SetVisible(true);
    f.lbwealth.SetVisible(true);
  } else {
    HideWealthBadge(f);
  }
}

// A hand that a leave interrupts is given up; the next one starts after the ready countdown.
void GiveUpHand(Client& c, const GameMessage& msg) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  g.g_bTimeLimit = false;
  g.g_bAnNiuState[2] = false;
  g.g_bInGame = false;
  g.g_bTablePrepared = false;
  if (c.session.g_bSpectator) return;
  c.sched.g_vReadyCountdown = true;
  c.sched.g_vReadyTick = 0;
  c.sched.g_nCountdown = c.session.g_bFastSilent ? 1 : msg[kShortCountdown] == 1 ? 10 : 15;
  f.Number.SetCaption(vb::CStr(c.sched.g_nCountdown));
  f.Number.SetForeColor(0);
  f.Number.SetVisible(true);
  f.Time_Img.SetVisible(true);
  f.Time_Img.ZOrder(0);
  f.Number.ZOrder(0);
}

}  // namespace

void HandleTableState(Client& c, GameMessage& msg) {
  switch (msg.SubCode()) {
    case kSeating: Seating(c, msg); break;
    case kNothing: break;
    case kSeatingDone: c.Main().WebBrowser2.SetVisible(false); break;
    default: CoinsTooLow(c, msg); break;
  }
}

void HandleLeaveNotice(Client& c, GameMessage& msg) {
  if (!c.session.g_bFastSilent) c.forms.Hero->Show();
  SleepSeconds(c, 2);
  const std::string text = RecordGbkText(msg, kNoticeText, kNoticeLastStart, kNoticeLastByte);
  CloseOrDeferPlugin(c);
  frmOtherExit& notice = *c.forms.frmOtherExit;
  notice.Label1.SetCaption(text);
  ShowNoticeOverTable(c, notice);
}

void HandleUserLeft(Client& c, GameMessage& msg) {
  HideShuffleDisplay(c);
  const std::optional<std::string> account = LeaverAccount(msg);
  if (account && !account->empty() && *account == c.table.custom[0].name) c.process().EndNow();
  if (account && !account->empty())
    for (int i = 1; i < kSeatCount; ++i)
      if (At(c.table.custom, i).name == *account) ClearLeaverPosition(c, i);
  if (c.game.g_bTimeLimit) GiveUpHand(c, msg);
  MainForm& f = c.Main();
  if (!f.TimerKeepAlive.Enabled()) f.TimerKeepAlive.SetEnabled(true);
  if (c.session.g_bSpectator) SpectatorEnds(c);
}

void HandleUserReady(Client& c, GameMessage& msg) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  const std::string account = RecordGbkText(msg, kAccount, kAccountLast);
  if (msg.SubCode() == 1) {
    for (int p = 0; p < kSeatCount; ++p) {
      if (f.Nid.At(p).Caption().empty() || At(c.table.custom, p).name != account) continue;
      f.OK.At(p).SetVisible(true);
      f.OK.At(p).ZOrder(0);
    }
  }
  if (f.OK.At(1).Visible() && f.OK.At(2).Visible() && f.OK.At(3).Visible() && g.g_bHandDealt == 0) {
    SetPictureFromRes(c, vb::CInt(c.pics.g_sAnNiuPics[6]), "GIF", f.AnNiu.At(2));
    g.g_bAnNiuState[2] = true;
    ResetTable(c);
    ResetHands(c);
    g.g_bTablePrepared = true;
  }
}

}  // namespace kavo
