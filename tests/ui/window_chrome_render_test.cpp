// The table window's own frame on a 1280 x 1024 screen through the Qt front end offscreen: the
// skin's corners, the close and minimise buttons normal and lit, the white caption on the title
// strip, and a drag on the strip that moves the window. Written to PNG files for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <string>

#include "frontend/qt/qt_loop.h"
#include "frontend/qt/render.h"
#include "frontend/qt/window_host.h"
#include "tests/cardplay/play_fixture.h"
#include "tests/support/render_pixels.h"

namespace kavo {
namespace {

using testing::Near;
using testing::Of;
using testing::Pixel;
using testing::ShowsAt;

std::string OutFile(const std::string& name) { return std::string(KAVO_RENDER_OUT_DIR) + "/" + name; }

class ChromeRender : public testing::PlayTest {
 protected:
  ChromeRender() : PlayTest(1.0f, true, 1280, 1024) {
    host_ = std::make_unique<qt::WindowHost>(f.desktop, qtLoop_);
    m().SetWindowState(forms::kWindowNormal);
    QApplication::processEvents();
  }
  ~ChromeRender() override {
    host_.reset();
    QApplication::processEvents();
  }
  QImage Render(const char* png) {
    QImage img = qt::RenderForm(m());
    EXPECT_TRUE(img.save(QString::fromStdString(OutFile(png)), "PNG"));
    return img;
  }
  // Whether the button shows its holder's picture where it stands.
  ::testing::AssertionResult Looks(const QImage& img, forms::ControlArray<forms::Image>& button, int holder) {
    const Picture& pic = *button.At(holder).Picture();
    const forms::RectF r = button.At(0).RectPx();
    for (auto [x, y] : {std::pair{3, 3}, {8, 8}, {12, 5}, {5, 12}}) {
      auto shown = ShowsAt(img, pic, r.x, r.y, x, y);
      if (!shown) return shown << " (holder " << holder << ")";
    }
    return ::testing::AssertionSuccess();
  }

  qt::QtLoop qtLoop_;
  std::unique_ptr<qt::WindowHost> host_;
};

TEST_F(ChromeRender, TheFrameItsButtonsNormalAndLitAndTheWhiteCaption) {
  const QImage img = Render("chrome-1280x1024.png");
  ASSERT_EQ(img.width(), 1040);
  ASSERT_EQ(img.height(), 796);
  // The corners are the skin's own corner pixels; the table starts inside the frame.
  const Picture& skin = *m().Skin.Picture();
  ASSERT_EQ(skin.width(), 46);
  // (The icon stands over the top left from 3, 3, the close button over the top right to 1035, 17.)
  for (auto [x, y] : {std::pair{1, 1}, {1, 15}, {6, 1}, {2, 19}})
    EXPECT_TRUE(Near(Pixel(img, x, y), Of(skin, x, y))) << "top left " << x << "," << y;
  for (auto [x, y] : {std::pair{6, 1}, {7, 10}, {2, 19}})
    EXPECT_TRUE(Near(Pixel(img, 1040 - 8 + x, y), Of(skin, 38 + x, y))) << "top right " << x << "," << y;
  for (auto [x, y] : {std::pair{1, 1}, {6, 6}}) {
    EXPECT_TRUE(Near(Pixel(img, x, 796 - 8 + y), Of(skin, x, 212 + y))) << "bottom left";
    EXPECT_TRUE(Near(Pixel(img, 1040 - 8 + x, 796 - 8 + y), Of(skin, 38 + x, 212 + y))) << "bottom right";
  }
  EXPECT_EQ(m().Pic1.RectPx().x, 8);
  EXPECT_EQ(m().Pic1.RectPx().y, 20);

  EXPECT_TRUE(Looks(img, m().ImgClose, 1));
  EXPECT_TRUE(Looks(img, m().ImgMin, 1));
  EXPECT_NEAR(m().ImgClose.At(0).RectPx().x + 16, 1040 - 70 / 15.0, 1e-9);

  // The caption: white letters on the strip, nothing of the design's red.
  const forms::RectF cap = m().lcaption.RectPx();
  int white = 0, red = 0;
  for (int y = static_cast<int>(cap.y); y < cap.y + cap.h; ++y)
    for (int x = static_cast<int>(cap.x); x < cap.x + cap.w; ++x) {
      const QColor p = img.pixelColor(x, y);
      if (p.red() > 240 && p.green() > 240 && p.blue() > 240) ++white;
      if (p.red() > 200 && p.green() < 60 && p.blue() < 60) ++red;
    }
  EXPECT_GT(white, 20);
  EXPECT_EQ(red, 0);

  // Lit under the pointer; the other stays normal.
  const forms::RectF close = m().ImgClose.At(0).RectPx();
  f.desktop.MouseMove(m(), close.x + 8, close.y + 8, 0, 0);
  const QImage lit = Render("chrome-close-lit.png");
  EXPECT_TRUE(Looks(lit, m().ImgClose, 2));
  EXPECT_TRUE(Looks(lit, m().ImgMin, 1));
  EXPECT_FALSE(Looks(lit, m().ImgClose, 1));
  // Across the strip both are normal again, and the minimise button lights.
  f.desktop.MouseMove(m(), 600, 8, 0, 0);
  const forms::RectF min = m().ImgMin.At(0).RectPx();
  f.desktop.MouseMove(m(), min.x + 8, min.y + 8, 0, 0);
  const QImage minLit = Render("chrome-min-lit.png");
  EXPECT_TRUE(Looks(minLit, m().ImgClose, 1));
  EXPECT_TRUE(Looks(minLit, m().ImgMin, 2));
}

TEST_F(ChromeRender, ADragOnTheTitleStripMovesTheWindow) {
  QWidget* w = host_->WindowOf(m());
  ASSERT_NE(w, nullptr);
  const double left = m().Left(), top = m().Top();
  const QPointF at(600, 8);
  ASSERT_EQ(m().HitTest(at.x(), at.y()), &m().LbMove);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent drag(QEvent::MouseMove, at, w->mapToGlobal(at) + QPointF(40, 25), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &drag);
  QMouseEvent release(QEvent::MouseButtonRelease, at + QPointF(40, 25), w->mapToGlobal(at) + QPointF(40, 25),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
  QApplication::processEvents();
  EXPECT_EQ(m().Left(), left + 40 * 15);
  EXPECT_EQ(m().Top(), top + 25 * 15);
  EXPECT_FALSE(c().forms.Talk->Visible());
}

}  // namespace
}  // namespace kavo
