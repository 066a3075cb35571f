// The hint button and the wildcard choice through the Qt front end offscreen: a hinted play stands
// a fifth of a card above the hand, and the choice window shows its readings over its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <memory>

#include "frontend/qt/qt_loop.h"
#include "frontend/qt/render.h"
#include "frontend/qt/window_host.h"
#include "tests/cardplay/play_fixture.h"
#include "tests/support/render_pixels.h"
#include "ui/frm_select.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::Near;
using testing::Of;
using testing::Pixel;
using testing::PlayCard;
using testing::PlayWildCard;
using testing::ShowsAt;

std::string OutFile(const std::string& name) { return std::string(KAVO_RENDER_OUT_DIR) + "/" + name; }

class ButtonsRender : public testing::PlayTest {
 protected:
  explicit ButtonsRender(float scale = 1.0f) : PlayTest(scale, true) {
    host_ = std::make_unique<qt::WindowHost>(f.desktop, qtLoop_);
    m().SetWindowState(forms::kWindowNormal);
    QApplication::processEvents();
    Connect();
    c().game.g_bLoggedIn = true;
    c().table.custom[0].seatMask = 1;
  }
  ~ButtonsRender() override {
    host_.reset();
    QApplication::processEvents();
  }
  forms::Image& Slot(int k) { return m().cardImage0.At(c().table.custom[0].slots[k].imageIndex); }

  // Ten cards, Q down to 3; against a single 9 the first hint is the 10 (slot 2).
  void CheckHintedCard(const char* png) {
    std::vector<std::int32_t> hand;
    for (int r = 12; r >= 3; --r) hand.push_back(PlayCard(r, 1 << (r % 4), static_cast<std::uint8_t>(0x20 + r)));
    Deal(hand);
    TurnComes();
    LastPlay(1, {9});
    Operation_Click(c(), 1);
    const forms::Image& hinted = Slot(2);
    const double rest = c().table.g_nHandTop;
    EXPECT_DOUBLE_EQ(hinted.Top(), rest - hinted.Height() / 5);
    const QImage img = qt::RenderForm(m());
    EXPECT_TRUE(img.save(QString::fromStdString(OutFile(png)), "PNG"));
    const Picture face = *hinted.Picture();
    // Its face at the raised top, over the strip its neighbour leaves; the neighbours at rest.
    for (int py : {2, face.height() / 4}) EXPECT_TRUE(ShowsAt(img, face, hinted.Left(), hinted.Top(), 4, py)) << py;
    const forms::Image& left = Slot(1);
    EXPECT_DOUBLE_EQ(left.Top(), rest);
    EXPECT_TRUE(ShowsAt(img, *left.Picture(), left.Left(), left.Top(), 4, 2));
    EXPECT_FALSE(ShowsAt(img, *left.Picture(), left.Left(), hinted.Top(), 4, 2));
  }

  qt::QtLoop qtLoop_;
  std::unique_ptr<qt::WindowHost> host_;
};

TEST_F(ButtonsRender, AHintedCardStandsAFifthOfACardHigher) { CheckHintedCard("hint-raised.png"); }

TEST_F(ButtonsRender, TheChoiceWindowWithTwoReadings) {
  Deal({PlayCard(6, 1, 0x21), PlayCard(7, 2, 0x22), PlayWildCard(12, 4, 0x93)});
  TurnComes();
  for (int k = 0; k < 3; ++k) Slot(k).SetTop(c().table.g_nHandTop - Slot(k).Height() / 5);
  PlaySelectedCards(c(), 0);
  frmSelect* window = c().forms.frmSelect.IfLoaded();
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  const QImage img = qt::RenderForm(*window);
  EXPECT_TRUE(img.save(QString::fromStdString(OutFile("choice-two.png")), "PNG"));
  EXPECT_EQ(img.width(), 278);
  EXPECT_EQ(img.height(), 200);
  const QColor label(0xFF, 0xE0, 0xC0);
  // The two readings' labels lie light orange at their edges (the text sits in the middle); the
  // third place, the page button's and the frame's corner show the window's picture.
  const auto pic = testing::Form("frmSelect.Picture");
  ASSERT_TRUE(pic);
  for (int k = 0; k < 2; ++k) {
    const forms::Label& l = window->lbSelect.At(k);
    EXPECT_TRUE(Near(Pixel(img, l.Left() / 15 + 3, l.Top() / 15 + 3), label)) << k;
  }
  const forms::Label& third = window->lbSelect.At(2);
  EXPECT_TRUE(Near(Pixel(img, third.Left() / 15 + 3, third.Top() / 15 + 3), Of(*pic, third.Left() / 15 + 3, third.Top() / 15 + 3)));
  EXPECT_TRUE(Near(Pixel(img, window->lbCancel.Left() / 15 + 2, window->lbCancel.Top() / 15 + 2), label));
  EXPECT_TRUE(Near(Pixel(img, 5, 5), Of(*pic, 5, 5)));
}

class SmallButtonsRender : public ButtonsRender {
 protected:
  SmallButtonsRender() : ButtonsRender(0.78125f) {}
};

TEST_F(SmallButtonsRender, AHintedCardStandsAFifthOfACardHigher) { CheckHintedCard("hint-raised-small.png"); }

}  // namespace
}  // namespace kavo
