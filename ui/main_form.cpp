#include "ui/main_form.h"

#include "cardplay/table_design.h"
#include "core/client.h"
#include "core/startup.h"

namespace kavo {

using namespace forms;

MainForm::MainForm(Desktop& desktop, Client& client)
    : Form(desktop, "MainForm"),
      Pic1(*this, "Pic1"),
      Pic2(*this, "Pic2"),
      Skin(*this, "Skin"),
      pic3(*this, "pic3"),
      pic4(*this, "pic4"),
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
      imgword1(Pic1, "imgword1"),
      imgword2(Pic1, "imgword2"),
      imgLocation(Pic1, "imgLocation"),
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
      client_(&client) {
  SetUpDesign();
  WireEvents();
}

MainForm::~MainForm() = default;

void MainForm::SetSocket(std::unique_ptr<Socket> socket) {
  winsock_ = std::move(socket);
  WireEvents();
}

void MainForm::SetUpDesign() {
  // The window as designed: borderless, minimised until the table is complete, the table picture
  // in pixels. The remaining design values are set by the rooms that place the controls.
  SetBorderStyle(kBorderNone);
  SetWindowState(kWindowMinimized);
  Pic1.SetScaleMode(kScalePixels);
  Pic2.SetVisible(false);
  Skin.SetVisible(false);
  pic3.SetVisible(false);
  pic4.SetVisible(false);
  for (forms::Timer* t : {&TimerBong, &TimerKeepAlive, &TimerShuffle, &TimerMusic, &TimerProp, &Timerformer})
    t->SetEnabled(false);
  ApplyTableDesign(*this);
}

void MainForm::WireEvents() {}

void MainForm::Form_Load() { MainForm_Load(*client_); }
void MainForm::Form_Activate() { MainForm_Activate(*client_); }
void MainForm::Form_Resize() { MainForm_Resize(*client_); }
void MainForm::Form_Unload(int& cancel) { MainForm_Unload(*client_, cancel); }

}  // namespace kavo
