#include "ui/score_board.h"

#include <memory>
#include <string>

#include "platform/resources/resources.h"

namespace kavo {
namespace {

PicturePtr BoardPicture(const std::string& name) {
  auto picture = LoadFormPicture(name);
  return picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr;
}

// A borderless board of the given client size in pixels, its controls in pixels too.
void DesignBoard(forms::Form& board, const std::string& name, int width, int height) {
  board.SetBorderStyle(forms::kBorderNone);
  board.SetScaleMode(forms::kScalePixels);
  board.Move(0, 0, width * 15.0, height * 15.0);
  board.SetPicture(BoardPicture(name + ".Picture"));
}

// The head of a board's four columns, by display position: a nickname label sized to its text and
// a stretched portrait.
void LayHeads(forms::ControlArray<forms::Label>& id, forms::ControlArray<forms::Image>& tou,
              const double (&idLefts)[4], double idTop, const double (&touLefts)[4], double touTop,
              double touSize) {
  forms::StdFont font;
  font.Size = 10.5;
  font.Bold = true;
  for (int p = 0; p < 4; ++p) {
    forms::Label& label = id.At(p);
    label.SetFont(font);
    label.SetForeColor(forms::VbRgb(255, 255, 128));
    label.SetBackStyle(forms::kBackTransparent);
    label.SetAlignment(forms::kAlignCenter);
    label.SetAutoSize(true);
    label.Move(idLefts[p], idTop);
    label.SetCaption("玩家" + std::to_string(p));
    forms::Image& portrait = tou.At(p);
    portrait.SetStretch(true);
    portrait.Move(touLefts[p], touTop, touSize, touSize);
  }
}

}  // namespace

Score::Score(forms::Desktop& desktop, Client& client)
    : ClientForm(desktop, client, "Score"), ID(*this, "ID", 4), Tou(*this, "Tou", 4) {
  DesignBoard(*this, "Score", 634, 495);
  LayHeads(ID, Tou, {10, 168, 320, 480}, 80, {64, 219, 370, 528}, 40, 38);
}

Hero::Hero(forms::Desktop& desktop, Client& client)
    : ClientForm(desktop, client, "Hero"), ID(*this, "ID", 4), Tou(*this, "Tou", 4) {
  DesignBoard(*this, "Hero", 666, 482);
  LayHeads(ID, Tou, {142, 270, 401, 535}, 72, {184, 312, 442, 573}, 37, 32);
}

}  // namespace kavo
