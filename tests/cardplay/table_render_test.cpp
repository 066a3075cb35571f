// The laid-out table as the front end draws it, at both scales, with four seated users, a dealt
// hand, the other seats' fans and plays, the clock and the play buttons: written to PNG files for
// a look, and checked at a few pixels. The QApplication comes from the front-end tests' main.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <string>

#include "cardplay/hand_model.h"
#include "cardplay/layout.h"
#include "core/client.h"
#include "frontend/qt/render.h"
#include "platform/picture/gif_decode.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "tests/cardplay/table_window.h"
#include "tests/support/render_pixels.h"

namespace kavo {
namespace {

using testing::Form;
using testing::Near;
using testing::Of;
using testing::Pixel;
using testing::Resource;

// A table in the middle of a hand, built by hand where the dealing and the plays are not ours.
struct RenderedTable : testing::ClientFixture {
  // Ten cards: jokers, twos, aces of clubs and spades, a wild heart queen, ...
  static constexpr std::int32_t kHand[10] = {0x1100, 0x1000, 0x0F08, 0x0F04, 0x0E02, 0x01010E08,
                                             0x0C04, 0x0B01, 0x0704, 0x0302};

  explicit RenderedTable(float scale) {
    const bool small = scale < 1;
    testing::SetUpTableWindow(*this, scale);
    Client& cl = c();
    MainForm& f = cl.Main();

    // Four seated users.
    const char* names[4] = {"阿星", "小桃", "老王", "月光"};
    const char* coins[4] = {"23600", "61200", "8800", "31050"};
    const char* levels[4] = {"雀士", "雀圣", "新手", "雀侠"};
    const int portraits[4] = {0, 11, 3, 16};
    for (int p = 0; p < 4; ++p) {
      f.Nid.At(p).SetCaption(names[p]);
      f.Cash.At(p).SetCaption(std::string(coins[p]) + "金币");
      f.Level.At(p).SetCaption(levels[p]);
      SetPictureFromRes(cl, vb::CInt(cl.pics.g_sAvatarPics[portraits[p]]), "GIF", f.Tou.At(p));
      f.Tou.At(p).SetVisible(true);
    }
    SetPictureFromRes(cl, vb::CInt(cl.pics.g_sReadyPics[2]), "GIF", f.OK.At(2));
    f.OK.At(2).SetVisible(true);
    f.Location.SetCaption("欢乐场 · 第 12 桌");
    f.Sysmsg.At(0).AddItem("系统：欢迎来到逐星牌！");
    f.Sysmsg.At(1).AddItem("小桃：快点出牌呀～");

    // The user's ten cards, as the dealing lays them out, with the bars' buttons above them.
    SeatRecord& own = cl.table.custom[0];
    const double cardWidth = f.cardImage0.At(0).Width();
    for (int n = 0; n < 10; ++n) {
      own.slots[n] = CardSlot{kHand[n], static_cast<std::int16_t>(n)};
      forms::Image& card = f.cardImage0.At(n);
      card.SetStretch(false);
      SetPictureFromRes(cl, vb::CInt(cl.pics.g_sCardPics[CardPictureCode(kHand[n])]), "GIF", card);
      card.SetLeft(scale * (400 + 0.22 * cardWidth * n));
      card.SetTop(cl.table.g_nHandTop);
      card.SetVisible(true);
      card.ZOrder(0);
    }
    own.count = 10;
    for (forms::Control* ctl : std::initializer_list<forms::Control*>{&f.imgLocation, &f.imgword1, &f.imgword2,
                                                                      &f.Location, &f.Bank})
      ctl->ZOrder(0);

    // The other seats' fans, and a play of three cards by the left seat with a wild frame.
    for (int i = 0; i < 3; ++i) {
      forms::Image& fan = f.shanImage.At(i);
      SetPictureFromRes(cl, vb::CInt(cl.pics.g_sFanPics1[9]), "GIF", fan);
      fan.SetStretch(false);
      fan.SetVisible(true);
      fan.ZOrder(0);
    }
    const std::int32_t played[3] = {0x0901, 0x0902, 0x01010904};
    for (int j = 0; j < 3; ++j) {
      forms::Image& card = f.cardImage1.At(j);
      card.SetStretch(false);
      SetPictureFromRes(cl, vb::CInt(cl.pics.g_sCardPics[CardPictureCode(played[j])]), "GIF", card);
      card.SetLeft(cl.table.custom[1].anchorLeft + j * 19 * scale);
      card.SetTop(cl.table.custom[1].anchorTop);
      card.SetVisible(true);
      card.ZOrder(0);
    }
    forms::Image& frame = f.imgYqkuang.At(0);
    frame.Move(f.cardImage1.At(2).Left(), f.cardImage1.At(2).Top(), f.cardImage1.At(2).Width(),
               f.cardImage1.At(2).Height());
    frame.SetVisible(true);
    frame.ZOrder(0);

    // The user's turn: the three play buttons and the clock beside the own seat.
    for (int i = 0; i <= 2; ++i) {
      f.Operation.At(i).SetEnabled(true);
      f.Operation.At(i).SetVisible(true);
    }
    f.Time_Img.Move(800 * scale, 550 * scale);
    f.Number.Move(f.Time_Img.Left() + 48 * scale, f.Time_Img.Top() + 5 * scale);
    f.Number.SetCaption("9");
    f.Time_Img.SetVisible(true);
    f.Number.SetVisible(true);
    f.Time_Img.ZOrder(0);
    f.Number.ZOrder(0);
    // The right seat showed its black ace; the top seat passed.
    SetPictureFromRes(cl, 70, "GIF", f.ImagA.At(6));
    f.ImagA.At(6).SetVisible(true);
    for (auto& mark : f.ImagA) mark.ZOrder(0);
    SetPictureFromRes(cl, 235, "GIF", f.Speak.At(2));
    f.Speak.At(2).SetVisible(true);
    f.Speak.At(2).ZOrder(0);

    image = qt::RenderForm(f);
    const std::string path =
        std::string(KAVO_RENDER_OUT_DIR) + "/table-" + (small ? std::string("0.78125") : std::string("1.0")) + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  }

  QImage image;
};

TEST(TableRender, LargeTable) {
  RenderedTable t(1.0f);
  ASSERT_EQ(t.image.width(), 1024);
  ASSERT_EQ(t.image.height(), 768);
  MainForm& f = t.c().Main();

  // The last card of the hand shows whole, at the place the dealing gives the tenth card.
  const Picture last = Resource(CardPictureCode(RenderedTable::kHand[9]));
  const double left = std::lround(400 + 0.22 * 86 * 9);
  EXPECT_TRUE(Near(Pixel(t.image, left + 43, 566 + 50), Of(last, 43, 50)));
  // The props warehouse button at its own size, above the location bar.
  const Picture bank = Resource(450);
  EXPECT_TRUE(Near(Pixel(t.image, 699 + 27, 658 + 15), Of(bank, 27, 15)));
  // The ticker's background, right of its text.
  EXPECT_TRUE(Near(Pixel(t.image, 312 + 275, 696 + 6), QColor(40, 28, 16)));
  // Hidden ace marks of the user leave the table showing through.
  const Picture table = *Form("MainForm.Pic1");
  EXPECT_FALSE(f.ImagA.At(0).Visible());
  EXPECT_TRUE(Near(Pixel(t.image, 170, 600), Of(table, 170, 600)));
  // The play button at its design size and place.
  const Picture play = Resource(178);
  EXPECT_TRUE(Near(Pixel(t.image, 400 + 33, 470 + 19), Of(play, 33, 19)));
}

TEST(TableRender, SmallTable) {
  RenderedTable t(0.78125f);
  ASSERT_EQ(t.image.width(), 800);
  ASSERT_EQ(t.image.height(), 600);
  // The small card faces at their own size, from Top 442.
  const Picture last = Resource(vb::CInt(t.c().pics.g_sCardPics[CardPictureCode(RenderedTable::kHand[9])]));
  ASSERT_EQ(last.width(), 72);
  const double left = std::lround(0.78125 * (400 + 0.22 * 67.1875 * 9));
  EXPECT_TRUE(Near(Pixel(t.image, left + 36, 442 + 40), Of(last, 36, 40)));
  // The ticker's background at its small place.
  EXPECT_TRUE(Near(Pixel(t.image, 243.75 + 210, 541.75 + 6), QColor(40, 28, 16)));
  // The 800 x 600 table shows where nothing lies on it.
  const Picture table = *Form("MainForm.Pic2");
  EXPECT_TRUE(Near(Pixel(t.image, 130, 470), Of(table, 130, 470)));
}

}  // namespace
}  // namespace kavo
