// The server's answers to the login and to a reconnection: an accepted login prepares the table,
// starts the keep-alive, greets the user and opens the advertisement banner; a refusal tells the
// lobby, hands the table back to it and ends the client.
#include <string>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "core/handlings.h"
#include "core/lobby_link.h"
#include "core/plugin_calls.h"
#include "platform/text/vb_strings.h"
#include "props/props_binding.h"

namespace kavo {
namespace {

constexpr std::size_t kTurnSeconds = 11;
constexpr std::size_t kAddressFirst = 16;
constexpr std::size_t kAddressLast = 115;
constexpr int kKeepAliveMs = 5000;

constexpr std::uint8_t kAccepted = 1;
constexpr std::uint8_t kGameFailed = 2;

// One character per byte, in the single-byte code page, up to the first zero byte; a field with no
// zero byte gives all of its 100 characters.
std::string AdAddress(const GameMessage& msg) {
  std::string address;
  for (std::size_t pos = kAddressFirst; pos <= kAddressLast && msg[pos] != 0; ++pos) address += vb::Chr(msg[pos]);
  return address;
}

void LoginAccepted(Client& c, const GameMessage& msg) {
  c.game.g_bLoggedIn = true;
  PostToLobby(c, LobbyMsgStatus);
  c.sched.g_nTimeoutLimit = 2;
  c.Main().Sysmsg.At(0).Clear();
  c.Main().Sysmsg.At(1).Clear();
  c.Main().Sysmsg.At(0).AddItem("连接服务器成功！");
  c.Main().Sysmsg.At(1).AddItem("欢迎进入云杉棋苑！");
  c.session.g_bSessionUp = true;
  c.session.g_nTurnSeconds = c.session.g_bAutoPlay ? 2 : msg[kTurnSeconds];
  const std::string address = AdAddress(msg);
  if (!address.empty()) {
    c.game.g_sWaitPageUrl = address + ".gamead";
    c.Main().WebBrowser1.Navigate(address);
    c.Main().WebBrowser1.SetVisible(true);
  }
}

// Both refusals end the client: the lobby hears that the seat did not connect, the table says why.
[[noreturn]] void LoginRefused(Client& c, const std::string& reason) {
  PostToLobby(c, LobbyMsgConnect);
  c.Main().Sysmsg.At(0).Clear();
  c.Main().Sysmsg.At(0).AddItem(reason);
  RestoreLobbyWindow(c);
  c.process().EndNow();
}

}  // namespace

void HandleLoginResult(Client& c, GameMessage& msg) {
  ResetTable(c);
  c.Main().TimerKeepAlive.SetEnabled(true);
  c.Main().TimerKeepAlive.SetInterval(kKeepAliveMs);
  // Records held back at the last settlement belong to the session that ended: the next deal must
  // not send them.
  c.sched.g_bPropHold129 = false;
  c.sched.g_bPropHold386 = false;
  c.sched.g_PropHoldMsg129.bytes().fill(0);
  c.sched.g_PropHoldMsg386.bytes().fill(0);
  c.game.g_bSettlementStarted = false;
  c.game.g_bHandDealt = 0;
  c.game.g_bTimeLimit = true;
  c.session.g_bLoginSent = false;

  switch (msg.SubCode()) {
    case kAccepted: LoginAccepted(c, msg); break;
    case kGameFailed: LoginRefused(c, "启动游戏失败，请重新在大厅就座后进入游戏！");
    default: LoginRefused(c, "验证错误，请重新在大厅就座后进入游戏！");
  }
}

void HandleReconnectResult(Client& c, GameMessage& msg) {
  if (msg.SubCode() == kAccepted) {
    c.game.g_bLoggedIn = true;
    c.session.g_bReconnected = true;
    c.Main().Sysmsg.At(0).Clear();
    c.Main().Sysmsg.At(1).Clear();
    c.Main().Sysmsg.At(0).AddItem("正在重连服务器，请等待...！");
    if (c.props.Prop_GameDllState > 0) PluginRecState(c, true);
    return;
  }
  if (c.props.Prop_GameDllState > 0) {
    int code = 0;
    CloseGameDll(c, code);
  }
  c.desktop().MsgBox("重连服务器失败，退出后请重新入座！", forms::kVbOkOnly, c.process().Name());
  RestoreLobbyWindow(c);
  c.process().EndNow();
}

}  // namespace kavo
