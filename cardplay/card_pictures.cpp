// Card faces on the table: every routine that shows a card goes through ShowCardPicture, which
// only loads the picture; its caller places, sizes, shows and stacks the image.
#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/lobby_link.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"

namespace kavo {

namespace {

// Codes with no face: outside the table, or a rank below 3 in any row but the second, whose 16, 17
// and 18 are the jokers and the card back (so 0..2, 32..34 and 48..50).
bool ImpossiblePictureCode(std::int16_t code) {
  if (code < 0 || code > 63) return true;
  const int row = code / 16;
  return code % 16 < 3 && (row == 0 || row == 2 || row == 3);
}

}  // namespace

void ShowCardPicture(Client& c, std::int16_t seat, std::int16_t imageIndex, std::int16_t code) {
  MainForm& m = c.Main();
  if (ImpossiblePictureCode(code)) {
    // Not a card the client knows: the table goes back to the lobby rather than show a wrong face.
    m.SetWindowState(forms::kWindowMinimized);
    RestoreLobbyWindow(c);
    return;
  }
  forms::ControlArray<forms::Image>* sets[] = {&m.cardImage0, &m.cardImage1, &m.cardImage2, &m.cardImage3};
  if (seat < 0 || seat > 3) return;
  forms::Image& image = sets[seat]->At(imageIndex);
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sCardPics, code)), "GIF", image);
}

}  // namespace kavo
