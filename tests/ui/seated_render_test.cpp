// The table as the local test table leaves it, from its real records: the client started from a
// lobby's command line, the records of tests/peers/scripts/try_table.txt dispatched in order (the
// login answer, four users, the user's cards, the left seat's pair with a wildcard), and the window
// rendered at both scales: portraits, names and coins at the seats, the play at its place with the
// wildcard's frame around the wildcard only. Written to PNG files for a look.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/client.h"
#include "frontend/qt/form_painter.h"
#include "frontend/qt/picture_cache.h"
#include "frontend/qt/render.h"
#include "platform/picture/gif_decode.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "tests/support/render_pixels.h"
#include "tests/ui/scripted_table.h"

namespace kavo {
namespace {

Picture Resource(const std::string& entry) {
  auto bytes = FindResource("GIF", vb::CInt(entry));
  EXPECT_TRUE(bytes) << entry;
  return bytes ? DecodeGif(*bytes).value_or(Picture()) : Picture();
}

QColor Of(const Picture& pic, int x, int y) {
  const Rgba p = pic.at(x, y);
  return QColor(p.r, p.g, p.b);
}

bool Near(const QColor& a, const QColor& b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

struct SeatedTable : testing::ScriptedTable {
  explicit SeatedTable(float scale) : ScriptedTable(scale, KAVO_TRY_TABLE) {
    image = qt::RenderForm(c().Main());
    EXPECT_TRUE(image.save(QString::fromStdString(Out("seated", scale)), "PNG"));
  }
  QImage image;
};

class SeatedRender : public ::testing::TestWithParam<float> {};

TEST_P(SeatedRender, FourSeatsAndTheLeftSeatsWildPair) {
  SeatedTable t(GetParam());
  Client& c = t.c();
  MainForm& f = c.Main();
  const double s = c.settings.g_sngScaleX;
  ASSERT_EQ(s, GetParam());
  ASSERT_EQ(t.records, 16);
  ASSERT_EQ(f.WindowState(), forms::kWindowNormal);  // the fourth user brought it up

  // The seats: each portrait drawn at its place, the names and coins from the records.
  const int portraits[4] = {0, 11, 3, 16};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const forms::Image& tou = f.Tou.At(p);
    ASSERT_TRUE(tou.Visible());
    EXPECT_GT(testing::StretchedShare(t.image, Resource(c.pics.g_sAvatarPics[portraits[p]]), tou.Left(), tou.Top(), tou.Width(),
                    tou.Height(), 0.1, 0.1, 0.9, 0.9),
              0.9);
  }
  EXPECT_EQ(f.Nid.At(1).Caption(), "[大侠] 小桃");
  EXPECT_EQ(f.Cash.At(1).Caption(), "61200金币");
  EXPECT_EQ(f.Nid.At(2).Caption(), "[] 老王");
  EXPECT_EQ(f.Cash.At(3).Caption(), "31050金币");

  // The left seat's pair: the nine of clubs, then the wild queen of hearts, at the Part's Left.
  const SeatRecord& left = c.table.custom[1];
  const double w0 = f.cardImage1.At(0).Width();
  const double first = left.anchorLeft + s * 90 * (0.39 + 0.11 * 2);
  const double second = first + s * w0 * 0.22;
  EXPECT_DOUBLE_EQ(f.cardImage1.At(0).Left(), first);
  EXPECT_DOUBLE_EQ(f.cardImage1.At(1).Left(), second);
  const Picture nine = Resource(c.pics.g_sCardPics[9 + 16 * 1]);
  const Picture queen = Resource(c.pics.g_sCardPics[12 + 16 * 2]);
  // The nine shows in the strip the queen leaves free, unframed; the queen shows inside its frame.
  const double cardW = 86 * s, cardH = 118 * s;
  // The nine's corner in the strip the queen leaves free, and the middle of the queen.
  EXPECT_GT(testing::StretchedShare(t.image, nine, first, left.anchorTop, cardW, cardH, 0, 0, 0.17, 0.3), 0.97);
  EXPECT_GT(testing::StretchedShare(t.image, queen, second, left.anchorTop, cardW, cardH, 0.3, 0.3, 0.7, 0.7), 0.97);
  const forms::Image& frame = f.imgYqkuang.At(0);
  ASSERT_TRUE(frame.Visible());
  EXPECT_DOUBLE_EQ(frame.Left(), second);
  EXPECT_DOUBLE_EQ(frame.Top(), left.anchorTop);
  EXPECT_DOUBLE_EQ(frame.Width(), cardW);  // the card's size at either scale
  EXPECT_DOUBLE_EQ(frame.Height(), cardH);
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.imgYqkuang.At(i).Visible());
  // The frame's opaque pixels are drawn over the queen, and nowhere over the nine beside it.
  const Picture framePic = *frame.Picture();
  int opaque = 0, drawn = 0, strip = 0, overNine = 0;
  for (int y = 0; y < framePic.height(); y += 2)
    for (int x = 0; x < framePic.width(); x += 2) {
      if (framePic.at(x, y).a < 250) continue;
      ++opaque;
      const double fx = x * frame.Width() / framePic.width(), fy = y * frame.Height() / framePic.height();
      const QColor want = Of(framePic, x, y);
      if (Near(t.image.pixelColor(static_cast<int>(frame.Left() + fx), static_cast<int>(frame.Top() + fy)), want, 40))
        ++drawn;
      if (fx + 1 < second - first) {
        ++strip;
        if (Near(t.image.pixelColor(static_cast<int>(first + fx), static_cast<int>(frame.Top() + fy)), want, 40))
          ++overNine;
      }
    }
  ASSERT_GT(opaque, 20);
  EXPECT_GT(drawn, opaque / 2);
  ASSERT_GT(strip, 10);
  EXPECT_LT(overNine, strip / 10);
}

// A window repaints only the rectangle that changed, drawing just the controls near it under a
// clip. Painted so, tile by tile, the table must show exactly the pixels it shows painted whole.
TEST_P(SeatedRender, PaintedTileByTileTheTableShowsThePixelsOfTheWhole) {
  SeatedTable t(GetParam());
  const MainForm& form = t.c().Main();
  const QImage& whole = t.image;
  QImage tiled(whole.size(), whole.format());
  tiled.fill(Qt::transparent);
  qt::PictureCache pictures;
  {
    QPainter p(&tiled);
    // Sizes that share no factor with the layout's, so tile edges cut through controls.
    constexpr int kW = 53, kH = 37;
    for (int y = 0; y < whole.height(); y += kH)
      for (int x = 0; x < whole.width(); x += kW) {
        qt::PaintState state;
        state.focused = form.desktop().ActiveControl();  // as the whole was painted
        state.exposed = QRect(x, y, kW, kH) & whole.rect();
        p.save();
        p.setClipRect(state.exposed);
        qt::PaintForm(p, form, pictures, state);
        p.restore();
      }
  }
  int differ = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) differ += tiled.pixel(x, y) != whole.pixel(x, y);
  EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(BothScales, SeatedRender, ::testing::Values(1.0f, 0.78125f));

}  // namespace
}  // namespace kavo
