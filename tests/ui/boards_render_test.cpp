// The Score and History boards as the front end draws them, filled as after a few hands at a
// table with Chinese nicknames: written to PNG files for a look, and checked at pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <string>

#include "frontend/qt/qt_convert.h"
#include "frontend/qt/render.h"
#include "frontend/qt/text_metrics.h"
#include "services/text_routines.h"
#include "tests/support/board_fill.h"
#include "tests/support/client_fixture.h"
#include "tests/ui/qt_measure.h"

namespace kavo {
namespace {

// Compares by the sum of the three channel differences, not channel by channel, with the limit
// included: (240, 240, 118) against (255, 255, 128) gives 15 + 15 + 10 = 40 and still passes the
// default. Alpha is ignored.
bool Near(const QColor& got, int r, int g, int b, int tolerance = 40) {
  return std::abs(got.red() - r) + std::abs(got.green() - g) + std::abs(got.blue() - b) <= tolerance;
}

// Pixels of a rectangle near a colour.
int CountNear(const QImage& img, const forms::Control& ctl, int r, int g, int b) {
  int n = 0;
  // The start is cut down to a whole pixel while the end stays fractional, so partly covered edge
  // pixels count too: Left 10.5 and Width 20 give columns 10 to 30.
  for (int y = static_cast<int>(ctl.Top()); y < ctl.Top() + ctl.Height(); ++y)
    for (int x = static_cast<int>(ctl.Left()); x < ctl.Left() + ctl.Width(); ++x)
      if (Near(img.pixelColor(x, y), r, g, b)) ++n;
  return n;
}

// The rightmost column of a list row that holds a pixel of text (far from the background).
int RightmostInk(const QImage& img, const forms::ListBox& list, int row) {
  const int top = static_cast<int>(list.Top() + row * list.ItemHeightPx());
  for (int x = static_cast<int>(list.Left() + list.Width()) - 1; x >= list.Left(); --x)
    for (int y = top; y < top + list.ItemHeightPx(); ++y)
      if (!Near(img.pixelColor(x, y), 158, 121, 81, 120)) return x;
  return -1;
}

// Each test runs once per scale, on a client that is created but not started; the tests fill and
// show the boards themselves.
class BoardsRender : public ::testing::TestWithParam<float> {
 protected:
  BoardsRender() : c(f.c()) {
    f.desktop.SetFrontEnd(&measure);
    const float scale = GetParam();
    // The small scale gets a screen of 800 by 600 pixels, given as 12000 by 9000 units at 15 to
    // the pixel.
    if (scale < 1) f.desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    c.settings.g_sngScaleX = c.settings.g_sngScaleY = scale;
    BuildPictureIdTables(c);
  }
  // The desktop holds a plain pointer to measure, which is destroyed before f, so it is detached
  // while both still exist.
  ~BoardsRender() override { f.desktop.SetFrontEnd(nullptr); }

  std::string Out(const std::string& name) const {
    // The suffix keeps the two scales from overwriting each other's picture.
    return std::string(KAVO_RENDER_OUT_DIR) + "/" + name + (GetParam() < 1 ? "-small" : "") + ".png";
  }

  // Must stay declared before c, which is bound to this fixture's client during construction.
  testing::ClientFixture f;
  Client& c;
  testing::QtMeasure measure;
};

TEST_P(BoardsRender, TheScoreBoardShowsNamesPortraitsListsAndRedResults) {
  testing::BoardHand hand = testing::SampleHand(1);
  hand.colours = {forms::VbRgb(255, 255, 255), forms::VbRgb(255, 255, 0), forms::VbRgb(0, 0, 0),
                  forms::VbRgb(255, 255, 255)};
  testing::FillBoard(c, hand);
  Score& score = *c.forms.Score;
  score.Show();
  const QImage img = qt::RenderForm(score);
  ASSERT_TRUE(img.save(QString::fromStdString(Out("score-board")), "PNG"));
  // The size is the same at both scales. The picture is already saved here, so a wrong size still
  // leaves a PNG to look at.
  ASSERT_EQ(img.width(), 634);
  ASSERT_EQ(img.height(), 495);

  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(CountNear(img, score.ID.At(p), 255, 255, 128), 20);
    // A name may not reach past the right edge of the list of the same seat.
    EXPECT_LE(score.ID.At(p).Left() + score.ID.At(p).Width(), score.State.At(p).Left() + score.State.At(p).Width());
    // The portrait fills its frame.
    const forms::Image& tou = score.Tou.At(p);
    const Picture& portrait = *score.Tou.At(p).Picture();
    EXPECT_TRUE(Near(img.pixelColor(static_cast<int>(tou.Left() + 19), static_cast<int>(tou.Top() + 19)),
                     portrait.at(portrait.width() / 2, portrait.height() / 2).r,
                     portrait.at(portrait.width() / 2, portrait.height() / 2).g,
                     portrait.at(portrait.width() / 2, portrait.height() / 2).b, 60));
    // Below the last line the list shows its background; its lines show in their colour.
    const forms::ListBox& lines = score.State.At(p);
    EXPECT_TRUE(Near(img.pixelColor(static_cast<int>(lines.Left() + 70), static_cast<int>(lines.Top() + 300)), 158, 121,
                     81, 6));
    const QColor ink = qt::ToQColor(hand.colours[p]);
    // The background cannot be counted as text: even yellow, the closest of these inks, is 97 +
    // 134 + 81 = 312 away from it, against a limit of 40.
    EXPECT_GT(CountNear(img, lines, ink.red(), ink.green(), ink.blue()), 50);
    EXPECT_GT(CountNear(img, score.State.At(p + 4), 255, 0, 0), 30);
  }
}

TEST_P(BoardsRender, TheHistoryBoardShowsRightAlignedHandsResultsAndRedTotals) {
  testing::FillBoard(c, testing::SampleHand(0));
  Hero& hero = *c.forms.Hero;
  for (int p = 0; p < 4; ++p) {
    // Names and portraits are taken from the Score board, so FillBoard has to run first.
    hero.ID.At(p).SetCaption(c.forms.Score->ID.At(p).Caption());
    hero.Tou.At(p).SetPicture(c.forms.Score->Tou.At(p).Picture());
  }
  int totals[4] = {};
  for (int hand = 1; hand <= 12; ++hand) {
    hero.Num.AddItem(PadLeft(std::to_string(hand), 12));
    for (int p = 0; p < 4; ++p) {
      // Even seats win and odd seats lose, by 150 to 750: hand 1 gives seat 0 150 * 2 = 300 and
      // seat 1 -150 * 3 = -450. After twelve hands their totals are 5250 and -5550, so the red
      // check below covers both signs.
      const int result = (p % 2 ? -1 : 1) * 150 * ((hand + p) % 5 + 1);
      totals[p] += result;
      hero.Grade.At(p).AddItem(std::to_string(result));
    }
  }
  for (int p = 0; p < 4; ++p) {
    hero.sunScore.At(p).SetVisible(true);
    hero.sunScore.At(p).SetCaption(std::to_string(totals[p]));
  }
  hero.Show();
  const QImage img = qt::RenderForm(hero);
  ASSERT_TRUE(img.save(QString::fromStdString(Out("history-board")), "PNG"));
  ASSERT_EQ(img.width(), 666);
  ASSERT_EQ(img.height(), 482);

  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(CountNear(img, hero.ID.At(p), 255, 255, 128), 20);
    EXPECT_GT(CountNear(img, hero.sunScore.At(p), 255, 0, 0), 20);
    const forms::ListBox& grade = hero.Grade.At(p);
    EXPECT_TRUE(Near(img.pixelColor(static_cast<int>(grade.Left() + 60), static_cast<int>(grade.Top() + 300)), 158, 121,
                     81, 6));
  }
  // Hand numbers end at the same column, twelve half-width cells in: "1" and "11", "2" and "12"
  // (the same last digit, so the same last ink).
  EXPECT_GT(RightmostInk(img, hero.Num, 0), hero.Num.Left() + 80);
  // Rows count from 0, so rows 0 and 10 hold hands 1 and 11. The check above also rules out two
  // blank rows matching at -1.
  EXPECT_EQ(RightmostInk(img, hero.Num, 0), RightmostInk(img, hero.Num, 10));
  EXPECT_EQ(RightmostInk(img, hero.Num, 1), RightmostInk(img, hero.Num, 11));
  // Hands 9 and 10 end in different digits, whose ink may stop up to two pixels apart.
  EXPECT_NEAR(RightmostInk(img, hero.Num, 8), RightmostInk(img, hero.Num, 9), 2);
}

// The names are spelled out because a test name cannot contain the point of 0.78125.
INSTANTIATE_TEST_SUITE_P(Scales, BoardsRender, ::testing::Values(1.0f, 0.78125f),
                         [](const auto& info) { return info.param < 1 ? std::string("Small") : std::string("Full"); });

}  // namespace
}  // namespace kavo
