#include <gtest/gtest.h>

#include <vector>

#include "platform/errors/errors.h"
#include "tests/platform/forms/forms_fixture.h"

namespace kavo::forms::testing {
namespace {

struct TableForm : PixelTableForm {
  using PixelTableForm::PixelTableForm;
  ControlArray<Image> cardImage0{Pic1, "cardImage0"};
  ControlArray<Label> lbfont{Pic1, "lbfont", 3};
};

int ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return static_cast<int>(e.number());
  }
  return 0;
}

class ControlArrays : public FormsTest {
 protected:
  void SetUp() override { table.Load(); }
  TableForm table{desktop};
};

TEST_F(ControlArrays, LoadCopiesMemberZerosCurrentStateAndStartsHiddenInFront) {
  Image& first = table.cardImage0.At(0);
  PicturePtr face = MakePicture(71, 96);
  PicturePtr cursor = MakePicture(32, 32);
  first.SetStretch(true);
  first.SetPicture(face);
  first.Move(5.5, 7.25, 86, 118);
  first.SetFontSize(18);
  first.SetFontBold(true);
  first.SetForeColor(VbRgb(255, 0, 0));
  first.SetBackColor(VbRgb(0, 0, 255));
  first.SetMousePointer(kPointerCustom);
  first.SetMouseIcon(cursor);
  first.SetToolTipText("牌");

  Image& second = table.cardImage0.Load(1);
  EXPECT_EQ(second.Index(), 1);
  EXPECT_EQ(second.Name(), "cardImage0");
  EXPECT_EQ(&second.Host(), &table.Pic1);
  EXPECT_FALSE(second.Visible());
  EXPECT_TRUE(first.Visible());
  EXPECT_EQ(second.Picture(), face);
  EXPECT_TRUE(second.Stretch());
  EXPECT_DOUBLE_EQ(second.Left(), 5.5);
  EXPECT_DOUBLE_EQ(second.Top(), 7.25);
  EXPECT_DOUBLE_EQ(second.Width(), 86);
  EXPECT_DOUBLE_EQ(second.Height(), 118);
  EXPECT_EQ(second.Font(), first.Font());
  EXPECT_EQ(second.ForeColor(), VbRgb(255, 0, 0));
  EXPECT_EQ(second.BackColor(), VbRgb(0, 0, 255));
  EXPECT_EQ(second.MousePointer(), kPointerCustom);
  EXPECT_EQ(second.MouseIcon(), cursor);
  EXPECT_EQ(second.ToolTipText(), "牌");
  EXPECT_EQ(table.Pic1.Children().back(), &second);

  // Each Load copies what member 0 is now; earlier copies keep theirs.
  first.SetWidth(60);
  Image& third = table.cardImage0.Load(2);
  EXPECT_DOUBLE_EQ(third.Width(), 60);
  EXPECT_DOUBLE_EQ(second.Width(), 86);
}

TEST_F(ControlArrays, MissingExistingAndDesignMembersRaiseTheToolkitsErrors) {
  EXPECT_EQ(ErrorNumber([&] { table.cardImage0.Load(0); }), 360);
  table.cardImage0.Load(4);
  EXPECT_EQ(ErrorNumber([&] { table.cardImage0.Load(4); }), 360);
  EXPECT_EQ(ErrorNumber([&] { table.cardImage0.At(3); }), 340);
  EXPECT_EQ(ErrorNumber([&] { table.cardImage0(-1); }), 340);
  EXPECT_EQ(ErrorNumber([&] { table.cardImage0.Load(-1); }), 340);
  EXPECT_EQ(ErrorNumber([&] { table.cardImage0.Unload(0); }), 362);
  EXPECT_EQ(ErrorNumber([&] { table.lbfont.Unload(2); }), 362);
  EXPECT_EQ(ErrorNumber([&] { table.cardImage0.Unload(3); }), 340);

  EXPECT_EQ(table.cardImage0.LBound(), 0);
  EXPECT_EQ(table.cardImage0.UBound(), 4);
  EXPECT_EQ(table.cardImage0.Count(), 2);
  EXPECT_EQ(table.lbfont.UBound(), 2);

  Image* member = &table.cardImage0.At(4);
  table.cardImage0.Unload(4);
  EXPECT_FALSE(table.cardImage0.Exists(4));
  EXPECT_EQ(std::count(table.Pic1.Children().begin(), table.Pic1.Children().end(), member), 0);
  EXPECT_EQ(table.cardImage0.UBound(), 0);
  table.cardImage0.Load(4);  // loadable again after its unload
  EXPECT_EQ(table.cardImage0.Count(), 2);

  std::vector<int> order;
  for (Image& m : table.cardImage0) order.push_back(m.Index());
  EXPECT_EQ(order, (std::vector<int>{0, 4}));
}

TEST_F(ControlArrays, EventsOfMembersCarryTheirIndex) {
  table.Show();
  for (int k = 1; k <= 3; ++k) {
    Image& m = table.cardImage0.Load(k);
    m.Move(100 * k, 200, 86, 118);
    m.SetVisible(true);
  }
  std::vector<int> downs, clicks;
  table.cardImage0.OnMouseDown = [&](int index, int button, int, double, double) {
    downs.push_back(index * 10 + button);
  };
  table.cardImage0.OnClick = [&](int index) { clicks.push_back(index); };
  desktop.MouseDown(table, 210, 250, kRightButton, 0);
  desktop.MouseUp(table, 210, 250, kRightButton, 0);
  desktop.MouseDown(table, 330, 210, kLeftButton, 0);
  desktop.MouseUp(table, 330, 210, kLeftButton, 0);
  EXPECT_EQ(downs, (std::vector<int>{22, 31}));
  EXPECT_EQ(clicks, (std::vector<int>{2, 3}));
}

TEST_F(ControlArrays, UnloadingAMemberInsideItsOwnHandlerIsSafe) {
  table.Show();
  Image& m = table.cardImage0.Load(1);
  m.Move(10, 10, 50, 50);
  m.SetVisible(true);
  bool stillReadable = false;
  table.cardImage0.OnMouseDown = [&](int index, int, int, double, double) {
    Image& self = table.cardImage0.At(index);
    table.cardImage0.Unload(index);
    stillReadable = self.Width() == 50;  // the object outlives the handler that unloaded it
  };
  int upsSeen = 0;
  table.cardImage0.OnMouseUp = [&](int, int, int, double, double) { ++upsSeen; };
  desktop.MouseDown(table, 20, 20, kLeftButton, 0);
  EXPECT_TRUE(stillReadable);
  EXPECT_FALSE(table.cardImage0.Exists(1));
  desktop.MouseUp(table, 20, 20, kLeftButton, 0);
  EXPECT_EQ(upsSeen, 0);  // the press's control is gone; nothing reaches it
  loop.RunPending();
}

struct TimerForm : Form {
  explicit TimerForm(Desktop& d) : Form(d, "frmTimers") {
    Ticks.At(0).SetInterval(50);
    Ticks.At(0).SetEnabled(true);  // enabled in the design, counting only once loaded
  }
  ControlArray<Timer> Ticks{*this, "Ticks"};
};

TEST_F(FormsTest, LoadedTimerMembersCountFromTheirLoadAndReportTheirIndex) {
  TimerForm f(desktop);
  std::vector<std::pair<int, std::int64_t>> fired;
  f.Ticks.OnTimer = [&](int index) { fired.push_back({index, loop.MonoMs()}); };
  loop.Advance(130);
  EXPECT_TRUE(fired.empty());  // no counting before the form is loaded
  f.Load();                    // the count starts here
  loop.Advance(30);
  f.Ticks.Load(1).SetInterval(40);
  loop.Advance(60);
  EXPECT_EQ(fired, (std::vector<std::pair<int, std::int64_t>>{{0, 180}, {1, 200}}));
  f.Ticks.At(0).SetEnabled(false);
  f.Ticks.Unload(1);
  loop.Advance(500);
  EXPECT_EQ(fired.size(), 2u);
}

}  // namespace
}  // namespace kavo::forms::testing
