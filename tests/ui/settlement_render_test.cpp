// The end of a hand as a player sees it, from the real records of tests/peers/scripts/settle_hand.txt
// (the login answer, four users, the user's cards, three plays and the four Settlement records, one
// of them sent in pieces) dispatched in order: the table after the board at both scales, with the
// other seats' remaining cards face up at their places, the new coins and levels at the seats and
// the ready clock over the top seat, and the Score board as the settlement filled it. Written to
// PNG files for a look, and checked at pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/client.h"
#include "cardplay/hand_model.h"
#include "frontend/qt/render.h"
#include "platform/process/vb_convert.h"
#include "tests/support/render_pixels.h"
#include "tests/ui/scripted_table.h"

namespace kavo {
namespace {

struct SettledTable : testing::ScriptedTable {
  explicit SettledTable(float scale) : ScriptedTable(scale, KAVO_SETTLE_HAND) {
    table = qt::RenderForm(c().Main());
    EXPECT_TRUE(table.save(QString::fromStdString(Out("settled", scale)), "PNG"));
    board = qt::RenderForm(*c().forms.Score);
    EXPECT_TRUE(board.save(QString::fromStdString(Out("settled-board", scale)), "PNG"));
  }
  QImage table;
  QImage board;
};

// The pixels of a control's rectangle that lie in the image and pass the test.
int CountIn(const QImage& img, const forms::Control& ctl, const std::function<bool(int, int)>& test) {
  int n = 0;
  const int right = std::min(img.width(), static_cast<int>(std::ceil(ctl.Left() + ctl.Width())));
  const int bottom = std::min(img.height(), static_cast<int>(std::ceil(ctl.Top() + ctl.Height())));
  for (int y = static_cast<int>(ctl.Top()); y < bottom; ++y)
    for (int x = static_cast<int>(ctl.Left()); x < right; ++x) n += test(x, y);
  return n;
}

// Pixels of a control's rectangle that differ between two renders.
int Changed(const QImage& a, const QImage& b, const forms::Control& ctl) {
  return CountIn(a, ctl, [&](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); });
}

// Pixels of a control's rectangle within a colour distance of (r, g, b).
int CountNear(const QImage& img, const forms::Control& ctl, int r, int g, int b, int tolerance = 60) {
  return CountIn(img, ctl, [&](int x, int y) {
    const QColor p = img.pixelColor(x, y);
    return std::abs(p.red() - r) + std::abs(p.green() - g) + std::abs(p.blue() - b) <= tolerance;
  });
}

// A card value: suit mask, rank.
constexpr std::int32_t CardOf(int rank, int suit) { return rank << 8 | suit; }

class SettlementRender : public ::testing::TestWithParam<float> {};

TEST_P(SettlementRender, TheTableAfterTheBoardAndTheFilledScoreBoard) {
  SettledTable t(GetParam());
  Client& c = t.c();
  MainForm& f = c.Main();
  const double s = c.settings.g_sngScaleX;
  ASSERT_EQ(s, GetParam());
  ASSERT_EQ(t.records, 22);
  ASSERT_EQ(c.game.g_nHandNo, 1);

  // The other seats' remaining cards, face up, highest first, in a row over the seat's play anchor;
  // the pairs they played are gone.
  // Of equal ranks the higher suit mask comes first.
  const std::vector<std::int32_t> kept[4] = {
      {},
      {CardOf(14, 8), CardOf(14, 2), CardOf(12, 4), CardOf(8, 1), CardOf(4, 2)},
      {CardOf(15, 2), CardOf(11, 8), CardOf(10, 2), CardOf(10, 1), CardOf(7, 4), CardOf(5, 1), CardOf(3, 8),
       CardOf(3, 2)},
      {CardOf(16, 0), CardOf(6, 4), CardOf(6, 1)}};
  for (int p = 1; p < 4; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const SeatRecord& seat = c.table.custom[static_cast<std::size_t>(p)];
    forms::ControlArray<forms::Image>& images = SeatCardImages(c, p);
    const std::size_t n = kept[p].size();
    int shown = 0;
    for (int i = 0; i <= 13; ++i) shown += images.At(i).Visible();
    EXPECT_EQ(shown, static_cast<int>(n));
    double previous = -1;
    for (std::size_t k = 0; k < n; ++k) {
      SCOPED_TRACE("card " + std::to_string(k));
      EXPECT_EQ(seat.slots[k].value & 0xFFFF, kept[p][k]);
      const forms::Image& card = images.At(seat.slots[k].imageIndex);
      ASSERT_TRUE(card.Visible());
      EXPECT_DOUBLE_EQ(card.Width(), 86 * s);
      EXPECT_DOUBLE_EQ(card.Height(), 118 * s);
      EXPECT_DOUBLE_EQ(card.Top(), seat.anchorTop);
      EXPECT_GT(card.Left(), previous);
      previous = card.Left();
      if (k == 0) {
        EXPECT_LT(card.Left(), seat.anchorLeft);
      }
      if (k + 1 == n) {
        EXPECT_GT(card.Left() + card.Width(), seat.anchorLeft);
      }
      // Its corner in the strip the next card leaves free; the whole face of the last.
      const Picture face = testing::Resource(vb::CInt(c.pics.g_sCardPics[CardPictureCode(kept[p][k])]));
      const double right = k + 1 == n ? 1.0 : 0.17;
      EXPECT_GT(testing::StretchedShare(t.table, face, card.Left(), card.Top(), card.Width(), card.Height(), 0, 0,
                                        right, 0.3),
                0.95);
    }
  }
  // The seats' anchors lie at the left, top and right of the felt.
  EXPECT_LT(c.table.custom[1].anchorLeft, 300 * s);
  EXPECT_LT(c.table.custom[2].anchorTop, 300 * s);
  EXPECT_GT(c.table.custom[3].anchorLeft, 600 * s);

  // The seats' coins after the hand and their levels, in Chinese, drawn at their labels.
  const char* cash[4] = {"23200金币", "60800金币", "9200金币", "31450金币"};
  const char* level[4] = {"第三级", "第二十五级", "第七级", "第十二级"};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(f.Cash.At(p).Caption(), cash[p]);
    EXPECT_EQ(f.Level.At(p).Caption(), level[p]);
  }
  std::string captions[8];
  for (int p = 0; p < 4; ++p) {
    captions[p] = f.Cash.At(p).Caption();
    captions[p + 4] = f.Level.At(p).Caption();
    f.Cash.At(p).SetCaption("");
    f.Level.At(p).SetCaption("");
  }
  const QImage blank = qt::RenderForm(f);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE("labels of position " + std::to_string(p));
    EXPECT_GT(Changed(t.table, blank, f.Cash.At(p)), 40);
    EXPECT_GT(Changed(t.table, blank, f.Level.At(p)), 40);
    f.Cash.At(p).SetCaption(captions[p]);
    f.Level.At(p).SetCaption(captions[p + 4]);
  }

  // The ready clock over the top seat's cards, at (470, 100) scaled, its "15" in green.
  const forms::Image& clock = f.Time_Img;
  ASSERT_TRUE(clock.Visible());
  EXPECT_DOUBLE_EQ(clock.Left(), 470 * s);
  EXPECT_DOUBLE_EQ(clock.Top(), 100 * s);
  EXPECT_GT(testing::StretchedShare(t.table, *clock.Picture(), clock.Left(), clock.Top(), clock.Width(),
                                    clock.Height(), 0, 0, 0.5, 1),
            0.9);
  ASSERT_TRUE(f.Number.Visible());
  EXPECT_EQ(f.Number.Caption(), "15");
  EXPECT_GT(CountNear(t.table, f.Number, 0, 255, 0, 90), 15);
  EXPECT_GE(f.Number.Left(), clock.Left());
  EXPECT_LE(f.Number.Left() + f.Number.Width(), clock.Left() + clock.Width() + 1);

  // The Score board: the Chinese names in yellow over their columns, each column's lines in black,
  // its result in red, the portraits in their frames.
  const Score& board = *c.forms.Score;
  const char* names[4] = {"阿星", "小桃", "老王", "月光"};
  const int portraits[4] = {0, 11, 3, 16};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE("column " + std::to_string(p));
    EXPECT_EQ(board.ID.At(p).Caption(), names[p]);
    EXPECT_GT(CountNear(t.board, board.ID.At(p), 255, 255, 128), 20);
    EXPECT_GT(CountNear(t.board, board.State.At(p), 0, 0, 0, 120), 300);
    EXPECT_GT(CountNear(t.board, board.State.At(p + 4), 255, 0, 0), 30);
    // The seat's portrait, shrunk to its frame (smoothed a little otherwise than Qt smooths it).
    const forms::Image& tou = board.Tou.At(p);
    const Picture portrait = testing::Resource(vb::CInt(c.pics.g_sAvatarPics[portraits[p]]));
    ASSERT_TRUE(tou.Picture());
    EXPECT_EQ(tou.Picture()->pixels(), portrait.pixels());
    EXPECT_GT(testing::StretchedShare(t.board, portrait, tou.Left(), tou.Top(), tou.Width(), tou.Height(), 0.2, 0.2,
                                      0.8, 0.8),
              0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(BothScales, SettlementRender, ::testing::Values(1.0f, 0.78125f));

}  // namespace
}  // namespace kavo
