/*
 * Runs the two ways out of a table, each as a small borderless window built from design pictures.
 * In frmExit the buttons swap between a normal and a hover picture, with the Tag holding which one
 * is up, and confirming tells the plug-in and the server before the client is reset. In
 * frmOtherExit, OK resets the client's state and goes to the lobby, while Cancel keeps the table
 * and marks that the user must leave. Both windows reach shared state through the Client, and
 * their handlers unload them when done.
 */
#include "ui/leave_dialogs.h"

#include <memory>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "core/leave.h"
#include "core/lobby_link.h"
#include "core/scheduler.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "props/props_binding.h"
#include "services/pictures.h"

namespace kavo {
namespace {

using namespace forms;

// Opacity out of 255, so 200 is about 78 percent.
constexpr int kAlpha = 200;
constexpr float kPluginWaitSeconds = 0.25f;
constexpr VbColor kTextColour = VbRgb(255, 255, 192);
// Shown in place of the background while the wait page is up.
constexpr VbColor kPlainBackground = VbRgb(212, 208, 200);

// The form itself is sized in twips, hence the conversion, but its scale mode is pixels, so the
// controls placed on it afterwards are given in pixels.
void DesignWindow(Form& w, int widthPx, int heightPx, const char* picture) {
  w.SetBorderStyle(kBorderNone);
  w.SetShowInTaskbar(false);
  w.SetScaleMode(kScalePixels);
  w.Move(0, 0, widthPx * kDesignTwipsPerPixel, heightPx * kDesignTwipsPerPixel);
  SetDesignPictureOnDemand(w, picture);
}

void DesignImage(Image& image, const char* picture, double left, double top, double width, double height) {
  image.SetPicture(DesignPicture(picture));
  image.Move(left, top, width, height);
}

// Picture and Tag change together here: "0" means normal and "1" means hover. The pictures come in
// pairs, 0 and 1 for pbCloseMe, 2 and 3 for pbCancel, and the mouse handlers rely on the Tag to
// skip needless loads.
void ShowButtonPicture(Client& c, PictureBox& button, int picture, const char* tag) {
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sDlgButtonPics, picture)), "GIF", button);
  button.SetTag(tag);
}

void CloseRunningPlugin(Client& c) {
  // Does nothing unless a plug-in is running, so both buttons of the notice can call it
  // unconditionally.
  if (c.props.Prop_GameDllState > 0) {
    int code = 0;
    CloseGameDll(c, code);
  }
}

}  // namespace

// ---- frmExit -------------------------------------------------------------------------------

frmExit::frmExit(Desktop& desktop, Client& client) : ClientForm(desktop, client, "frmExit") {
  DesignWindow(*this, 320, 182, "frmExit.Picture");
  SetCaption("退出");
  DesignImage(Image_exit1, "frmExit.Image_exit1", 60, 30, 195, 36);
  DesignImage(Image_exit2, "frmExit.Image_exit2", 20, 30, 286, 44);
  Image_exit2.SetVisible(false);
  DesignImage(Image_exit3, "frmExit.Image_exit3", 20, 30, 281, 70);
  Image_exit3.SetVisible(false);
  DesignPictureButton(pbCloseMe, 52, 128);
  DesignPictureButton(pbCancel, 194, 128);
  pbCloseMe.OnMouseMove = [this](int, int, double, double) { pbCloseMe_MouseMove(); };
  pbCancel.OnMouseMove = [this](int, int, double, double) { pbCancel_MouseMove(); };
  pbCloseMe.OnClick = [this] { pbCloseMe_Click(); };
  pbCancel.OnClick = [this] { pbCancel_Click(); };
}

void frmExit::Form_Load() {
  Client& c = client();
  ShowButtonPicture(c, pbCloseMe, 0, "0");
  ShowButtonPicture(c, pbCancel, 2, "0");
  Image_exit2.SetVisible(c.game.g_bInGame && !c.session.g_bSpectator);
  if (c.session.g_bWaitPageShown) {
    // The design picture would cover the back colour, so it is dropped first.
    SetPicture(nullptr);
    SetBackColor(kPlainBackground);
  }
}

// The pointer is on the bare window here, so it has left both buttons; only a button still tagged
// "1" gets its normal picture again.
void frmExit::Form_MouseMove(int, int, double, double) {
  Client& c = client();
  if (pbCloseMe.Tag() == "1") ShowButtonPicture(c, pbCloseMe, 0, "0");
  if (pbCancel.Tag() == "1") ShowButtonPicture(c, pbCancel, 2, "0");
}

void frmExit::pbCloseMe_MouseMove() {
  // Mouse moves keep arriving while the pointer rests on the button; the Tag test loads the hover
  // picture on the first one only.
  if (pbCloseMe.Tag() == "0") ShowButtonPicture(client(), pbCloseMe, 1, "1");
}

void frmExit::pbCancel_MouseMove() {
  if (pbCancel.Tag() == "0") ShowButtonPicture(client(), pbCancel, 3, "1");
}

void frmExit::pbCancel_Click() { Unload(); }

void frmExit::pbCloseMe_Click() {
  Client& c = client();
  if (c.props.Prop_GameDllState > 0) {
    // The plug-in gets its call, and a quarter of a second after it, before the reset below
    // begins.
    c.props.g_PropPlugin.Call("UpdataMyProp", {com::Variant(false)});
    WaitSeconds(c, kPluginWaitSeconds);
  }
  c.game.g_bInGame = false;
  // Without a connection the leave message is skipped and the watch fields are left alone; the
  // return to the lobby below happens either way.
  if (c.Main().Winsock1().State() == kSocketConnected) {
    c.sched.g_vWatchLink = false;
    c.sched.g_vWatchTick = 0;
    SendLeaveTable(c);
  }
  ResetAndReturnToLobby(c);
  c.forms.frmExit.Unload();
}

// Sets both images on each call, so a window that is still loaded does not keep the choice of an
// earlier opening. A spectator gets the plain question even while a hand is running.
void ChooseExitMessage(Client& c, frmExit& w) {
  if (c.game.g_bInGame && !c.session.g_bSpectator) {
    w.Image_exit1.SetVisible(false);
    w.Image_exit3.SetVisible(false);
    w.Image_exit2.SetVisible(true);
  } else {
    w.Image_exit2.SetVisible(false);
    w.Image_exit1.SetVisible(true);
  }
}

// ---- frmOtherExit --------------------------------------------------------------------------

frmOtherExit::frmOtherExit(Desktop& desktop, Client& client) : ClientForm(desktop, client, "frmOtherExit") {
  DesignWindow(*this, 319, 180, "frmOtherExit.Picture");
  SetCaption("退出");
  Label1.SetBackStyle(kBackTransparent);
  Label1.SetWordWrap(true);
  Label1.SetFont(StdFont{.Name = "宋体", .Size = 14.25});
  Label1.SetForeColor(kTextColour);
  Label1.Move(32, 32, 257, 76);
  DesignImage(imgOK, "frmOtherExit.imgOK", 48, 112, 70, 29);
  DesignImage(imgCancel, "frmOtherExit.imgCancel", 168, 112, 70, 29);
  imgOK.SetMousePointer(kPointerHand);
  imgCancel.SetMousePointer(kPointerHand);
  imgOK.OnClick = [this] { imgOK_Click(); };
  imgCancel.OnClick = [this] { imgCancel_Click(); };
}

void frmOtherExit::Form_Load() {
  // Every system we run on has layered windows, so the notice is always translucent.
  SetLayeredWindowAttributes(0, kAlpha, kLwaAlpha);
  imgOK.Move(imgOK.Left(), imgOK.Top(), 70, 30);
  imgCancel.Move(imgCancel.Left(), imgCancel.Top(), 70, 30);
}

void frmOtherExit::imgOK_Click() {
  // Taken before the reset unloads the window: the later steps go through c and touch no member of
  // this form.
  Client& c = client();
  c.game.g_bTablePrepared = false;
  // The reset unloads this window too.
  ResetSession(c);
  ResetHands(c);
  ResetTable(c);
  // Closed before ReturnToLobby, so the plug-in does not stay open into the lobby.
  CloseRunningPlugin(c);
  c.forms.frmOtherExit.Unload();
  ReturnToLobby(c);
}

void frmOtherExit::imgCancel_Click() {
  Client& c = client();
  CloseRunningPlugin(c);
  // Nothing is reset here, so the table stays as it is; the flag records that the user still has
  // to leave.
  c.game.g_bMustLeave = true;
  c.forms.frmOtherExit.Unload();
}

}  // namespace kavo
