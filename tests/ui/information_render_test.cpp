// The player card as the front end draws it: its art with the row titles, and the values written
// beside them; written to a PNG file for a look.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "cardplay/layout.h"
#include "core/client.h"
#include "frontend/qt/render.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "tests/ui/qt_measure.h"
#include "ui/information.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

// Pixels of the rectangle that differ from the art underneath.
int Changed(const QImage& shown, const Picture& art, int left, int top, int width, int height) {
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const QColor got = shown.pixelColor(x, y);
      const Rgba want = art.at(x, y);
      if (std::abs(got.red() - want.r) + std::abs(got.green() - want.g) + std::abs(got.blue() - want.b) > 60) ++n;
    }
  return n;
}

TEST(PlayerCardRender, TheArtCarriesTheValuesOfTheUser) {
  testing::ClientFixture f;
  testing::QtMeasure measure;
  f.desktop.SetFrontEnd(&measure);
  Client& c = f.c();
  BuildPictureIdTables(c);
  LayoutSeatControls(c);
  UserRecord& u = c.game.g_Users[3];
  u.nickname = "月光";
  u.sex = 0;
  u.location = "杭州";
  u.points = 98765;
  u.memberLevel = 2;
  u.loginCount = 321;
  u.disconnectCount = 4;
  u.winCount = 150;
  u.lossCount = 99;
  Tou_MouseMove(c, 3, 0, 0, 0, 0);
  Information& card = *c.forms.Information;
  ASSERT_TRUE(card.Visible());

  const QImage image = qt::RenderForm(card);
  EXPECT_TRUE(image.save(QString::fromStdString(std::string(KAVO_RENDER_OUT_DIR) + "/player-card.png"), "PNG"));
  ASSERT_EQ(image.width(), 238);
  ASSERT_EQ(image.height(), 341);
  auto art = LoadFormPicture("Information.Picture");
  ASSERT_TRUE(art);

  // Left of the values the art shows as drawn (the row titles); each value row has its text.
  EXPECT_EQ(Changed(image, *art, 8, 8, 110, 320), 0);
  for (int i = 0; i < 9; ++i) {
    const forms::Label& value = card.Inf.At(i);
    SCOPED_TRACE(value.Caption());
    const int left = static_cast<int>(value.Left() / 15), top = static_cast<int>(value.Top() / 15);
    EXPECT_GT(Changed(image, *art, left, top, 60, 15), 10);
    EXPECT_LE(value.Left() + value.Width(), card.Width());  // the whole value shows
  }
  // An empty row stays art: the value column below the last row.
  EXPECT_EQ(Changed(image, *art, 128, 318, 100, 18), 0);
  f.desktop.SetFrontEnd(nullptr);
}

}  // namespace
}  // namespace kavo
