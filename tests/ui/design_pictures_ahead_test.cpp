// The table window's pictures decoded ahead, from the program's start: the window's making takes
// every one of them (the list names nothing it does not ask for), and shows the same pictures as a
// window whose making decodes them itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/resources.h"
#include "tests/support/client_fixture.h"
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
  return shown;
}

TEST(DesignPicturesAhead, TheWindowTakesEveryOneAndShowsWhatItWouldDecodeItself) {
  Shown itself;
  {
    testing::ClientFixture f;
    itself = PicturesOf(f.c().Main());
  }
  ASSERT_EQ(EmbeddedAheadNotTaken(), 0u);
  MainForm::DecodePicturesAhead();
  EXPECT_GT(EmbeddedAheadNotTaken(), 20u);
  testing::ClientFixture f;
  MainForm& m = f.c().Main();
  // The table picture and the frame's skin are taken when first asked for.
  EXPECT_EQ(EmbeddedAheadNotTaken(), 2u);
  const Shown ahead = PicturesOf(m);
  EXPECT_EQ(EmbeddedAheadNotTaken(), 0u);
  ASSERT_EQ(ahead.size(), itself.size());
  for (std::size_t i = 0; i < ahead.size(); ++i) {
    ASSERT_TRUE(ahead[i].second && itself[i].second) << ahead[i].first;
    EXPECT_EQ(ahead[i].second->width(), itself[i].second->width()) << ahead[i].first;
    EXPECT_EQ(ahead[i].second->pixels(), itself[i].second->pixels()) << ahead[i].first;
  }
}

}  // namespace
}  // namespace kavo
