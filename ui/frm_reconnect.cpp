#include "ui/frm_reconnect.h"

#include <memory>
#include <string>

#include "core/client.h"
#include "core/leave.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "props/props_binding.h"
#include "services/pictures.h"

namespace kavo {
namespace {

using namespace forms;

constexpr int kWidthPx = 278;
constexpr int kHeightPx = 200;
constexpr int kAlpha = 200;
constexpr int kAttemptMs = 3000;
constexpr int kMaxTries = 20;  // the attempts end once more than this many were made
constexpr VbColor kTextColour = VbRgb(255, 255, 192);
constexpr const char* kSecondsSuffix = " 秒后自动重连";
constexpr const char* kNetworkGone = "网络已断开,请退出大厅重新登陆游戏";

void DesignLabel(Label& label, double left, double top, double width, double height, double points) {
  label.SetBackStyle(kBackTransparent);
  label.SetAlignment(kAlignCenter);
  label.SetFont(StdFont{.Name = "宋体", .Size = points, .Bold = true});
  label.SetForeColor(kTextColour);
  label.Move(left, top, width, height);
}

}  // namespace

frmReconnect::frmReconnect(Desktop& desktop, Client& client) : ClientForm(desktop, client, "frmReconnect") {
  SetBorderStyle(kBorderNone);
  SetShowInTaskbar(false);
  SetScaleMode(kScalePixels);
  Move(0, 0, kWidthPx * kDesignTwipsPerPixel, kHeightPx * kDesignTwipsPerPixel);
  SetDesignPictureOnDemand(*this, "frmReconnect.Picture");

  TimerReconnect.SetInterval(1);
  TimerReconnect.SetEnabled(false);
  TimerCount.SetInterval(kAttemptMs);
  TimerCount.SetEnabled(false);
  DesignLabel(lbReconnect, 12, 40, 265, 22, 14.25);
  lbReconnect.SetCaption("发现网络断开，需要重连吗？");
  DesignLabel(lbTime, 8, 88, 257, 22, 12);
  lbTime.SetCaption(std::string("10") + kSecondsSuffix);
  DesignPictureButton(pbReconnect, 40, 136);
  DesignPictureButton(pbCancel, 168, 136);

  TimerReconnect.OnTimer = [this] { TimerReconnect_Timer(); };
  TimerCount.OnTimer = [this] { TimerCount_Timer(); };
  pbReconnect.OnClick = [this] { pbReconnect_Click(); };
  pbCancel.OnClick = [this] { pbCancel_Click(); };
}

void frmReconnect::Form_Load() {
  Client& c = client();
  // Every system we run on has layered windows, so the window is always translucent.
  SetLayeredWindowAttributes(0, kAlpha, kLwaAlpha);
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sDlgButtonPics, 0)), "GIF", pbReconnect);
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sDlgButtonPics, 2)), "GIF", pbCancel);
  c.sched.g_nReconnectTries = 0;
  c.sched.g_nReconnectSecs = 0;
  lbTime.SetCaption(std::string("0") + kSecondsSuffix);
  TimerReconnect.SetEnabled(true);
  TimerCount.SetEnabled(false);
}

void frmReconnect::StartAttempts() {
  Client& c = client();
  TimerReconnect.SetEnabled(false);
  c.sched.g_nReconnectSecs = 0;
  lbTime.SetCaption(vb::CStr(c.sched.g_nReconnectSecs) + kSecondsSuffix);
  TimerCount.SetEnabled(true);
  Hide();
}

void frmReconnect::TimerReconnect_Timer() {
  Client& c = client();
  --c.sched.g_nReconnectSecs;
  lbTime.SetCaption(vb::CStr(c.sched.g_nReconnectSecs) + kSecondsSuffix);
  if (c.sched.g_nReconnectSecs < 1) StartAttempts();
}

void frmReconnect::TimerCount_Timer() {
  Client& c = client();
  // Through a proxy the socket stands as soon as the proxy answers; the link is back only once the
  // handshake has handed the connection to the game.
  if (c.Main().Winsock1().State() == kSocketConnected && c.net.g_bGameLink) {
    TimerCount.SetEnabled(false);
    Unload();
    return;
  }
  if (c.sched.g_nReconnectTries > kMaxTries) {
    GiveUp();
    return;
  }
  ++c.sched.g_nReconnectTries;
  // A proxy attempt waits for its connection here, and the next tick may start another meanwhile;
  // after it returns, this window may already be gone, so nothing of it is touched any more.
  ReconnectServer(c, c.session.g_LoginPacket);
}

void frmReconnect::GiveUp() {
  Client& c = client();
  if (c.props.Prop_GameDllState > 0) {
    int code = 0;
    CloseGameDll(c, code);
  }
  // The reset unloads this window, so the next loss of the link loads it afresh.
  HandTableBackToLobby(c);
  TimerCount.SetEnabled(false);
  c.forms.frmOtherExit->Label1.SetCaption(kNetworkGone);
  ShowNoticeOverTable(c, *c.forms.frmOtherExit);
}

void frmReconnect::pbReconnect_Click() { StartAttempts(); }

void frmReconnect::pbCancel_Click() {
  Client& c = client();
  if (c.Main().Winsock1().State() != kSocketConnected) HandTableBackToLobby(c);
  Unload();
}

}  // namespace kavo
