// The table window's own frame buttons and drag strip on a screen larger than the table: the
// buttons' three looks and their one shared flag, closing, minimising, and the drag that hands
// the move to the system; on a screen of the table's size none of it is in reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cardplay/play_fixture.h"
#include "tests/support/system_moves.h"
#include "ui/window_chrome.h"

namespace kavo {
namespace {

using testing::SystemMoves;

class Chrome : public testing::PlayTest {
 protected:
  Chrome() : PlayTest(1.0f, true, 1280, 1024) {
    m().SetWindowState(forms::kWindowNormal);
    f.desktop.AddObserver(&moves);
    f.loop.RunPending();  // what the start-up sent the lobby
    lobbyGot.clear();
  }
  ~Chrome() override { f.desktop.RemoveObserver(&moves); }

  struct Spot {
    double x, y;
  };
  static Spot Middle(const forms::Control& control) {
    const forms::RectF r = control.RectPx();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void MoveTo(Spot at) { f.desktop.MouseMove(m(), at.x, at.y, 0, 0); }
  void Press(Spot at, int button = forms::kLeftButton) { f.desktop.MouseDown(m(), at.x, at.y, button, 0); }
  void Release(Spot at, int button = forms::kLeftButton) { f.desktop.MouseUp(m(), at.x, at.y, button, 0); }
  // The strip clear of the caption, and the frame's left edge.
  Spot Strip() { return {m().LbMove.RectPx().x + m().LbMove.RectPx().w - 10, 8}; }
  Spot Frame() { return {3, 400}; }
  // Which holder's picture a button shows: 1 normal, 2 hover, 3 pressed.
  static int LookOf(forms::ControlArray<forms::Image>& button) {
    for (int i = 1; i <= 3; ++i)
      if (button.At(0).Picture() == button.At(i).Picture()) return i;
    return 0;
  }

  SystemMoves moves;
};

TEST_F(Chrome, TheFrameLeavesTheButtonsAndTheStripInReach) {
  ASSERT_EQ(m().Width(), 15600);
  EXPECT_EQ(m().HitTest(Middle(m().ImgClose.At(0)).x, Middle(m().ImgClose.At(0)).y), &m().ImgClose.At(0));
  EXPECT_EQ(m().HitTest(Middle(m().ImgMin.At(0)).x, Middle(m().ImgMin.At(0)).y), &m().ImgMin.At(0));
  EXPECT_EQ(m().HitTest(Strip().x, Strip().y), &m().LbMove);
  // The caption lies over the strip's left end and takes its own presses.
  EXPECT_EQ(m().HitTest(Middle(m().lcaption).x, Middle(m().lcaption).y), &m().lcaption);
  EXPECT_EQ(m().HitTest(Frame().x, Frame().y), nullptr) << "the window's own surface";
}

TEST_F(Chrome, AButtonGoesNormalHoverPressedHoverAndBackToNormalByTheStripOrTheFrame) {
  for (auto* button : {&m().ImgClose, &m().ImgMin}) {
    SCOPED_TRACE(button->At(0).Name());
    // Presses of the minimise button would minimise; here only the looks matter.
    m().SetWindowState(forms::kWindowNormal);
    EXPECT_EQ(LookOf(*button), 1);
    MoveTo(Middle(button->At(0)));
    EXPECT_EQ(LookOf(*button), 2);
    EXPECT_FALSE(m().m_bChromeAtRest);
    Press(Middle(button->At(0)));
    EXPECT_EQ(LookOf(*button), 3);
    MoveTo(Middle(button->At(0)));
    EXPECT_EQ(LookOf(*button), 3) << "moving while pressed keeps the pressed look";
    Release(Middle(button->At(0)));
    EXPECT_EQ(LookOf(*button), 2);
    MoveTo(Middle(button->At(0)));
    EXPECT_EQ(LookOf(*button), 2);
    MoveTo(button == &m().ImgClose ? Strip() : Frame());
    EXPECT_EQ(LookOf(*button), 1);
    EXPECT_TRUE(m().m_bChromeAtRest);
  }
}

TEST_F(Chrome, OneFlagForBothButtonsKeepsTheSecondDarkUntilThePointerCrossesTheStripOrTheFrame) {
  MoveTo(Middle(m().ImgClose.At(0)));
  MoveTo(Middle(m().ImgMin.At(0)));
  EXPECT_EQ(LookOf(m().ImgClose), 2);
  EXPECT_EQ(LookOf(m().ImgMin), 1);
  MoveTo(Frame());
  EXPECT_EQ(LookOf(m().ImgClose), 1);
  MoveTo(Middle(m().ImgMin.At(0)));
  EXPECT_EQ(LookOf(m().ImgMin), 2);
}

TEST_F(Chrome, CloseRunsTheToolbarsExitAndMinimiseLeavesTheLobbyAlone) {
  Press(Middle(m().ImgMin.At(0)));
  Release(Middle(m().ImgMin.At(0)));
  EXPECT_EQ(m().WindowState(), forms::kWindowMinimized);
  f.loop.RunPending();
  EXPECT_TRUE(lobbyGot.empty());
  EXPECT_EQ(c().forms.frmExit.IfLoaded(), nullptr);

  m().SetWindowState(forms::kWindowNormal);  // (the restore itself speaks to the lobby)
  f.loop.RunPending();
  lobbyGot.clear();
  Press(Middle(m().ImgClose.At(0)));
  Release(Middle(m().ImgClose.At(0)));
  ASSERT_NE(c().forms.frmExit.IfLoaded(), nullptr);
  EXPECT_TRUE(c().forms.frmExit->Visible()) << "the leave confirmation, as the toolbar's 退出 opens it";
  EXPECT_EQ(m().WindowState(), forms::kWindowNormal);
  f.loop.RunPending();
  EXPECT_TRUE(lobbyGot.empty());
  // A press that is released off the button is no click: the confirmation stays.
  Press(Middle(m().ImgClose.At(0)));
  Release(Frame());
  EXPECT_TRUE(c().forms.frmExit->Visible());
}

TEST_F(Chrome, OnlyALeftPressOnTheStripHidesTheChatWindowsAndHandsTheMoveToTheSystem) {
  for (int button : {forms::kRightButton, forms::kMiddleButton}) {
    Press(Strip(), button);
    Release(Strip(), button);
  }
  EXPECT_TRUE(moves.moved.empty());
  EXPECT_EQ(c().forms.Talk.IfLoaded(), nullptr);
  EXPECT_EQ(c().forms.huifu.IfLoaded(), nullptr);
  EXPECT_EQ(m().LbMove.MousePointer(), forms::kPointerDefault);

  Press(Strip());
  EXPECT_EQ(moves.moved, std::vector<std::string>{"MainForm"});
  // Never shown, they are now loaded, hidden.
  ASSERT_NE(c().forms.Talk.IfLoaded(), nullptr);
  ASSERT_NE(c().forms.huifu.IfLoaded(), nullptr);
  EXPECT_FALSE(c().forms.Talk->Visible());
  EXPECT_FALSE(c().forms.huifu->Visible());
  EXPECT_EQ(m().LbMove.MousePointer(), forms::kPointerSizeAll);
  EXPECT_EQ(f.desktop.CaptureForm(), nullptr) << "the capture is released for the system's move";
  Release(Strip());
  MoveTo(Strip());
  EXPECT_EQ(m().LbMove.MousePointer(), forms::kPointerArrow);

  // Shown ones are hidden too.
  c().forms.Talk->Show();
  c().forms.huifu->Show();
  Press(Strip());
  EXPECT_FALSE(c().forms.Talk->Visible());
  EXPECT_FALSE(c().forms.huifu->Visible());
}

class SmallScreenChrome : public testing::PlayTest {
 protected:
  SmallScreenChrome() : PlayTest(1.0f, true) { m().SetWindowState(forms::kWindowNormal); }
};

TEST_F(SmallScreenChrome, AtTheTablesOwnSizeTheTableCoversTheFramesControls) {
  ASSERT_EQ(m().Width(), 1024 * 15);
  EXPECT_EQ(m().ImgClose.At(0).Picture(), nullptr) << "no frame was painted";
  // Where the frame's buttons and strip would stand, and at their design places, the table answers.
  for (auto [x, y] : {std::pair{1024.0 - 14, 8.0}, {1024.0 - 36, 8.0}, {500.0, 8.0}, {8.0, 8.0}}) {
    const forms::Control* hit = m().HitTest(x, y);
    ASSERT_NE(hit, nullptr);
    while (hit && hit != &m().Pic1) hit = dynamic_cast<const forms::Control*>(&hit->Host());
    EXPECT_EQ(hit, &m().Pic1) << x << "," << y;
  }
  f.desktop.MouseDown(m(), 1024 - 14, 8, forms::kLeftButton, 0);
  f.desktop.MouseUp(m(), 1024 - 14, 8, forms::kLeftButton, 0);
  EXPECT_EQ(c().forms.frmExit.IfLoaded(), nullptr);
  EXPECT_NE(m().WindowState(), forms::kWindowMinimized);
}

}  // namespace
}  // namespace kavo
