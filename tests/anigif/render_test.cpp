// The control as the front end shows it: a loaded frame at pixels, at its own size and shrunk to
// the small table's scale; and the table window, whose bombPlayer shows nothing over the felt.
// The QApplication comes from the front-end tests' main.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <string>

#include "core/client.h"
#include "frontend/qt/render.h"
#include "platform/resources/resources.h"
#include "tests/anigif/anigif_fixture.h"
#include "tests/support/client_fixture.h"
#include "tests/support/render_pixels.h"

namespace kavo::anigif_testing {
namespace {

using kavo::testing::Near;
using kavo::testing::Of;
using kavo::testing::Pixel;

// A 40 x 30 frame: left half red, right half yellow, a transparent band in rows 10..19.
Bytes Flag() {
  Bytes indices(40 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) indices[y * 40 + x] = (y >= 10 && y < 20) ? 2 : (x < 20 ? 0 : 1);
  return Stream::Header("GIF89a", 40, 30, 2, {0xFF0000, 0xFFFF00, 0x00FF00})
      .Control(0, 0, 2)
      .ImageOf(0, 0, 40, 30, indices)
      .Trailer()
      .bytes;
}

class Render : public AniGifTest {};

TEST_F(Render, ALoadedFrameAtItsOwnSizeAndAtTheSmallScale) {
  for (const double scale : {1.0, 0.78125}) {
    SCOPED_TRACE(scale);
    ucAniGIF& c = Host(static_cast<int>(40 * scale), static_cast<int>(30 * scale));
    c.Move(15 * 15, 15 * 10);  // at (15, 10) pixels
    c.SetStretch(scale == 1.0 ? 4 : 2);
    ASSERT_TRUE(LoadBytes(c, Flag()));
    const QImage image = qt::RenderForm(*hosts.back().form);
    const std::string path = std::string(KAVO_RENDER_OUT_DIR) + "/anigif-" + std::to_string(scale).substr(0, 7) + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    const auto at = [&](double x, double y) { return Pixel(image, 15 + x * scale, 10 + y * scale); };
    EXPECT_TRUE(Near(at(5, 5), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(at(35, 25), QColor(255, 255, 0)));
    EXPECT_TRUE(Near(at(10, 15), QColor(0, 0, 255)));  // transparent: the control's BackColor
    EXPECT_TRUE(Near(Pixel(image, 5, 5), QColor(0, 128, 0)));  // the form around it
  }
}

TEST(TableRender, BombPlayerLeavesTheTableAsItIs) {
  kavo::testing::ClientFixture fixture;
  MainForm& f = fixture.c().Main();
  auto table = LoadFormPicture("MainForm.Pic1");
  ASSERT_TRUE(table);
  f.Pic1.SetPicture(std::make_shared<const Picture>(*table));
  EXPECT_EQ(f.bombPlayer.FrameCount(), 0);
  EXPECT_EQ(f.bombPlayer.Shown(), nullptr);
  const QImage image = qt::RenderForm(f);
  // 855 x 735 twips at 360, 6960: pixels 24..80 across, 464..512 down.
  for (int y = 464; y < 513; y += 6)
    for (int x = 24; x < 81; x += 7) EXPECT_TRUE(Near(Pixel(image, x, y), Of(*table, x, y))) << x << "," << y;
  // The table keeps its mouse there.
  EXPECT_EQ(f.HitTest(50, 490), &f.Pic1);
}

}  // namespace
}  // namespace kavo::anigif_testing
