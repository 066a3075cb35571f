// Message 20: one user seated at the table. It tells the client its own seat (the first one after
// start-up), fills the user record of the described position and shows the user on the table and
// the boards, keeps the wealth badge, starts the props plug-in and registers the user with it, and
// counts the users: the fourth brings the table window up (only before the first hand of a login)
// and prepares the table.
#include "core/user_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "core/handlings.h"
#include "core/lobby_link.h"
#include "core/record_text.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "platform/text/vb_strings.h"
#include "props/props_binding.h"
#include "services/pictures.h"

namespace kavo {
namespace {

constexpr std::size_t kNickname = 16;
constexpr std::size_t kAvatarCode = 48;
constexpr std::size_t kSex = 64;
constexpr std::size_t kLocation = 72;
constexpr std::size_t kPoints = 80;
constexpr std::size_t kMemberLevel = 88;
constexpr std::size_t kCoins = 96;
constexpr std::size_t kLevelTitle = 112;
constexpr std::size_t kCounts = 152;
constexpr std::size_t kAccount = 168;
constexpr std::size_t kTitle = 184;
constexpr std::size_t kReady = 208;
constexpr std::size_t kVoicePart1 = 210;
constexpr std::size_t kVoicePart2 = 218;
constexpr std::size_t kDescribedSeat = 226;
constexpr std::size_t kWealth = 234;
constexpr std::size_t kNoProps = 255;

constexpr const char* kTableStarting = "游戏将在15秒内开始";

// A 32-bit number of the record; it must fit a signed Long.
std::int32_t Long(const GameMessage& msg, std::size_t offset) {
  if (msg[offset + 3] >= 0x80) ThrowRuntimeError(VbError::Overflow, "32-bit field at " + std::to_string(offset));
  return static_cast<std::int32_t>(msg.U32le(offset));
}

double Unsigned64(const GameMessage& msg, std::size_t offset) { return static_cast<double>(msg.U64le(offset)); }

int DecimalDigit(const std::string& ch) {
  if (ch.size() != 1 || ch[0] < '0' || ch[0] > '9')
    ThrowRuntimeError(VbError::TypeMismatch, "portrait code digit '" + ch + "'");
  return ch[0] - '0';
}

void ShowWealthBadge(Client& c) {
  MainForm& f = c.Main();
  const std::int32_t shown = MinPositiveOfFour(c);
  f.lbwealth.SetCaption(vb::CStr(shown));
  PlaceWealthLabel(c, shown);
  f.Imgwealth.SetVisible(true);
  f.lbwealth.SetVisible(true);
}

// Tells the plug-in who sits at position p; anything but a true answer closes it for the run.
void RegisterWithPlugin(Client& c, int p) {
  UserRecord& user = At(c.game.g_Users, p);
  SeatRecord& seat = At(c.table.custom, p);
  std::vector<com::Variant> args{
      com::Variant(user.nickname),
      com::Variant(seat.name),
      com::Variant(static_cast<std::int16_t>(seat.seatMask)),
      com::Variant(static_cast<std::int16_t>(p)),
      com::Variant(user.memberLevel != 0),
      com::Variant(static_cast<std::int16_t>(user.sex)),
      com::Variant(user.title),
      com::Variant(user.avatarCode),
  };
  const com::Variant answer = c.props.g_PropPlugin.Call("SetUserinfo", args);
  const bool kept = answer.Type() == com::VarType::Bool && answer.ToBool();
  if (!kept) {
    int code = 0;
    CloseGameDll(c, code);
    c.props.Prop_GameDllState = -1;
  }
  c.Main().Tou.At(p).SetVisible(true);
}

void LoadTablePicture(Client& c, const std::string& entry, forms::Image& target) {
  SetPictureFromRes(c, vb::CInt(entry), "GIF", target);
}

}  // namespace

void ParseUserInfo(UserRecord& user, const GameMessage& msg) {
  user.account = RecordGbkText(msg, kAccount, kAccount + 15);
  user.nickname = RecordGbkText(msg, kNickname, kNickname + 31);
  user.avatarCode = RecordGbkText(msg, kAvatarCode, kAvatarCode + 15);
  if (user.avatarCode.empty()) user.avatarCode = "m1";
  user.sex = msg[kSex];
  user.location = RecordPairText(msg, kLocation, kLocation + 7);
  user.points = Unsigned64(msg, kPoints);
  user.memberLevel = Unsigned64(msg, kMemberLevel);
  user.coins = Unsigned64(msg, kCoins);
  user.levelTitle = RecordPairText(msg, kLevelTitle, kLevelTitle + 15);
  user.loginCount = Long(msg, kCounts);
  user.disconnectCount = Long(msg, kCounts + 4);
  user.winCount = Long(msg, kCounts + 8);
  user.lossCount = Long(msg, kCounts + 12);
  user.title = RecordPairText(msg, kTitle, kTitle + 23);
  user.voicePart1 = RecordGbkText(msg, kVoicePart1, kVoicePart1 + 7);
  user.voicePart2 = RecordGbkText(msg, kVoicePart2, kVoicePart2 + 7);
}

void PlaceWealthLabel(Client& c, std::int32_t value) {
  MainForm& f = c.Main();
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;
  const bool wide = value > 99;
  f.lbwealth.SetFontSize(wide ? 13 : 14);
  if (sx >= 1) {
    f.lbwealth.SetLeft(wide ? 58 * sx : 62 * sx);
    f.lbwealth.SetTop(wide ? 504 * sy : f.Imgwealth.Top() + 4);
  } else {
    f.lbwealth.SetLeft(wide ? 72 * sx : 74 * sx);
    f.lbwealth.SetTop(wide ? 497 * sy : f.Imgwealth.Top() + 4);
  }
}

std::int32_t MinPositiveOfFour(const Client& c) {
  std::int32_t smallest = 0;
  for (std::int32_t m : c.game.g_SeatWealthMult)
    if (m > 0 && (smallest == 0 || m < smallest)) smallest = m;
  return smallest;
}

int PortraitNumber(const std::string& avatarCode) {
  const int length = vb::Len(avatarCode);
  int n = 0;
  if (length == 2) {
    n = DecimalDigit(vb::Mid(avatarCode, 2, 1)) - 1;
  } else if (length == 3) {
    n = DecimalDigit(vb::Mid(avatarCode, 2, 1)) * 10 + DecimalDigit(vb::Mid(avatarCode, 3, 1)) - 1;
  }
  // Other lengths name no number: the first portrait of the code's sex.
  if (n >= 10) n = 0;
  if (vb::Left(avatarCode, 1) == "w") n += 10;
  return n;
}

void HandleUserInfo(Client& c, GameMessage& msg) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  SessionState& s = c.session;

  // 1-2. A seated user ends the seat-shuffle display and the wait page.
  if (f.TimerShuffle.Enabled() || f.LblShuffle.Visible() || s.g_bEnteringGame) {
    f.TimerShuffle.SetEnabled(false);
    f.LblShuffle.SetVisible(false);
    f.ImgShuffle.SetVisible(false);
    f.WebBrowser2.SetVisible(false);
    s.g_bEnteringGame = false;
    s.g_bWaitPageShown = false;
  }
  f.WebBrowser2.SetVisible(false);
  g.g_bMustLeave = false;

  // 3-5. The first record after start-up or a reset tells the own seat; later ones never move it.
  const std::string account = RecordGbkText(msg, kAccount, kAccount + 15);
  SeatRecord& own = c.table.custom[0];
  if (own.seatMask == 0) own.seatMask = msg.SeatMask() & 0x0F;
  const int p = SeatPositionOf(c, msg[kDescribedSeat]);

  // 6. The user's own record: Start can be pressed again.
  if (p == 0) g.g_bAnNiuState[2] = false;

  // 7. The fourth user of the first table of a login brings the table window up.
  ++g.g_nSeatedUsers;
  if (g.g_nSeatedUsers == 4 && g.g_bHandDealt == 0) {
    f.SetWindowState(forms::kWindowNormal);
    MinimizeLobbyWindow(c);
    f.SetFocus();
  }

  // 8-9.
  SeatRecord& seat = At(c.table.custom, p);
  seat.name = account;
  if (p > 0 && c.props.Prop_GameDllState > 0) c.props.g_PropPlugin.Call("ClearUser", {com::Variant(std::int16_t(p))});

  // 10. The wealth badge shows the smallest multiplier of the seated users.
  g.isWealthMutiple = Long(msg, kWealth);
  if (g.isWealthMutiple != 0) {
    At(g.g_SeatWealthMult, p) = g.isWealthMutiple;
    ShowWealthBadge(c);
  } else {
    f.Imgwealth.SetVisible(false);
    f.lbwealth.SetVisible(false);
  }

  // 11-13.
  if (p != 0) seat.seatMask = msg[kDescribedSeat] & 0x0F;
  UserRecord& user = At(g.g_Users, p);
  ParseUserInfo(user, msg);
  const int coinClass = user.coins < 20000 ? 0 : user.coins < 60000 ? 1 : 2;

  // 14. The table or the command line may forbid props for the rest of the run.
  if (msg[kNoProps] == 0 && s.Prop_swicth == 1) {
    if (c.props.Prop_GameDllState == 0) InitGameDll(c);
  } else {
    c.props.Prop_GameDllState = -1;
  }

  // 15. A user with coins is registered with the plug-in object, whatever its state.
  if (c.props.g_PropPlugin && user.coins > 0) RegisterWithPlugin(c, p);

  // 16-17. The ready mark; after a hand, three ready users prepare the table for the next one.
  forms::Image& ready = f.OK.At(p);
  LoadTablePicture(c, At(c.pics.g_sReadyPics, coinClass), ready);
  if (msg[kReady] == 1) {
    ready.SetVisible(true);
    ready.ZOrder(0);
  }
  if (f.OK.At(1).Visible() && f.OK.At(2).Visible() && f.OK.At(3).Visible() && g.g_bHandDealt != 0) {
    LoadTablePicture(c, c.pics.g_sAnNiuPics[6], f.AnNiu.At(2));
    g.g_bAnNiuState[2] = true;
    ResetTable(c);
    ResetHands(c);
    g.g_bTablePrepared = true;
  }

  // 18-19. The board's tag is written before the portrait is looked up, so a code without a
  // portrait fails with the tag already set.
  const int n = PortraitNumber(user.avatarCode);
  const std::string number = vb::CStr(n);
  c.forms.Score->Tou.At(p).SetTag(number);
  const std::string& portrait = At(c.pics.g_sAvatarPics, n);
  LoadTablePicture(c, portrait, f.Tou.At(p));

  // 20. The seat's labels.
  f.Nid.At(p).SetCaption("[" + user.title + "] " + user.nickname);
  f.Cash.At(p).SetCaption(vb::CStr(user.coins) + "金币");
  f.Level.At(p).SetCaption(user.levelTitle);
  f.Nid.At(p).ZOrder(0);
  f.Cash.At(p).ZOrder(0);
  f.Level.At(p).ZOrder(0);

  // 21-22. The boards and the names they keep.
  c.forms.Score->ID.At(p).SetCaption(user.nickname);
  LoadTablePicture(c, portrait, c.forms.Score->Tou.At(p));
  c.forms.Hero->ID.At(p).SetCaption(user.nickname);
  LoadTablePicture(c, portrait, c.forms.Hero->Tou.At(p));
  SeatName& name = At(g.g_SeatNames, p);
  name.avatarNumber = number;
  name.nickname = user.nickname;

  // 23. Four users: the table is made ready for the coming hand.
  if (g.g_nSeatedUsers == 4 && !g.g_bTablePrepared) {
    ResetTable(c);
    ResetHands(c);
    g.g_bTablePrepared = true;
    f.Sysmsg.At(0).Clear();
    f.Sysmsg.At(0).AddItem(kTableStarting);
  }
}

}  // namespace kavo
