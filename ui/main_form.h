// The table window: the client's start-up object and the owner of the socket control, the timers,
// the browser panes and every table control. Its controls are members named as the system names
// them; the design state (what the window looks like before any code runs) is set up in its
// constructor, and the handlers live with the rooms that own them (start-up in core/, layout in
// cardplay/, input in ui/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "anigif/ani_gif.h"
#include "platform/browser/web_browser.h"
#include "platform/forms/forms.h"
#include "platform/net/socket.h"

namespace kavo {

class Client;
class WindowLink;

class MainForm : public forms::Form {
 public:
  MainForm(forms::Desktop& desktop, Client& client);
  ~MainForm() override;
  // Starts decoding the pictures the window decodes as it is made, on threads, from the program's
  // start (before the application and the window are made): the making then finds them decoded.
  static void DecodePicturesAhead();

  Client& client() const { return *client_; }

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_Unload(int& cancel) override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_MouseMove(int button, int shift, double x, double y) override;

  // ---- Pictures and panes on the form ----
  // The animated-GIF player: its saved bag is empty and nothing loads it, so it shows nothing.
  // Made first, it lies behind the table and never takes the table's mouse.
  ucAniGIF bombPlayer;
  forms::PictureBox Pic1;  // the table; all table controls lie inside it, unit pixels
  forms::PictureBox Pic2;  // hidden: the 800 x 600 table
  forms::PictureBox Skin;  // hidden: the pieces of the skin frame
  forms::PictureBox pic3;  // hidden: the normal table
  forms::PictureBox pic4;  // hidden: the blue table

  // ---- The painted frame's parts (on the form, twips) ----
  forms::Image ImgIcon;
  forms::ControlArray<forms::Image> ImgClose;  // 0 the button; 1..3 hidden: normal, hover, pressed
  forms::ControlArray<forms::Image> ImgMin;    // the same for the minimise button
  forms::Label LbMove;                         // the drag strip of the title bar
  forms::Label lcaption;                       // the caption on the title strip

  // ---- Inside Pic1 ----
  forms::Image imgDilan;
  forms::Image imgDinglan;
  forms::ControlArray<forms::ListBox> Sysmsg;
  forms::Label Location;
  browser::WebBrowser WebBrowser1;  // the banner over Bird
  browser::WebBrowser WebBrowser2;  // the waiting page of the seat shuffle
  forms::Label LblShuffle;
  forms::Image ImgShuffle;

  forms::ControlArray<forms::Image> Tou;
  forms::ControlArray<forms::Label> Nid;
  forms::ControlArray<forms::Label> Cash;
  forms::ControlArray<forms::Label> Level;
  forms::ControlArray<forms::Image> OK;
  forms::ControlArray<forms::Image> AnNiu;
  forms::ControlArray<forms::Image> imgYqkuang;
  // Declared (so stacked) under the phrase buttons that sit on it.
  forms::Image imgLocation;
  forms::Image imgword1;
  forms::Image imgword2;
  forms::Image imgAllCards;
  forms::Image Bank;
  forms::ControlArray<forms::Image> cardImage0;
  forms::ControlArray<forms::Image> cardImage1;
  forms::ControlArray<forms::Image> cardImage2;
  forms::ControlArray<forms::Image> cardImage3;
  forms::ControlArray<forms::Image> shanImage;
  forms::ControlArray<forms::Image> Speak;
  forms::ControlArray<forms::Image> ImagA;
  forms::ControlArray<forms::Image> Operation;
  forms::ControlArray<forms::Image> jiaoPai;
  forms::Image Time_Img;
  forms::Label Number;
  forms::Label lblBeishu;
  forms::Image imgBeishu;
  forms::TextBox Chat;
  forms::Label Lbchat;
  forms::Image Bird;
  forms::ControlArray<forms::Label> lbfont;
  forms::Image Imgwealth;
  forms::Label lbwealth;
  forms::Label LbProp;
  forms::ControlArray<forms::Image> ImgProp;

  // ---- Timers ----
  forms::Timer TimerBong;
  forms::Timer TimerKeepAlive;
  forms::Timer TimerShuffle;
  forms::Timer TimerMusic;
  forms::Timer TimerProp;
  forms::Timer Timerformer;
  forms::Timer TimerChat;

  // ---- The socket control ----
  Socket& Winsock1() const { return *winsock_; }
  // Tests and the program hand in the socket implementation (TcpSocket or FakeSocket).
  void SetSocket(std::unique_ptr<Socket> socket);

  // ---- Members of the window ----
  // Both frame buttons show their normal pictures.
  bool m_bChromeAtRest = false;
  // The props warehouse button shows its hover picture.
  bool m_bBankHover = false;
  // The documents the panes show, held with their events (the context menu).
  browser::HeldDocument M_Dom_1;
  browser::HeldDocument M_Dom_2;
  // The chat box asked for its prefix to be removed at the next change.
  bool m_bPrefixBroken = false;
  // The box text just before a Backspace that reached into the prefix.
  std::string m_sChatBeforeBackspace;

  // How the lobby reaches this window: found by its caption, answered by its window procedure.
  WindowLink& Link() const { return *link_; }

 private:
  void SetUpDesign();
  // The pictures that belong to the window's design (tables, bars, skin, frame buttons).
  void LoadDesignPictures();
  void WireEvents();

  Client* client_;
  std::unique_ptr<Socket> winsock_;
  std::unique_ptr<WindowLink> link_;
};

}  // namespace kavo
