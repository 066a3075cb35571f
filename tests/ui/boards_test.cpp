// The Score and History boards as windows: their design, closing and showing again, dragging, the
// close picture's hover, F1 on the Score board, and the History board's linked columns and its
// double-click into a past hand.
#include <gtest/gtest.h>

#include "cardplay/own_play.h"
#include "platform/winmsg/window.h"
#include "tests/support/board_fill.h"
#include "tests/support/client_fixture.h"
#include "tests/support/system_moves.h"

namespace kavo {
namespace {

// Drives the two board windows with simulated mouse and keyboard input through the desktop of a
// client fixture, then reads back the forms' state. The base fixture places the table window at
// known coordinates, so a centred board has a position that can be computed, and it registers an
// observer that collects the names of windows handed to a system move. Dereferencing a form holder
// loads the form without showing it, so tests can fill a board before its first Show. The derived
// fixture adds hands to the list columns and compares selection and scroll position across them.
constexpr const char* kLobbyTitle = "云杉棋苑";

using testing::SystemMoves;

class Boards : public ::testing::Test {
 protected:
  // c refers to the client inside f, so f has to stay declared before c.
  Boards() : c(f.c()) {
    c.settings.g_sngScaleX = 1.0f;
    BuildPictureIdTables(c);
    // The table window as the start-up leaves it on a large screen: framed, the table inside.
    MainForm& table = c.Main();
    // The frame leaves 120 twips beside and below the picture and 300 above it: 120 + 15360 + 120
    // = 15600 and 300 + 11520 + 120 = 11940. Centred() repeats these offsets, so both must change
    // together.
    table.Move(1200, 900, 15600, 11940);
    table.Pic1.Move(120, 300, 15360, 11520);
    table.SetWindowState(forms::kWindowNormal);
    f.desktop.AddObserver(&moves);
  }
  // The desktop holds a pointer to moves, which is destroyed before f, so it is taken off the list
  // first.
  ~Boards() override { f.desktop.RemoveObserver(&moves); }

  // Where a board stands when it is centred over the table picture, twips.
  static std::pair<double, double> Centred(double widthPx, double heightPx) {
    // Window left plus picture left plus half the spare width, at 15 twips to the pixel. For 634 x
    // 495 pixels this gives 1320 + (15360 - 9510) / 2 = 4245 and 1200 + (11520 - 7425) / 2 =
    // 3247.5.
    return {1200 + 120 + (15360 - widthPx * 15) / 2, 900 + 300 + (11520 - heightPx * 15) / 2};
  }
  // A press and release at a pixel of the form.
  void ClickAt(forms::Form& form, double x, double y) {
    f.desktop.MouseDown(form, x, y, forms::kLeftButton, 0);
    f.desktop.MouseUp(form, x, y, forms::kLeftButton, 0);
  }

  testing::ClientFixture f;
  Client& c;
  SystemMoves moves;
};

TEST_F(Boards, TheBoardsLoadHiddenCentredOverTheTableAtTheirDesignSizes) {
  Score& score = *c.forms.Score;
  EXPECT_FALSE(score.Visible());
  EXPECT_EQ(score.Caption(), "战绩板");
  EXPECT_EQ(score.BorderStyle(), forms::kBorderNone);
  EXPECT_EQ(score.Width(), 634 * 15);
  EXPECT_EQ(score.Height(), 495 * 15);
  EXPECT_EQ(std::make_pair(score.Left(), score.Top()), Centred(634, 495));
  EXPECT_EQ(score.ID.At(2).Caption(), "玩家2");
  // Image1 holds the close picture twice: 1 is the resting look, 0 the hover look.
  EXPECT_TRUE(score.Image1.At(1).Visible());
  EXPECT_FALSE(score.Image1.At(0).Visible());

  // Hero sets its window state to normal when it loads.
  Hero& hero = *c.forms.Hero;
  EXPECT_FALSE(hero.Visible());
  EXPECT_EQ(hero.Caption(), "英雄榜");
  EXPECT_EQ(hero.WindowState(), forms::kWindowNormal);
  EXPECT_EQ(std::make_pair(hero.Width(), hero.Height()), std::make_pair(666.0 * 15, 482.0 * 15));
  EXPECT_EQ(std::make_pair(hero.Left(), hero.Top()), Centred(666, 482));
  // Controls on a board are measured in pixels, while the form itself is measured in twips.
  EXPECT_EQ(hero.Grade.At(2).Width(), 127);
  EXPECT_EQ(hero.sunScore.At(3).Left(), 536);
}

TEST_F(Boards, ClosedByItsCloseButtonAndShownAgainTheScoreBoardIsUnchanged) {
  testing::FillBoard(c, testing::SampleHand(4));
  Score& score = *c.forms.Score;
  score.Show();
  score.Move(300, 450);  // the player dragged it aside
  // A copy, not a reference, so it still holds the old rows for the comparison after the board is
  // closed.
  const auto lists = score.State.At(2).Items();
  ClickAt(score, 600 + 9, 8 + 9);
  EXPECT_FALSE(score.Visible());
  // Closing hides the form but keeps it loaded, which is why its position and lists survive until
  // the next Show.
  EXPECT_TRUE(c.forms.Score.IsLoaded());
  score.Show();
  EXPECT_EQ(std::make_pair(score.Left(), score.Top()), std::make_pair(300.0, 450.0));
  EXPECT_EQ(score.State.At(2).Items(), lists);
  EXPECT_EQ(score.ID.At(0).Caption(), "阿星4");

  Hero& hero = *c.forms.Hero;
  hero.Show();
  ClickAt(hero, 634 + 9, 10 + 9);
  EXPECT_FALSE(hero.Visible());
  EXPECT_TRUE(c.forms.Hero.IsLoaded());
}

TEST_F(Boards, TheClosePictureShowsItsHoverOverItAndTheBackgroundDrags) {
  // The element type is spelled out because the two pointers have different types and could not be
  // deduced as one list.
  for (BoardForm* board : std::initializer_list<BoardForm*>{&*c.forms.Score, &*c.forms.Hero}) {
    board->Show();
    // Read before the first move, while picture 1 is the one on show.
    const double x = board->Image1.At(1).Left() + 5, y = board->Image1.At(1).Top() + 5;
    f.desktop.MouseMove(*board, x, y, 0, 0);
    EXPECT_TRUE(board->Image1.At(0).Visible()) << board->Name();
    EXPECT_FALSE(board->Image1.At(1).Visible());
    f.desktop.MouseMove(*board, x + 1, y + 1, 0, 0);  // still over it: the hover stays
    EXPECT_TRUE(board->Image1.At(0).Visible());
    f.desktop.MouseMove(*board, 300, 20, 0, 0);
    EXPECT_FALSE(board->Image1.At(0).Visible());
    EXPECT_TRUE(board->Image1.At(1).Visible());

    // The drag starts on the right button. No control may keep the mouse capture once the system
    // move has begun.
    f.desktop.MouseDown(*board, 300, 20, forms::kRightButton, 0);
    EXPECT_EQ(moves.moved, std::vector<std::string>{board->Name()});
    EXPECT_EQ(f.desktop.CaptureControl(), nullptr);
    f.desktop.MouseUp(*board, 300, 20, forms::kRightButton, 0);
    // The next board compares the whole vector with its own name alone, so this round's entry has
    // to go.
    moves.moved.clear();
  }
}

TEST_F(Boards, F1OnTheScoreBoardPutsTheTableAwayAndOtherKeysDoNothing) {
  std::vector<std::uint64_t> lobbyGot;
  winmsg::Window lobby(f.bus, kLobbyTitle);
  // Records only the command word of WM_SYSCOMMAND; other messages are answered with 0 and
  // ignored.
  lobby.SetWndProc([&](winmsg::Window&, std::uint32_t msg, std::uint64_t w, std::uint64_t) {
    if (msg == winmsg::WM_SYSCOMMAND) lobbyGot.push_back(w);
    return std::int64_t{0};
  });
  c.session.g_sLobbyTitle = kLobbyTitle;
  Score& score = *c.forms.Score;
  score.Show();
  // Get loads these three windows, so that their unloading by F1 can be observed below.
  c.forms.Talk.Get();
  c.forms.huifu.Get();
  c.forms.Information.Get();

  for (int key : {forms::kKeyEscape, forms::kKeyReturn, 113, int{'A'}}) {
    f.desktop.KeyDown(score, key, 0);
    EXPECT_EQ(score.WindowState(), forms::kWindowNormal) << key;
  }
  EXPECT_EQ(c.Main().WindowState(), forms::kWindowNormal);
  EXPECT_TRUE(c.forms.Talk.IsLoaded() && c.forms.huifu.IsLoaded() && c.forms.Information.IsLoaded());
  EXPECT_TRUE(lobbyGot.empty());

  // Also while one of its lists has the focus.
  score.State.At(1).SetFocus();
  f.desktop.KeyDown(score, forms::kKeyF1, 0);
  EXPECT_EQ(score.WindowState(), forms::kWindowMinimized);
  EXPECT_EQ(c.Main().WindowState(), forms::kWindowMinimized);
  EXPECT_FALSE(c.forms.Talk.IsLoaded());
  EXPECT_FALSE(c.forms.huifu.IsLoaded());
  EXPECT_FALSE(c.forms.Information.IsLoaded());
  // 0xF020 is SC_MINIMIZE in Win32: the lobby is told once to minimise.
  EXPECT_EQ(lobbyGot, std::vector<std::uint64_t>{0xF020});
  EXPECT_TRUE(c.forms.Score.IsLoaded());
}

TEST_F(Boards, F1WithTheLobbyGoneEndsTheProgramAfterTheOtherSteps) {
  // The title is set but no window on the bus bears it, so the search for the lobby fails. The
  // checks after the throw show that minimising and unloading come before that search.
  c.session.g_sLobbyTitle = kLobbyTitle;
  Score& score = *c.forms.Score;
  score.Show();
  c.forms.Talk.Get();
  EXPECT_THROW(f.desktop.KeyDown(score, forms::kKeyF1, 0), ProgramEnded);
  EXPECT_EQ(c.Main().WindowState(), forms::kWindowMinimized);
  EXPECT_FALSE(c.forms.Talk.IsLoaded());
}

class HeroColumns : public Boards {
 protected:
  // Rows as the settlement appends them: more hands than the columns show at once.
  void AddHands(int count) {
    Hero& hero = *c.forms.Hero;
    for (int r = 0; r < count; ++r) {
      // Pads the number to 12 characters: 11 spaces and "1", or 10 spaces and "10". This holds up
      // to 99 hands.
      hero.Num.AddItem(std::string(11 - (r + 1 >= 10), ' ') + std::to_string(r + 1));
      // Gives each column its own value: the third row reads -300, 0, 300, 600.
      for (int p = 0; p < 4; ++p) hero.Grade.At(p).AddItem(std::to_string((p - 1) * 100 * (r + 1)));
    }
  }
  std::vector<forms::ListBox*> Columns() {
    Hero& hero = *c.forms.Hero;
    return {&hero.Num, &hero.Grade.At(0), &hero.Grade.At(1), &hero.Grade.At(2), &hero.Grade.At(3)};
  }
  void ExpectAllOn(int row, int top, const std::string& why) {
    for (forms::ListBox* list : Columns()) {
      EXPECT_EQ(list->ListIndex(), row) << list->Name() << list->Index() << " " << why;
      EXPECT_EQ(list->TopIndex(), top) << list->Name() << list->Index() << " " << why;
    }
  }
};

TEST_F(HeroColumns, AClickInAnyColumnLeavesAllFiveOnOneRowAndTopRow) {
  AddHands(40);
  Hero& hero = *c.forms.Hero;
  hero.Show();
  // With all rows in view the columns could not scroll, and the top row check would prove nothing.
  ASSERT_LT(hero.Num.VisibleRows(), 40);
  const double rowHeight = hero.Num.ItemHeightPx();
  int n = 0;
  for (forms::ListBox* list : Columns()) {
    // Scrolled to a different place in each round, then a click on its third visible row.
    const int top = 3 + 5 * n++;
    list->SetTopIndex(top);
    ClickAt(hero, list->Left() + 10, list->Top() + rowHeight * 2.5);
    ExpectAllOn(top + 2, top, list->Name() + std::to_string(list->Index()));
  }
  // The keys move the selection of the focused column, and the others follow.
  f.desktop.KeyDown(hero, forms::kKeyEnd, 0);
  // Rows count from 0, so the 40th is 39, and the list scrolls just far enough to show it at the
  // bottom.
  const int last = 39, lastTop = 40 - hero.Num.VisibleRows();
  ExpectAllOn(last, lastTop, "End");
}

TEST_F(HeroColumns, ADoubleClickWithNoSelectionCentresAndShowsTheScoreBoardAsItIs) {
  AddHands(2);
  testing::FillBoard(c, testing::SampleHand(6));
  Score& score = *c.forms.Score;
  // Moves the board off centre, so that the position checked below must come from the
  // double-click.
  score.Move(0, 0);
  Hero& hero = *c.forms.Hero;
  hero.Show();
  ASSERT_EQ(hero.Num.ListIndex(), -1);
  // Below the last row: nothing to select.
  f.desktop.MouseDown(hero, hero.Grade.At(1).Left() + 10, hero.Grade.At(1).Top() + 200, forms::kLeftButton, 0, true);
  EXPECT_TRUE(score.Visible());
  EXPECT_EQ(std::make_pair(score.Left(), score.Top()), Centred(634, 495));
  // With no row selected no record is read, and the board keeps the hand it was filled with.
  EXPECT_EQ(score.ID.At(0).Caption(), "阿星6");
  EXPECT_EQ(score.State.At(0).Items(), testing::SampleHand(6).lists[0]);
}

TEST_F(HeroColumns, ADoubleClickOnTheThirdRowShowsHandThree) {
  for (int hand = 1; hand <= 4; ++hand) {
    testing::FillBoard(c, testing::SampleHand(hand));
    // Stores what the board shows at that moment under the hand's number, so the fill has to come
    // first.
    SaveHandRecord(c, static_cast<std::int16_t>(hand));
  }
  AddHands(4);
  c.forms.Score->Hide();
  c.forms.Score->Move(0, 0);
  Hero& hero = *c.forms.Hero;
  hero.Show();
  const double rowHeight = hero.Num.ItemHeightPx();
  for (forms::ListBox* list : {&hero.Num, &hero.Grade.At(3)}) {
    // Overwrites the board with hand 9 in each round, so hand 3 can only appear if its record is
    // read again.
    testing::FillBoard(c, testing::SampleHand(9));
    // A full double-click: the first press selects the row, and the second press carries the
    // double-click flag. A height of 2.5 rows hits the middle of row index 2, which stands for
    // hand 3.
    f.desktop.MouseDown(hero, list->Left() + 10, list->Top() + rowHeight * 2.5, forms::kLeftButton, 0);
    f.desktop.MouseUp(hero, list->Left() + 10, list->Top() + rowHeight * 2.5, forms::kLeftButton, 0);
    f.desktop.MouseDown(hero, list->Left() + 10, list->Top() + rowHeight * 2.5, forms::kLeftButton, 0, true);
    f.desktop.MouseUp(hero, list->Left() + 10, list->Top() + rowHeight * 2.5, forms::kLeftButton, 0);
    Score& score = *c.forms.Score;
    EXPECT_TRUE(score.Visible());
    EXPECT_EQ(std::make_pair(score.Left(), score.Top()), Centred(634, 495));
    EXPECT_EQ(score.ID.At(0).Caption(), "阿星3") << list->Name();
    EXPECT_EQ(score.State.At(2).Items(), testing::SampleHand(3).lists[2]);
    ExpectAllOn(2, 0, "double-click");
  }
}

}  // namespace
}  // namespace kavo
