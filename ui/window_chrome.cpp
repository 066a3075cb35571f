#include "ui/window_chrome.h"

#include "core/client.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

constexpr int kNormal = 1, kHover = 2, kPressed = 3;
constexpr int kExitButton = 8;
// SC_MOVE with the low bits of a move begun on the caption.
constexpr std::uint64_t kScDragMove = 0xF012;

// The visible button takes the picture of one of its holders.
void Look(forms::ControlArray<forms::Image>& button, int holder) { button.At(0).SetPicture(button.At(holder).Picture()); }

void Light(Client& c, forms::ControlArray<forms::Image>& button) {
  MainForm& m = c.Main();
  if (!m.m_bChromeAtRest) return;
  Look(button, kHover);
  m.m_bChromeAtRest = false;
}

// The pointer left the buttons by the strip or the frame: both look normal again.
void RestoreChrome(Client& c) {
  MainForm& m = c.Main();
  if (m.m_bChromeAtRest) return;
  Look(m.ImgClose, kNormal);
  Look(m.ImgMin, kNormal);
  m.m_bChromeAtRest = true;
}

}  // namespace

void ImgClose_MouseMove(Client& c, int index, int, int, float, float) {
  if (index == 0) Light(c, c.Main().ImgClose);
}
void ImgClose_MouseDown(Client& c, int index, int, int, float, float) {
  if (index == 0) Look(c.Main().ImgClose, kPressed);
}
void ImgClose_MouseUp(Client& c, int index, int, int, float, float) {
  if (index == 0) Look(c.Main().ImgClose, kHover);
}
void ImgClose_Click(Client& c, int index) {
  if (index == 0) AnNiu_Click(c, kExitButton);
}

void ImgMin_MouseMove(Client& c, int index, int, int, float, float) {
  if (index == 0) Light(c, c.Main().ImgMin);
}
void ImgMin_MouseDown(Client& c, int index, int, int, float, float) {
  if (index == 0) Look(c.Main().ImgMin, kPressed);
}
void ImgMin_MouseUp(Client& c, int index, int, int, float, float) {
  if (index == 0) Look(c.Main().ImgMin, kHover);
}
void ImgMin_Click(Client& c, int index) {
  if (index == 0) c.Main().SetWindowState(forms::kWindowMinimized);
}

void LbMove_MouseDown(Client& c, int button, int, float, float) {
  if (button != forms::kLeftButton) return;
  MainForm& m = c.Main();
  // The chat windows stand by the table's old place; they do not follow it.
  c.forms.Talk->Hide();
  c.forms.huifu->Hide();
  m.LbMove.SetMousePointer(forms::kPointerSizeAll);
  c.desktop().ReleaseCapture();
  // Through the window procedure, which passes what it does not handle on to the system's.
  m.SendMessage(forms::kWmSysCommand, kScDragMove, 0);
}

void LbMove_MouseMove(Client& c, int, int, float, float) {
  c.Main().LbMove.SetMousePointer(forms::kPointerArrow);
  RestoreChrome(c);
}

void MainForm_MouseMove(Client& c, int, int, float, float) { RestoreChrome(c); }

}  // namespace kavo
