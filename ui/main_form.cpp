#include "ui/main_form.h"

#include "cardplay/table_design.h"
#include "core/client.h"
#include "core/scheduler.h"
#include "core/startup.h"
#include "core/transport.h"
#include "props/props_binding.h"
#include "ui/ad_panes.h"
#include "ui/chat_box.h"
#include "ui/hover.h"
#include "ui/information.h"
#include "ui/play_buttons.h"
#include "ui/table_handlers.h"
#include "ui/table_keys.h"
#include "ui/table_timers.h"
#include "ui/talk.h"
#include "ui/window_chrome.h"
#include "ui/window_link.h"

namespace kavo {

using namespace forms;

MainForm::MainForm(Desktop& desktop, Client& client)
    : Form(desktop, "MainForm"),
      bombPlayer(*this, "bombPlayer"),
      Pic1(*this, "Pic1"),
      Pic2(*this, "Pic2"),
      Skin(*this, "Skin"),
      pic3(*this, "pic3"),
      pic4(*this, "pic4"),
      ImgIcon(*this, "ImgIcon"),
      ImgClose(*this, "ImgClose", 4),
      ImgMin(*this, "ImgMin", 4),
      LbMove(*this, "LbMove"),
      lcaption(*this, "lcaption"),
      imgDilan(Pic1, "imgDilan"),
      imgDinglan(Pic1, "imgDinglan"),
      Sysmsg(Pic1, "Sysmsg", 2),
      Location(Pic1, "Location"),
      WebBrowser1(Pic1, "WebBrowser1"),
      WebBrowser2(Pic1, "WebBrowser2"),
      LblShuffle(Pic1, "LblShuffle"),
      ImgShuffle(Pic1, "ImgShuffle"),
      Tou(Pic1, "Tou"),
      Nid(Pic1, "Nid"),
      Cash(Pic1, "Cash"),
      Level(Pic1, "Level"),
      OK(Pic1, "OK"),
      AnNiu(Pic1, "AnNiu"),
      imgYqkuang(Pic1, "imgYqkuang"),
      imgLocation(Pic1, "imgLocation"),
      imgword1(Pic1, "imgword1"),
      imgword2(Pic1, "imgword2"),
      imgAllCards(Pic1, "imgAllCards"),
      Bank(Pic1, "Bank"),
      cardImage0(Pic1, "cardImage0"),
      cardImage1(Pic1, "cardImage1"),
      cardImage2(Pic1, "cardImage2"),
      cardImage3(Pic1, "cardImage3"),
      shanImage(Pic1, "shanImage", 3),
      Speak(Pic1, "Speak", 4),
      ImagA(Pic1, "ImagA"),
      Operation(Pic1, "Operation"),
      jiaoPai(Pic1, "jiaoPai"),
      Time_Img(Pic1, "Time_Img"),
      Number(Pic1, "Number"),
      lblBeishu(Pic1, "lblBeishu"),
      imgBeishu(Pic1, "imgBeishu"),
      Chat(Pic1, "Chat"),
      Lbchat(Pic1, "Lbchat"),
      Bird(Pic1, "Bird"),
      lbfont(Pic1, "lbfont", 3),
      Imgwealth(Pic1, "Imgwealth"),
      lbwealth(Pic1, "lbwealth"),
      LbProp(Pic1, "LbProp"),
      ImgProp(Pic1, "ImgProp"),
      TimerBong(*this, "TimerBong"),
      TimerKeepAlive(*this, "TimerKeepAlive"),
      TimerShuffle(*this, "TimerShuffle"),
      TimerMusic(*this, "TimerMusic"),
      TimerProp(*this, "TimerProp"),
      Timerformer(*this, "Timerformer"),
      TimerChat(*this, "TimerChat"),
      M_Dom_1([this] { return M_Dom_1_oncontextmenu(*client_); }),
      M_Dom_2([this] { return M_Dom_2_oncontextmenu(*client_); }),
      client_(&client) {
  SetUpDesign();
  WireEvents();
  link_ = std::make_unique<WindowLink>(client.bus(), *this);
}

MainForm::~MainForm() = default;

void MainForm::SetSocket(std::unique_ptr<Socket> socket) {
  winsock_ = std::move(socket);
  WireEvents();
}

void MainForm::SetUpDesign() {
  // The window as designed: borderless, minimised until the table is complete, the 1024 x 768
  // table filling it. The layout at start-up moves most controls; these are their places before.
  SetCaption("逐星牌");
  SetBorderStyle(kBorderNone);
  SetWindowState(kWindowMinimized);
  Move(0, 0, 15360, 11520);
  // The window sees every key before the chat box or the table surface does.
  SetKeyPreview(true);
  // The table measures in pixels before its pictures come, so the images sized by their pictures
  // (the two bars) are as large as those pictures in pixels.
  Pic1.SetScaleMode(kScalePixels);
  LoadDesignPictures();

  bombPlayer.Move(360, 6960, 855, 735);
  Pic1.SetBorderStyle(0);
  Pic1.Move(0, 0, 15360, 11520);
  for (PictureBox* p : {&Pic2, &Skin, &pic3, &pic4}) {
    p->SetVisible(false);
    p->SetBorderStyle(0);
    p->SetAutoSize(true);
  }

  // The frame's parts lie under the table until the frame is painted.
  ImgIcon.Move(0, 0, 375, 255);
  for (ControlArray<Image>* button : {&ImgClose, &ImgMin}) {
    Image& visible = button->At(0);
    visible.Move(0, 0, 240, 240);
    visible.SetMousePointer(kPointerCustom);
    visible.SetMouseIcon(MouseIcon());
    for (int i = 1; i <= 3; ++i) button->At(i).SetVisible(false);
  }
  ImgClose.At(0).SetToolTipText("关闭");
  ImgMin.At(0).SetToolTipText("最小化");
  LbMove.SetBackStyle(kBackTransparent);
  LbMove.Move(0, 0, 3135, 345);
  lcaption.SetBackStyle(kBackTransparent);
  lcaption.SetAutoSize(true);
  lcaption.SetFont(StdFont{.Name = "宋体", .Size = 10.5, .Bold = true});
  lcaption.SetForeColor(kVbRed);
  lcaption.SetCaption("逐星牌");
  lcaption.Move(300, 25);

  // Inside the table, in pixels.
  imgDinglan.Move(0, 0);
  imgDilan.Move(0, 768 - imgDilan.Height());
  for (int i = 0; i < 2; ++i) Sysmsg.At(i).Move(312, 696 + 13 * i, 281, 13);
  Location.SetBackStyle(kBackTransparent);
  Location.SetAutoSize(true);
  Location.SetFontSize(12);
  Location.SetForeColor(kVbWhite);
  Location.Move(760, 668);
  WebBrowser1.Move(472, 536, 81, 41);
  WebBrowser2.Move(488, 600, 73, 41);
  WebBrowser1.SetVisible(false);
  WebBrowser2.SetVisible(false);
  ImgShuffle.Move(422, 366);
  ImgShuffle.SetVisible(false);
  LblShuffle.SetBackStyle(kBackTransparent);
  LblShuffle.SetForeColor(kVbWhite);
  LblShuffle.Move(452, 376, 150, 16);
  LblShuffle.SetVisible(false);
  // The props plug-in's chests and notice: the chests take the size the plug-in gives them.
  ImgProp.At(0).SetStretch(true);
  ImgProp.At(0).SetVisible(false);
  ImgProp.At(0).SetMousePointer(kPointerHand);
  LbProp.SetBackStyle(kBackTransparent);
  LbProp.SetVisible(false);

  TimerBong.SetInterval(50);
  TimerKeepAlive.SetInterval(5000);
  TimerMusic.SetInterval(500);
  TimerProp.SetInterval(50);
  Timerformer.SetInterval(3000);
  TimerChat.SetInterval(800);
  for (forms::Timer* t : {&TimerBong, &TimerKeepAlive, &TimerMusic, &TimerProp, &Timerformer, &TimerChat})
    t->SetEnabled(false);
  // On, but with no interval it never ticks; the seat-shuffle wait gives it its 300 ms.
  TimerShuffle.SetInterval(0);
  TimerShuffle.SetEnabled(true);
  ApplyTableDesign(*this);
}

void MainForm::WireEvents() {
  // A seat's portrait and labels open its player card; the table's surfaces hide it.
  Tou.OnMouseMove = [this](int i, int b, int s, double x, double y) { Tou_MouseMove(*client_, i, b, s, x, y); };
  for (ControlArray<Label>* labels : {&Nid, &Level, &Cash})
    labels->OnMouseMove = [this](int i, int b, int s, double x, double y) { Tou_MouseMove(*client_, i, b, s, x, y); };
  Pic1.OnMouseMove = [this](int b, int s, double x, double y) { Pic1_MouseMove(*client_, b, s, x, y); };
  imgDilan.OnMouseMove = [this](int b, int s, double x, double y) { imgDilan_MouseMove(*client_, b, s, x, y); };
  imgDinglan.OnMouseMove = [this](int b, int s, double x, double y) { imgDinglan_MouseMove(*client_, b, s, x, y); };
  // The picture buttons light up under the pointer; the surfaces above put them back.
  AnNiu.OnMouseMove = [this](int i, int b, int s, double x, double y) { AnNiu_MouseMove(*client_, i, b, s, x, y); };
  Operation.OnMouseMove = [this](int i, int b, int s, double x, double y) { Operation_MouseMove(*client_, i, b, s, x, y); };
  jiaoPai.OnMouseMove = [this](int i, int b, int s, double x, double y) { jiaoPai_MouseMove(*client_, i, b, s, x, y); };
  Bank.OnMouseMove = [this](int b, int s, double x, double y) { Bank_MouseMove(*client_, b, s, x, y); };
  imgword1.OnMouseMove = [this](int b, int s, double x, double y) { imgword1_MouseMove(*client_, b, s, x, y); };
  imgword2.OnMouseMove = [this](int b, int s, double x, double y) { imgword2_MouseMove(*client_, b, s, x, y); };
  imgLocation.OnMouseMove = [this](int b, int s, double x, double y) { imgLocation_MouseMove(*client_, b, s, x, y); };
  Imgwealth.OnMouseMove = [this](int b, int s, double x, double y) { Imgwealth_MouseMove(*client_, b, s, x, y); };
  lbwealth.OnMouseMove = [this](int b, int s, double x, double y) { lbwealth_MouseMove(*client_, b, s, x, y); };
  // The frame's own buttons and drag strip.
  ImgClose.OnMouseMove = [this](int i, int b, int s, double x, double y) { ImgClose_MouseMove(*client_, i, b, s, x, y); };
  ImgClose.OnMouseDown = [this](int i, int b, int s, double x, double y) { ImgClose_MouseDown(*client_, i, b, s, x, y); };
  ImgClose.OnMouseUp = [this](int i, int b, int s, double x, double y) { ImgClose_MouseUp(*client_, i, b, s, x, y); };
  ImgClose.OnClick = [this](int i) { ImgClose_Click(*client_, i); };
  ImgMin.OnMouseMove = [this](int i, int b, int s, double x, double y) { ImgMin_MouseMove(*client_, i, b, s, x, y); };
  ImgMin.OnMouseDown = [this](int i, int b, int s, double x, double y) { ImgMin_MouseDown(*client_, i, b, s, x, y); };
  ImgMin.OnMouseUp = [this](int i, int b, int s, double x, double y) { ImgMin_MouseUp(*client_, i, b, s, x, y); };
  ImgMin.OnClick = [this](int i) { ImgMin_Click(*client_, i); };
  LbMove.OnMouseDown = [this](int b, int s, double x, double y) { LbMove_MouseDown(*client_, b, s, x, y); };
  LbMove.OnMouseMove = [this](int b, int s, double x, double y) { LbMove_MouseMove(*client_, b, s, x, y); };
  // The seat-shuffle caption and the delayed sound of a special play.
  TimerShuffle.OnTimer = [this] { TimerShuffle_Timer(*client_); };
  TimerMusic.OnTimer = [this] { TimerMusic_Timer(*client_); };
  // The hand's cards are picked and played with the mouse, on the cards or on the bare table.
  cardImage0.OnMouseDown = [this](int i, int b, int s, double x, double y) { cardImage0_MouseDown(*client_, i, b, s, x, y); };
  Pic1.OnMouseDown = [this](int b, int s, double x, double y) { Pic1_MouseDown(*client_, b, s, x, y); };
  TimerBong.OnTimer = [this] { TimerBong_Timer(*client_); };
  TimerKeepAlive.OnTimer = [this] { TimerKeepAlive_Timer(*client_); };
  // The chat box, the portraits that make its line a private remark, and the chat windows' toggles.
  Chat.OnKeyPress = [this](int& keyAscii) { Chat_KeyPress(*client_, keyAscii); };
  Chat.OnChange = [this] { Chat_Change(*client_); };
  Chat.OnGotFocus = [this] { Chat_GotFocus(*client_); };
  Chat.OnLostFocus = [this] { Chat_LostFocus(*client_); };
  Tou.OnClick = [this](int i) { Tou_Click(*client_, i); };
  Lbchat.OnClick = [this] { Lbchat_Click(*client_); };
  imgword1.OnClick = [this] { imgword1_Click(*client_); };
  imgword2.OnClick = [this] { imgword2_Click(*client_); };
  TimerChat.OnTimer = [this] { TimerChat_Timer(*client_); };
  Chat.OnKeyDown = [this](int& keyCode, int shift) { Chat_KeyDown(*client_, keyCode, shift); };
  Pic1.OnKeyDown = [this](int& keyCode, int shift) { Pic1_KeyDown(*client_, keyCode, shift); };
  // The toolbar.
  AnNiu.OnClick = [this](int i) { AnNiu_Click(*client_, i); };
  // The turn's and the hand's buttons, the call buttons, and the end of the previous-trick view.
  Operation.OnClick = [this](int i) { Operation_Click(*client_, i); };
  jiaoPai.OnClick = [this](int i) { jiaoPai_Click(*client_, i); };
  Timerformer.OnTimer = [this] { Timerformer_Timer(*client_); };
  // The panes' downloads and their pages' context menus.
  WebBrowser1.OnDownloadComplete = [this] { WebBrowser1_DownloadComplete(*client_); };
  WebBrowser2.OnDownloadComplete = [this] { WebBrowser2_DownloadComplete(*client_); };
  WebBrowser1.OnNavigateError = [this](const std::string&, int) { WebBrowser1_NavigateError(*client_); };
  WebBrowser2.OnNavigateError = [this](const std::string&, int) { WebBrowser2_NavigateError(*client_); };
  WebBrowser1.OnDocumentComplete = [this](const std::string&) { WebBrowser1_DocumentComplete(*client_); };
  WebBrowser1.SetEngine(client_->browserEngine());
  WebBrowser2.SetEngine(client_->browserEngine());
  // The props plug-in's bank button, its chests and the timer of its notices and count-up.
  Bank.OnClick = [this] { Bank_Click(*client_); };
  ImgProp.OnClick = [this](int i) { ImgProp_Click(*client_, i); };
  TimerProp.OnTimer = [this] { TimerProp_Timer(*client_); };
  if (winsock_) {
    winsock_->OnDataArrival = [this](long bytesTotal) { Winsock1_DataArrival(*client_, bytesTotal); };
    winsock_->OnClose = [this] { Winsock1_Close(*client_); };
  }
}

void MainForm::Form_Load() { MainForm_Load(*client_); }
void MainForm::Form_Activate() { MainForm_Activate(*client_); }
void MainForm::Form_Resize() { MainForm_Resize(*client_); }
void MainForm::Form_Unload(int& cancel) { MainForm_Unload(*client_, cancel); }
void MainForm::Form_KeyDown(int& keyCode, int shift) { kavo::Form_KeyDown(*client_, keyCode, shift); }
void MainForm::Form_MouseMove(int button, int shift, double x, double y) {
  MainForm_MouseMove(*client_, button, shift, static_cast<float>(x), static_cast<float>(y));
}

}  // namespace kavo
