/*
 * Builds a borderless window from a Design and supplies helpers that set up name labels and lists
 * on it. Two images in the same place make one close button: index 1 is the resting look and index
 * 0 the look under the pointer. The mouse-move handlers of the image and the form swap them. A
 * click on the button hides the form without unloading it, and a press on the bare form starts a
 * window drag.
 */
#include "ui/board_form.h"

#include <memory>

#include "core/client.h"
#include "ui/design_picture.h"

namespace kavo {

using namespace forms;

BoardForm::BoardForm(Desktop& desktop, Client& client, const Design& design)
    : ClientForm(desktop, client, design.name), Image1(*this, "Image1", 2) {
  const std::string name = design.name;
  SetCaption(design.caption);
  SetBorderStyle(kBorderNone);
  SetScaleMode(kScalePixels);
  const ScreenMetrics& screen = desktop.Screen();
  // The form's own size is in twips although its inner scale is pixels: at 15 twips per pixel a
  // 200 pixel width becomes 3000.
  Move(Left(), Top(), design.widthPx * screen.TwipsPerPixelX, design.heightPx * screen.TwipsPerPixelY);
  // Decoded when the board is first painted, not with the table.
  SetDesignPictureOnDemand(*this, name + ".Picture");

  for (int i = 0; i < 2; ++i) {
    Image& close = Image1.At(i);
    close.SetPicture(DesignPicture(name + ".Image1_" + std::to_string(i)));
    close.SetStretch(true);
    close.Move(design.closeLeft, design.closeTop, 18, 18);
    close.SetMousePointer(kPointerCustom);
    close.SetMouseIcon(client.Main().MouseIcon());
  }
  Image1.At(0).SetVisible(false);
  Image1.OnMouseMove = [this](int index, int, int, double, double) { Image1_MouseMove(index); };
  Image1.OnClick = [this](int index) { Image1_Click(index); };
}

void BoardForm::DesignNameLabel(Label& label, int index, double left, double top) {
  label.SetBackStyle(kBackTransparent);
  label.SetAlignment(kAlignCenter);
  label.SetFont(BoardFont(10.5));
  label.SetForeColor(kBoardNameColor);
  label.SetAutoSize(true);
  label.SetCaption("玩家" + std::to_string(index));
  label.Move(left, top);
}

void BoardForm::DesignList(ListBox& list, double left, double top, double width, double height, double points) {
  // The board art draws the columns' frames; the lists lie flat inside them.
  list.SetBorderStyle(0);
  list.SetFont(BoardFont(points));
  list.SetBackColor(kBoardListBack);
  list.Move(left, top, width, height);
}

void BoardForm::CentreOverTable() {
  const MainForm& table = client().Main();
  // Half the spare width is added to the table's left edge: a Pic1 15360 wide and a board 6000
  // wide give 4680. A larger board gives a negative offset and overhangs evenly.
  Move(table.Left() + table.Pic1.Left() + (table.Pic1.Width() - Width()) / 2,
       table.Top() + table.Pic1.Top() + (table.Pic1.Height() - Height()) / 2);
}

void BoardForm::Form_MouseDown(int, int, double, double) {
  // The press has given this form the mouse capture; it must be let go before the caption message,
  // or the system's move loop would not get the mouse.
  desktop().ReleaseCapture();
  SendMessage(kWmNcLButtonDown, kHtCaption, 0);
}

void BoardForm::Form_MouseMove(int, int, double, double) {
  if (Image1.At(0).Visible()) {
    Image1.At(0).SetVisible(false);
    Image1.At(1).SetVisible(true);
  }
}

void BoardForm::Image1_MouseMove(int) {
  if (Image1.At(1).Visible()) {
    Image1.At(0).SetVisible(true);
    Image1.At(1).SetVisible(false);
  }
}

void BoardForm::Image1_Click(int) { Hide(); }

}  // namespace kavo
