// The props plug-in's pictures and texts on the table as the front end draws them, at both scales,
// with our own plug-in in table mode: the user's chests with the prompt, the yellow count-up of a
// reward, and a plug-in notice. Written to PNG files for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <memory>
#include <optional>
#include <string>

#include "frontend/qt/qt_loop.h"
#include "frontend/qt/render.h"
#include "frontend/qt/window_host.h"
#include "props/props_binding.h"
#include "tests/cardplay/play_fixture.h"
#include "tests/peers/gadrel.h"
#include "tests/support/render_pixels.h"

namespace kavo {
namespace {

using testing::ShowsAt;

std::string OutFile(const std::string& name) { return std::string(KAVO_RENDER_OUT_DIR) + "/" + name; }

class PropsRender : public testing::PlayTest, public ::testing::WithParamInterface<float> {
 protected:
  PropsRender() : PlayTest(GetParam(), true) {
    host_ = std::make_unique<qt::WindowHost>(f.desktop, qtLoop_);
    m().SetWindowState(forms::kWindowNormal);
    QApplication::processEvents();
    c().game.g_bLoggedIn = true;
    c().props.g_PropPlugin = com::ObjectRef::Local(std::make_unique<peers::Gadrel>(std::nullopt, ""));
    up_ = InitGameDll(c());
  }
  ~PropsRender() override {
    host_.reset();
    QApplication::processEvents();
  }
  std::string Png(const char* name) const { return OutFile(std::string(name) + (GetParam() < 1 ? "-small.png" : ".png")); }

  // Pixels inside the label's box that are near the colour.
  int InLabel(const QImage& img, const QColor& colour) {
    const forms::Label& lb = m().LbProp;
    int n = 0;
    for (int y = static_cast<int>(lb.Top()); y < lb.Top() + lb.Height(); ++y)
      for (int x = static_cast<int>(lb.Left()); x < lb.Left() + lb.Width(); ++x)
        if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && testing::Near(img.pixelColor(x, y), colour)) ++n;
    return n;
  }

  bool up_ = false;
  qt::QtLoop qtLoop_;
  std::unique_ptr<qt::WindowHost> host_;
};

TEST_P(PropsRender, TheUsersChestsWithThePrompt) {
  ASSERT_TRUE(up_);
  ASSERT_EQ(c().props.Prop_GameDllState, 2);
  c().props.g_sRewardInfo[0][0] = "我";
  c().props.g_dblPropBonus[0] = 100;
  const QImage before = qt::RenderForm(m());
  PlayBaoXiang(c());
  QApplication::processEvents();
  const QImage img = qt::RenderForm(m());
  EXPECT_TRUE(img.save(QString::fromStdString(Png("props-chests")), "PNG"));
  const Picture& chest = *c().props.g_picChestClosed;
  for (int k = 0; k < 5; ++k) {
    const forms::Image& image = m().ImgProp.At(k);
    // The gold lock in the middle, the wooden body below it.
    EXPECT_TRUE(ShowsAt(img, chest, image.Left(), image.Top(), chest.width() / 2, chest.height() * 2 / 5 + 2)) << k;
    EXPECT_TRUE(ShowsAt(img, chest, image.Left(), image.Top(), chest.width() / 4, chest.height() * 4 / 5)) << k;
  }
  // The prompt's two lines drawn inside its box over the table.
  const forms::Label& lb = m().LbProp;
  int changed = 0;
  for (int y = static_cast<int>(lb.Top()); y < lb.Top() + lb.Height(); ++y)
    for (int x = static_cast<int>(lb.Left()); x < lb.Left() + lb.Width(); ++x)
      if (img.pixelColor(x, y) != before.pixelColor(x, y)) ++changed;
  EXPECT_GT(changed, 100);
  EXPECT_EQ(lb.Caption(), "请选择一个宝箱打开\r\n5");
}

TEST_P(PropsRender, TheRewardCountsUpInYellow) {
  ASSERT_TRUE(up_);
  c().props.g_sRewardInfo[0][0] = "我";
  c().props.g_dblPropBonus[0] = 100;
  PlayBaoXiang(c());
  ImgProp_Click(c(), 1);
  for (int i = 0; i < 10; ++i) TimerProp_Timer(c());
  QApplication::processEvents();
  const QImage img = qt::RenderForm(m());
  EXPECT_TRUE(img.save(QString::fromStdString(Png("props-countup")), "PNG"));
  EXPECT_EQ(m().LbProp.Caption(), "我 45金币");
  EXPECT_GT(InLabel(img, QColor(255, 255, 0)), 30);
}

TEST_P(PropsRender, APlugInNotice) {
  ASSERT_TRUE(up_);
  const double k = GetParam();
  std::string text = "欢迎使用道具，祝您游戏愉快";
  std::vector<long> geometry{static_cast<long>(300 * k), static_cast<long>(40 * k), static_cast<long>(362 * k), static_cast<long>(150 * k)};
  std::vector<long> style{0, 0, 14, 0xFF00FF, 2};
  ShowPropMessage(c(), text, geometry, style);
  QApplication::processEvents();
  const QImage img = qt::RenderForm(m());
  EXPECT_TRUE(img.save(QString::fromStdString(Png("props-notice")), "PNG"));
  EXPECT_GT(InLabel(img, QColor(255, 0, 255)), 50);
  // Nothing of its colour outside the box.
  int outside = 0;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) {
      const forms::Label& lb = m().LbProp;
      const bool inside = x >= lb.Left() && x < lb.Left() + lb.Width() && y >= lb.Top() && y < lb.Top() + lb.Height();
      if (!inside && testing::Near(img.pixelColor(x, y), QColor(255, 0, 255))) ++outside;
    }
  EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PropsRender, ::testing::Values(1.0f, 0.78125f),
                         [](const ::testing::TestParamInfo<float>& i) { return i.param < 1 ? std::string("Small") : std::string("Full"); });

}  // namespace
}  // namespace kavo
