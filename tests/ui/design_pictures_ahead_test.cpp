// The table window's pictures decoded ahead, from the program's start: the window's making and
// load take every one of them on a screen of the table's size (the list names nothing they do not
// ask for), let go of the ones a smaller screen does not show, and show the same pictures as a
// window that decodes them itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/resources.h"
#include "tests/cardplay/play_fixture.h"
#include "ui/main_form.h"

namespace kavo {
namespace {

using Shown = std::vector<std::pair<std::string, PicturePtr>>;

Shown PicturesOf(MainForm& m) {
  Shown shown{{"Icon", m.Icon()},
              {"MouseIcon", m.MouseIcon()},
              {"Pic1", m.Pic1.Picture()},
              {"Skin", m.Skin.Picture()},
              {"imgDilan", m.imgDilan.Picture()},
              {"imgDinglan", m.imgDinglan.Picture()},
              {"ImgShuffle", m.ImgShuffle.Picture()},
              {"imgword1", m.imgword1.Picture()},
              {"imgword2", m.imgword2.Picture()},
              {"imgLocation", m.imgLocation.Picture()},
              {"Bank", m.Bank.Picture()},
              {"imgYqkuang", m.imgYqkuang.At(0).Picture()},
              {"Time_Img", m.Time_Img.Picture()},
              {"imgBeishu", m.imgBeishu.Picture()},
              {"Bird", m.Bird.Picture()},
              {"Imgwealth", m.Imgwealth.Picture()}};
  for (int i = 1; i <= 3; ++i) {
    shown.emplace_back("ImgClose_" + std::to_string(i), m.ImgClose.At(i).Picture());
    shown.emplace_back("ImgMin_" + std::to_string(i), m.ImgMin.At(i).Picture());
  }
  for (int i = 0; i <= 8; ++i) shown.emplace_back("AnNiu_" + std::to_string(i), m.AnNiu.At(i).Picture());
  for (int i = 0; i <= 5; ++i) shown.emplace_back("Operation_" + std::to_string(i), m.Operation.At(i).Picture());
  for (int i = 0; i <= 1; ++i) shown.emplace_back("jiaoPai_" + std::to_string(i), m.jiaoPai.At(i).Picture());
  return shown;
}

// Made and laid out at the table's own size (as the load does on a screen that large), or made and
// loaded on a screen of the size given; with the pictures decoded ahead or not.
struct Table : testing::PlayTest {
  explicit Table(bool ahead) : PlayTest((Ahead(ahead), 1.0f)) {}
  Table(bool ahead, int widthPx, int heightPx) : PlayTest((Ahead(ahead), 1.0f), true, widthPx, heightPx) {}
  static void Ahead(bool ahead) {
    if (ahead) MainForm::DecodePicturesAhead();
  }
  void TestBody() override {}
  using PlayTest::m;
};

TEST(DesignPicturesAhead, TheWindowTakesEveryOneAndShowsWhatItWouldDecodeItself) {
  // Copies: the window shares a resource's picture while any control shows it (so a second window
  // beside these would decode none of them).
  Shown itself = PicturesOf(Table(false).m());
  for (auto& [name, picture] : itself)
    if (picture) picture = std::make_shared<const Picture>(*picture);
  ASSERT_EQ(EmbeddedAheadNotTaken(), 0u);
  Table ahead(true);
  EXPECT_EQ(EmbeddedAheadNotTaken(), 0u) << "listed, but not asked for";
  const Shown shown = PicturesOf(ahead.m());
  ASSERT_EQ(shown.size(), itself.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_TRUE(shown[i].second && itself[i].second) << shown[i].first;
    EXPECT_EQ(shown[i].second->width(), itself[i].second->width()) << shown[i].first;
    EXPECT_EQ(shown[i].second->pixels(), itself[i].second->pixels()) << shown[i].first;
  }
}

TEST(DesignPicturesAhead, ASmallerScreensLoadLetsGoOfThoseItDoesNotShow) {
  Table ahead(true, 800, 600);
  EXPECT_EQ(EmbeddedAheadNotTaken(), 0u);
  EXPECT_NE(ahead.m().AnNiu.At(1).Picture(), nullptr);
}

}  // namespace
}  // namespace kavo
