// The leave confirmation with each of its messages and the must-leave notice with a two-line text,
// as the front end draws them; written to PNG files for a look. The QApplication comes from the
// front-end tests' main.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "core/client.h"
#include "frontend/qt/render.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "tests/support/render_pixels.h"
#include "ui/leave_dialogs.h"

namespace kavo {
namespace {

using testing::Near;
using testing::Of;
using testing::Pixel;

std::string Out(const std::string& name) { return std::string(KAVO_RENDER_OUT_DIR) + "/" + name; }

TEST(LeaveDialogsRender, TheConfirmationShowsTheMessageItWasOpenedWith) {
  struct Case {
    const char* file;
    bool inGame;
    const char* shown;
    int left, top;
  };
  for (const Case& k : {Case{"leave-question.png", false, "frmExit.Image_exit1", 60, 30},
                        Case{"leave-warning.png", true, "frmExit.Image_exit2", 20, 30}}) {
    SCOPED_TRACE(k.file);
    testing::ClientFixture f;
    BuildPictureIdTables(f.c());
    f.c().game.g_bInGame = k.inGame;
    frmExit& w = *f.c().forms.frmExit;
    ChooseExitMessage(f.c(), w);
    w.Show();
    const QImage image = qt::RenderForm(w);
    EXPECT_TRUE(image.save(QString::fromStdString(Out(k.file)), "PNG"));
    ASSERT_EQ(image.width(), 320);
    ASSERT_EQ(image.height(), 182);
    const PicturePtr art = testing::Form(k.shown);
    ASSERT_TRUE(art);
    // Every drawn (non-background) pixel of the message art stands where the art puts it.
    int compared = 0, matching = 0;
    for (int y = 0; y < art->height(); y += 2)
      for (int x = 0; x < art->width(); x += 2) {
        if (art->at(x, y).a < 255) continue;  // the window's background shows through
        ++compared;
        if (Near(Pixel(image, k.left + x, k.top + y), Of(*art, x, y))) ++matching;
      }
    EXPECT_GT(compared, 100);
    EXPECT_GT(matching, compared * 9 / 10);
    const Picture ok = testing::Resource(170);
    EXPECT_TRUE(Near(Pixel(image, 52 + 33, 128 + 13), Of(ok, 33, 13)));
    const Picture cancel = testing::Resource(172);
    EXPECT_TRUE(Near(Pixel(image, 194 + 33, 128 + 13), Of(cancel, 33, 13)));
  }
}

TEST(LeaveDialogsRender, TheNoticeWrapsItsTextInItsColourInsideTheLabel) {
  testing::ClientFixture f;
  BuildPictureIdTables(f.c());
  frmOtherExit& w = *f.c().forms.frmOtherExit;
  w.Label1.SetCaption("您的金币不够，请更换房间或充值后继续游戏！");
  w.Show();
  const QImage image = qt::RenderForm(w);
  EXPECT_TRUE(image.save(QString::fromStdString(Out("must-leave-notice.png")), "PNG"));
  ASSERT_EQ(image.width(), 319);
  ASSERT_EQ(image.height(), 180);
  // Text-coloured pixels: only inside the label's box, and on two separate bands of rows.
  const QColor text(255, 255, 192);
  int inside = 0, outside = 0, firstRow = -1, lastRow = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!Near(image.pixelColor(x, y), text)) continue;
      const bool in = x >= 32 && x < 32 + 257 && y >= 32 && y < 32 + 76;
      (in ? inside : outside)++;
      if (in) {
        if (firstRow < 0) firstRow = y;
        lastRow = y;
      }
    }
  EXPECT_GT(inside, 100);
  EXPECT_LT(outside, inside / 20);
  EXPECT_GT(lastRow - firstRow, 20) << "the text should wrap onto a second line";
  const PicturePtr ok = testing::Form("frmOtherExit.imgOK");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(Near(Pixel(image, 48 + 35, 112 + 14), Of(*ok, 35, 14)));
}

}  // namespace
}  // namespace kavo
