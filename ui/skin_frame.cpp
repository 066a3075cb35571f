// The table window's own frame on a screen larger than the table: eight pieces of the skin bitmap
// stretched around the window, with the icon, the two buttons, the drag strip and the caption
// placed on the painted title strip. Drawn once into the window's persistent background.
#include "core/client.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

// The skin bitmap in twips: left column 0..120, edge sample 120..240, right column 570..690; title
// rows 0..300, side sample 300..3180, bottom rows 3180..3300.
constexpr double kSide = 120;
constexpr double kTitle = 300;
constexpr double kSkinRight = 570;
constexpr double kSkinSide = 2880;
constexpr double kSkinBottom = 3180;

}  // namespace

void PaintSkinFrame(Client& c) {
  MainForm& m = c.Main();
  const double w = m.Width();
  const double h = m.Height();

  if (const PicturePtr skin = m.Skin.Picture()) {
    m.PaintPicture(skin, 0, 0, kSide, kTitle, 0, 0, kSide, kTitle);
    m.PaintPicture(skin, kSide, 0, w - 2 * kSide, kTitle, kSide, 0, kSide, kTitle);
    m.PaintPicture(skin, w - kSide, 0, kSide, kTitle, kSkinRight, 0, kSide, kTitle);
    m.PaintPicture(skin, 0, kTitle, kSide, h - kTitle - kSide, 0, kTitle, kSide, kSkinSide);
    m.PaintPicture(skin, w - kSide, kTitle, kSide, h - kTitle - kSide, kSkinRight, kTitle, kSide, kSkinSide);
    m.PaintPicture(skin, 0, h - kSide, kSide, kSide, 0, kSkinBottom, kSide, kSide);
    m.PaintPicture(skin, kSide, h - kSide, w - 2 * kSide, kSide, kSide, kSkinBottom, kSide, kSide);
    m.PaintPicture(skin, w - kSide, h - kSide, kSide, kSide, kSkinRight, kSkinBottom, kSide, kSide);
  }

  if (const PicturePtr icon = m.Icon()) {
    m.ImgIcon.SetPicture(icon);
    m.ImgIcon.SetStretch(true);
    m.ImgIcon.Move(50, 50, 240, 240);
  }

  forms::Image& close = m.ImgClose.At(0);
  close.Move(m.ScaleWidth() - close.Width() - 70, 25);
  close.SetPicture(m.ImgClose.At(1).Picture());
  close.ZOrder(0);

  forms::Image& min = m.ImgMin.At(0);
  min.Move(close.Left() - min.Width() - 30, 25);
  min.SetPicture(m.ImgMin.At(1).Picture());
  min.ZOrder(0);

  m.LbMove.Move(290, 0, min.Left() - 290, close.Height() + 50);

  m.lcaption.Move(300, 25);
  m.lcaption.SetForeColor(forms::kVbWhite);
}

}  // namespace kavo
