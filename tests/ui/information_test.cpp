// The player card: opened over a seat's portrait or labels with that user's values, placed by the
// seat at either scale, kept while shown, and hidden by the table's surfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardplay/layout.h"
#include "core/client.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "ui/information.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

class PlayerCardTest : public ::testing::Test {
 protected:
  PlayerCardTest() {
    BuildPictureIdTables(c());
    LayoutSeatControls(c());
    MainForm& m = c().Main();
    m.Move(1500, 900, 15360, 11520);
    m.Pic1.Move(30, 45, 15361, 11520);
    const char* names[4] = {"阿星", "小桃", "", "月光"};
    for (int p = 0; p < 4; ++p) {
      UserRecord& u = c().game.g_Users[p];
      u.nickname = names[p];
      u.sex = static_cast<std::uint8_t>(p % 2);
      u.location = "上海";
      u.points = 1500 + p;
      u.memberLevel = p;
      u.loginCount = 10 + p;
      u.disconnectCount = p;
      u.winCount = 7;
      u.lossCount = 5 + p;
    }
  }

  Client& c() { return f.c(); }
  Information* Card() { return c().forms.Information.IfLoaded(); }
  bool CardShown() { return Card() && Card()->Visible(); }

  testing::ClientFixture f;
};

TEST_F(PlayerCardTest, TheCardShowsTheUsersValuesBesideTheRowTitles) {
  c().game.g_Users[1].points = 2.5e15;
  Tou_MouseMove(c(), 1, 0, 0, 0, 0);
  ASSERT_TRUE(CardShown());
  std::vector<std::string> values;
  for (int i = 0; i < 9; ++i) values.push_back(Card()->Inf.At(i).Caption());
  EXPECT_EQ(values, (std::vector<std::string>{"小桃", "男", "上海", "2.5E+15", "1", "11", "1", "7", "6"}));
  c().forms.Information->Hide();
  Tou_MouseMove(c(), 0, 0, 0, 0, 0);
  EXPECT_EQ(Card()->Inf.At(1).Caption(), "女");
  EXPECT_EQ(Card()->Inf.At(3).Caption(), "1500");
  // Loaded: the values size themselves in a 12-point font on the art.
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(Card()->Inf.At(i).AutoSize());
    EXPECT_EQ(Card()->Inf.At(i).Font().Size, 12);
    EXPECT_EQ(Card()->Inf.At(i).BackStyle(), forms::kBackTransparent);
  }
}

TEST_F(PlayerCardTest, AnEmptySeatShowsNoCard) {
  Tou_MouseMove(c(), 2, 0, 0, 0, 0);
  EXPECT_FALSE(CardShown());
}

TEST_F(PlayerCardTest, TheCardStandsBySeatAtEitherScale) {
  struct Case {
    float scale;
    int index;
    double left, top;
  };
  // Table window at (1500, 900), Pic1 at (30, 45), 15361 x 11520 twips.
  for (Case k : {Case{1.0f, 0, 1530, 945 + 0.42 * 11520}, {0.78125f, 0, 1530, 945 + 0.3 * 11520},
                 {1.0f, 1, 1530, 945 + 0.11 * 11520}, {1.0f, 3, 1530 + 10240, 945 + 0.11 * 11520},
                 {0.78125f, 3, 1530 + 10240, 945 + 0.11 * 11520}}) {
    SCOPED_TRACE("position " + std::to_string(k.index) + " at " + std::to_string(k.scale));
    c().settings.g_sngScaleX = k.scale;
    c().forms.Information.Unload();
    Tou_MouseMove(c(), k.index, 0, 0, 0, 0);
    ASSERT_TRUE(CardShown());
    EXPECT_DOUBLE_EQ(Card()->Left(), k.left);
    EXPECT_DOUBLE_EQ(Card()->Top(), k.top);
  }
  // The top seat at a third of the table: 15361 rounds to even, then a whole third.
  c().game.g_Users[2].nickname = "老王";
  c().forms.Information.Unload();
  c().Main().Pic1.SetWidth(15360.5);
  Tou_MouseMove(c(), 2, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(Card()->Left(), 1530 + 5120);
}

TEST_F(PlayerCardTest, AShownCardStaysUntilASurfaceHidesIt) {
  MainForm& m = c().Main();
  m.Tou.OnMouseMove(1, 0, 0, 5, 5);
  ASSERT_TRUE(CardShown());
  const double left = Card()->Left();
  // The portrait and label arrays carry their events to the card. Straight on to another seat's labels: the first card stays as it was.
  m.Nid.OnMouseMove(3, 0, 0, 1, 1);
  m.Cash.OnMouseMove(0, 0, 0, 1, 1);
  EXPECT_EQ(Card()->Inf.At(0).Caption(), "小桃");
  EXPECT_EQ(Card()->Left(), left);

  // Each surface hides it, and the next hover opens the new seat's card.
  struct Surface {
    const char* name;
    forms::Control* control;
  };
  for (Surface s : {Surface{"Pic1", &m.Pic1}, {"imgDilan", &m.imgDilan}, {"imgDinglan", &m.imgDinglan}}) {
    SCOPED_TRACE(s.name);
    m.Tou.OnMouseMove(1, 0, 0, 5, 5);
    ASSERT_TRUE(CardShown());
    s.control->OnMouseMove(0, 0, 3, 3);
    EXPECT_FALSE(CardShown());
  }
  m.Level.OnMouseMove(3, 0, 0, 1, 1);
  EXPECT_EQ(Card()->Inf.At(0).Caption(), "月光");
  // A surface before any card was opened loads nothing.
  c().forms.Information.Unload();
  m.Pic1.OnMouseMove(0, 0, 3, 3);
  EXPECT_EQ(Card(), nullptr);
}

}  // namespace
}  // namespace kavo
