// The reconnection window as the front end draws it: its background, the two lines in their pale
// yellow and the two buttons at their places. Written to a PNG file for a look; the window has one
// size whatever the table's scale.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include "core/client.h"
#include "frontend/qt/render.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

// Pixels of the pale yellow text inside a rectangle of the window.
int TextPixels(const QImage& img, int left, int top, int width, int height) {
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const QColor c = img.pixelColor(x, y);
      n += c.red() > 235 && c.green() > 235 && c.blue() > 150 && c.blue() < 215 ? 1 : 0;
    }
  return n;
}

TEST(ReconnectionRender, TheWindowShowsItsLinesAndButtons) {
  testing::ClientFixture f;
  Client& c = f.c();
  BuildPictureIdTables(c);
  frmReconnect& w = *c.forms.frmReconnect;
  const QImage img = qt::RenderForm(w);
  img.save(QStringLiteral(KAVO_RENDER_OUT_DIR "/reconnection.png"));
  ASSERT_EQ(img.width(), 278);
  ASSERT_EQ(img.height(), 200);
  EXPECT_GT(TextPixels(img, 12, 40, 265, 22), 100);  // the question
  EXPECT_GT(TextPixels(img, 8, 88, 257, 22), 40);    // the countdown line
  EXPECT_EQ(TextPixels(img, 12, 64, 265, 20), 0);    // nothing between them
  // The buttons show the dialog pictures at their own size.
  for (const auto& [id, left] : {std::pair{170, 40}, std::pair{172, 168}}) {
    const auto picture = DecodeGif(*FindResource("GIF", id));
    ASSERT_TRUE(picture);
    const Rgba p = picture->at(33, 13);
    const QColor got = img.pixelColor(left + 33, 136 + 13);
    EXPECT_NEAR(got.red(), p.r, 2) << id;
    EXPECT_NEAR(got.green(), p.g, 2) << id;
    EXPECT_NEAR(got.blue(), p.b, 2) << id;
  }
}

}  // namespace
}  // namespace kavo
