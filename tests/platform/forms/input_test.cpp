#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors/errors.h"
#include "tests/platform/forms/forms_fixture.h"

namespace kavo::forms::testing {
namespace {

// The table window in small: a framed-less form in twips; the surface Pic1 in pixels 8 pixels in
// and 20 down (as inside the painted frame); in it images, a nested picture box in twips, a list.
struct Table : Form {
  explicit Table(Desktop& d, std::vector<std::string>& log) : Form(d, "MainForm"), log_(log) {
    SetBorderStyle(kBorderNone);
    Move(0, 0, 15360, 11520);
    Pic1.SetBorderStyle(0);
    Pic1.SetScaleMode(kScalePixels);
    Pic1.Move(120, 300, 15120, 11100);
    back.Move(100, 100, 86, 118);
    front.Move(150, 100, 86, 118);
    Inner.SetScaleMode(kScaleTwips);
    Inner.Move(400, 300, 200, 100);  // a 2-pixel border
    inInner.Move(300, 300, 300, 300);  // twips: 20..40 px inside Inner
    list.Move(600, 100, 100, 100);
    onList.Move(620, 120, 20, 20);  // a graphical control never covers a windowed one
    LbMove.Move(0, 0, 3135, 345);
    Wire(back, "back");
    Wire(front, "front");
    Wire(inInner, "inInner");
    Wire(onList, "onList");
    Wire(LbMove, "LbMove");
    Pic1.OnMouseDown = [this](int b, int, double x, double y) { Log("Pic1 down", b, x, y); };
    Inner.OnMouseDown = [this](int b, int, double x, double y) { Log("Inner down", b, x, y); };
    list.OnMouseDown = [this](int b, int, double x, double y) { Log("list down", b, x, y); };
  }
  void Wire(Control& c, const std::string& name) {
    c.OnMouseDown = [this, name](int b, int, double x, double y) { Log(name + " down", b, x, y); };
    c.OnMouseMove = [this, name](int b, int, double x, double y) { Log(name + " move", b, x, y); };
    c.OnMouseUp = [this, name](int b, int, double x, double y) { Log(name + " up", b, x, y); };
    c.OnClick = [this, name] { log_.push_back(name + " click"); };
    c.OnDblClick = [this, name] { log_.push_back(name + " dblclick"); };
  }
  void Log(const std::string& what, int b, double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %d %g,%g", what.c_str(), b, x, y);
    log_.push_back(buf);
  }
  void Form_MouseDown(int b, int, double x, double y) override { Log("form down", b, x, y); }
  void Form_Click() override { log_.push_back("form click"); }

  Label LbMove{*this, "LbMove"};
  PictureBox Pic1{*this, "Pic1"};
  Image back{Pic1, "back"};
  ListBox list{Pic1, "list"};
  Image front{Pic1, "front"};
  PictureBox Inner{Pic1, "Inner"};
  Image inInner{Inner, "inInner"};
  Image onList{Pic1, "onList"};
  std::vector<std::string>& log_;
};

class Input : public FormsTest {
 protected:
  void SetUp() override { t.Show(); }
  // A press and release at a point of Pic1 (its pixels).
  void ClickPic1(double x, double y, int button = kLeftButton) {
    desktop.MouseDown(t, 8 + x, 20 + y, button, 0);
    desktop.MouseUp(t, 8 + x, 20 + y, button, 0);
  }
  std::string FirstDown() {
    for (auto& l : log)
      if (l.find(" down ") != std::string::npos) return l.substr(0, l.find(" down "));
    return "none";
  }
  std::string WhoGetsPressAt(double x, double y) {
    log.clear();
    ClickPic1(x, y);
    return FirstDown();
  }
  std::vector<std::string> log;
  Table t{desktop, log};
};

TEST_F(Input, APressReachesTheTopmostVisibleEnabledControlUnderIt) {
  EXPECT_EQ(WhoGetsPressAt(160, 150), "front");
  t.front.ZOrder(1);
  EXPECT_EQ(WhoGetsPressAt(160, 150), "back");
  t.back.SetVisible(false);  // hidden: skipped
  EXPECT_EQ(WhoGetsPressAt(160, 150), "front");
  t.back.SetVisible(true);
  t.front.ZOrder(0);
  // Disabled: its container takes the press, not the control below it.
  t.front.SetEnabled(false);
  EXPECT_EQ(WhoGetsPressAt(160, 150), "Pic1");
  t.front.SetEnabled(true);
  EXPECT_EQ(WhoGetsPressAt(120, 150), "back");
  EXPECT_EQ(WhoGetsPressAt(50, 50), "Pic1");
  EXPECT_EQ(WhoGetsPressAt(625, 125), "list");  // windowed above graphical, whatever the order
  // Nested: inside Inner's border, on its image, and on Inner itself.
  EXPECT_EQ(WhoGetsPressAt(430, 330), "inInner");
  EXPECT_EQ(WhoGetsPressAt(405, 305), "Inner");
  EXPECT_EQ(WhoGetsPressAt(401, 301), "Inner");  // the border
  t.Inner.SetEnabled(false);
  EXPECT_EQ(WhoGetsPressAt(430, 330), "Pic1");
  t.Inner.SetEnabled(true);
  t.Inner.SetVisible(false);
  EXPECT_EQ(WhoGetsPressAt(430, 330), "Pic1");
  // Outside the surface: the form, unless a control of the form is there. The surface, windowed,
  // covers the graphical drag strip where they overlap.
  log.clear();
  desktop.MouseDown(t, 100, 10, kLeftButton, 0);
  desktop.MouseUp(t, 100, 10, kLeftButton, 0);
  EXPECT_EQ(FirstDown(), "LbMove");
  log.clear();
  desktop.MouseDown(t, 100, 21, kLeftButton, 0);
  EXPECT_EQ(FirstDown(), "Pic1");
}

TEST_F(Input, MouseCoordinatesAreInTheRightUnitFromTheRightOrigin) {
  t.Inner.OnMouseDown = [this](int b, int, double x, double y) { t.Log("Inner down", b, x, y); };
  struct Case {
    double x, y;  // form client pixels
    std::string expected;
  } cases[] = {
      {8 + 160.5, 20 + 150, "front down 1 10.5,50"},   // image: container pixels from its corner
      {8 + 405, 20 + 305, "Inner down 1 45,45"},       // picture box: own twips from its inside
      {8 + 430, 20 + 330, "inInner down 1 120,120"},   // image in twips: twips from its corner
      {8 + 50, 20 + 60, "Pic1 down 1 50,60"},          // picture box in pixels
      {30, 10, "LbMove down 1 450,150"},               // label on the form: twips
      {2000 / 15.0, 2, "LbMove down 1 2000,30"},
      {300, 5, "form down 1 4500,75"},                 // the form itself: twips
  };
  for (const Case& c : cases) {
    log.clear();
    desktop.MouseDown(t, c.x, c.y, kLeftButton, 0);
    desktop.MouseUp(t, c.x, c.y, kLeftButton, 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], c.expected);
  }
}

TEST_F(Input, ThePressingControlKeepsTheMouseUntilReleaseAndClicksOnlyWhenReleasedOverIt) {
  desktop.MouseDown(t, 8 + 160, 20 + 150, kLeftButton, 0);
  desktop.MouseMove(t, 8 + 20, 20 + 30, kLeftButton, 0);  // over Pic1, still the image's
  desktop.MouseUp(t, 8 + 20, 20 + 30, kLeftButton, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"front down 1 10,50", "front move 1 -130,-70", "front up 1 -130,-70"}));
  log.clear();
  desktop.MouseMove(t, 8 + 160, 20 + 150, 0, 0);
  desktop.MouseDown(t, 8 + 160, 20 + 150, kLeftButton, 0);
  desktop.MouseMove(t, 8 + 20, 20 + 30, kLeftButton, 0);
  desktop.MouseUp(t, 8 + 161, 20 + 151, kLeftButton, 0);  // back inside: a click
  EXPECT_EQ(log, (std::vector<std::string>{"front move 0 10,50", "front down 1 10,50", "front move 1 -130,-70",
                                           "front up 1 11,51", "front click"}));
}

TEST_F(Input, ADoubleClickRaisesDblClickInPlaceOfTheSecondPress) {
  desktop.MouseDown(t, 8 + 160, 20 + 150, kLeftButton, 0);
  desktop.MouseUp(t, 8 + 160, 20 + 150, kLeftButton, 0);
  desktop.MouseDown(t, 8 + 160, 20 + 150, kLeftButton, 0, true);
  desktop.MouseUp(t, 8 + 160, 20 + 150, kLeftButton, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"front down 1 10,50", "front up 1 10,50", "front click", "front dblclick",
                                           "front up 1 10,50"}));
}

TEST_F(Input, ReleasingTheCaptureForASystemMoveEndsThePressWithoutClick) {
  struct MoveWatch : FormObserver {
    void FormSystemMove(Form&) override { ++moves; }
    int moves = 0;
  } watch;
  desktop.AddObserver(&watch);
  t.LbMove.OnMouseDown = [this](int button, int, double, double) {
    if (button != kLeftButton) return;
    t.LbMove.SetMousePointer(kPointerSizeAll);
    desktop.ReleaseCapture();
    t.SendMessage(kWmSysCommand, 0xF012, 0);
  };
  desktop.MouseDown(t, 30, 10, kLeftButton, 0);
  desktop.MouseUp(t, 30, 10, kLeftButton, 0);
  EXPECT_EQ(watch.moves, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"LbMove up 1 450,150"}));
  EXPECT_EQ(t.LbMove.MousePointer(), kPointerSizeAll);
  desktop.RemoveObserver(&watch);
}

TEST_F(Input, APressOnAListRowSelectsItAfterMouseDown) {
  for (int i = 0; i < 10; ++i) t.list.AddItem("row " + std::to_string(i));
  t.list.OnClick = [this] { log.push_back("list click " + std::to_string(t.list.ListIndex())); };
  t.list.SetTopIndex(1);
  ASSERT_EQ(t.list.ItemHeightPx(), 15);  // 9 points without a front end
  log.clear();
  ClickPic1(650, 100 + 2 + 2.5 * 15);  // the third visible row
  EXPECT_EQ(log, (std::vector<std::string>{"list down 1 50,39.5", "list click 3"}));
  EXPECT_TRUE(t.list.HasFocus());
  desktop.KeyDown(t, kKeyDown, 0);
  EXPECT_EQ(t.list.ListIndex(), 4);
  // Below the last row: the press selects nothing.
  t.list.Clear();
  t.list.AddItem("only");
  log.clear();
  ClickPic1(650, 100 + 2 + 1.5 * 15);
  EXPECT_EQ(t.list.ListIndex(), -1);
  EXPECT_EQ(log, (std::vector<std::string>{"list down 1 50,24.5"}));
}

struct KeyForm : Form {
  KeyForm(Desktop& d, std::vector<std::string>& log) : Form(d, "MainForm"), log_(log) {
    SetBorderStyle(kBorderNone);
    Move(0, 0, 15360, 11520);
    Pic1.Move(0, 0, 7500, 7500);
    Chat.Move(7500, 0, 3000, 390);
    for (Control* c : {static_cast<Control*>(&Pic1), static_cast<Control*>(&Chat)}) {
      std::string name = c->Name();
      c->OnKeyDown = [this, name](int& key, int) { log_.push_back(name + "_KeyDown " + std::to_string(key)); };
      c->OnGotFocus = [this, name] { log_.push_back(name + "_GotFocus"); };
      c->OnLostFocus = [this, name] { log_.push_back(name + "_LostFocus"); };
    }
  }
  void Form_KeyDown(int& key, int) override {
    log_.push_back("Form_KeyDown " + std::to_string(key));
    if (key == 27) key = 0;  // the form keeps Esc to itself
  }
  PictureBox Pic1{*this, "Pic1"};
  TextBox Chat{*this, "Chat"};
  std::vector<std::string>& log_;
};

TEST_F(FormsTest, KeyPreviewRunsTheFormsKeyDownBeforeTheFocusedControls) {
  std::vector<std::string> log;
  KeyForm f(desktop, log);
  f.Show();
  desktop.KeyDown(f, 112, 0);  // no focused control: the form takes it
  f.Chat.SetFocus();
  desktop.KeyDown(f, 112, 0);  // no preview: the control alone
  f.SetKeyPreview(true);
  desktop.KeyDown(f, 114, 0);
  desktop.KeyDown(f, 27, 0);
  desktop.MouseDown(f, 10, 10, kLeftButton, 0);  // the press moves the focus to Pic1
  desktop.MouseUp(f, 10, 10, kLeftButton, 0);
  desktop.KeyDown(f, 112, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"Form_KeyDown 112", "Chat_GotFocus", "Chat_KeyDown 112",
                                           "Form_KeyDown 114", "Chat_KeyDown 114", "Form_KeyDown 27",
                                           "Chat_LostFocus", "Pic1_GotFocus", "Form_KeyDown 112",
                                           "Pic1_KeyDown 112"}));
}

// The table window focuses its chat box whenever it is activated; a press on its surface while
// another window is active still leaves the focus on the surface.
TEST_F(FormsTest, APressOnAnInactiveWindowFocusesThePressedControlAfterTheActivation) {
  struct Activating : KeyForm {
    using KeyForm::KeyForm;
    void Form_Activate() override { Chat.SetFocus(); }
  };
  std::vector<std::string> log;
  Activating f(desktop, log);
  f.Show();
  Form other(desktop, "other");
  other.Show();
  desktop.ReportActivated(&other);
  log.clear();
  desktop.MouseDown(f, 10, 10, kLeftButton, 0);
  desktop.MouseUp(f, 10, 10, kLeftButton, 0);
  EXPECT_TRUE(f.Pic1.HasFocus());
  EXPECT_EQ(log.back(), "Pic1_GotFocus");
}

TEST_F(FormsTest, SetFocusFailsOnHiddenControlsAndHidingTheFocusedOneTakesItAway) {
  std::vector<std::string> log;
  KeyForm f(desktop, log);
  auto number = [](const std::function<void()>& fn) {
    try {
      fn();
    } catch (const RuntimeError& e) {
      return static_cast<int>(e.number());
    }
    return 0;
  };
  f.Load();
  EXPECT_EQ(number([&] { f.Chat.SetFocus(); }), 5);  // the form is not shown
  f.Show();
  f.Chat.SetVisible(false);
  EXPECT_EQ(number([&] { f.Chat.SetFocus(); }), 5);
  f.Chat.SetVisible(true);
  f.Chat.SetFocus();
  EXPECT_TRUE(f.Chat.HasFocus());
  EXPECT_EQ(desktop.ActiveControl(), &f.Chat);
  f.Chat.SetVisible(false);
  EXPECT_FALSE(f.Chat.HasFocus());
  EXPECT_EQ(desktop.ActiveControl(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"Chat_GotFocus", "Chat_LostFocus"}));
}

}  // namespace
}  // namespace kavo::forms::testing
