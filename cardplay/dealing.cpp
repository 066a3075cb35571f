#include "cardplay/dealing.h"

#include <initializer_list>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/sound_paths.h"

namespace kavo {

void DealCardToHand(Client& c, GameMessage& msg, std::int16_t) {
  MainForm& f = c.Main();
  TableState& t = c.table;
  SeatRecord& own = t.custom[0];
  const std::int16_t n = own.count;
  const double sx = c.settings.g_sngScaleX;

  // A hand holds fourteen cards; one more has no slot, image or fan, and is ignored whole.
  if (n >= kHandSlots) return;

  // 1. The deal's sound.
  if (c.settings.g_bEffectsOn) {
    c.settings.g_sSoundToPlay = ProgramFile(c, "\\..\\common\\voices\\sys010.wav");
    PlaySound(c, c.settings.g_sSoundToPlay, false, 0);
    SetSoundVolume(c, kFullVolume);
  }

  // 2.
  const auto v = static_cast<std::int32_t>(msg.U32le(16));

  // 3. The card takes the next image; the other seats' slots of the same index name it too.
  CardSlot& slot = At(own.slots, n);
  slot.value = v;
  slot.imageIndex = t.g_nNextHandImg;
  for (int p = 1; p < kSeatCount; ++p) At(t.custom[p].slots, t.custom[p].count).imageIndex = t.g_nNextHandImg;
  ++t.g_nNextHandImg;
  t.g_lLastDealtCard = v;

  // 4. Its face at the right end of the row.
  const std::int16_t k = slot.imageIndex;
  forms::Image& card = f.cardImage0.At(k);
  card.SetStretch(false);
  ShowCardPicture(c, 0, k, CardPictureCode(v));
  card.SetLeft(sx * (400 + 0.22 * f.cardImage0.At(0).Width() * n));
  card.SetTop(t.g_nHandTop);
  card.SetVisible(true);
  card.ZOrder(0);

  // 5. The tenth card sorts the hand once; the other seats get cards at the same pace.
  own.count = static_cast<std::int16_t>(n + 1);
  if (own.count == 10) SortHand(c, 0, 10, 1, 0);
  for (int p = 1; p < kSeatCount; ++p) ++t.custom[p].count;

  // 6. The location bar and its buttons lie above the hand.
  for (forms::Control* ctl :
       std::initializer_list<forms::Control*>{&f.imgLocation, &f.imgword1, &f.imgword2, &f.Location, &f.Bank})
    ctl->ZOrder(0);

  // 7. The fans of the other seats. They keep the layout's size, the picture stretched over it: at
  // the small scale a fan at its picture's own size would run past the right edge of the table.
  const int m = own.count;
  for (int i = 0; i <= 2; ++i) {
    forms::Image& fan = f.shanImage.At(i);
    fan.SetStretch(true);
    SetPictureFromRes(c, vb::CInt(At(c.pics.g_sFanPics1, m - 1)), "GIF", fan);
    fan.ZOrder(0);
    fan.SetVisible(true);
  }

  // 8. The ace marks above fans and cards.
  for (int i = 0; i <= 7; ++i) f.ImagA.At(i).ZOrder(0);
}

}  // namespace kavo
