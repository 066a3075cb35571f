// The rules window: its design, the text read once from "rule.ini" beside the program (whole, in
// the ANSI code page), centred over the table at both scales, the drag, the close button's Tag
// and the hide that keeps everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/gbk.h"
#include "services/sound_paths.h"
#include "tests/cardplay/play_fixture.h"
#include "tests/support/system_moves.h"
#include "ui/rule.h"

namespace kavo {
namespace {

using testing::SystemMoves;

class Rules : public testing::PlayTest {
 protected:
  explicit Rules(float scale = 1.0f) : PlayTest(scale, true) {}
  // The stream is a temporary, so the file is truncated, written and closed before the next
  // statement runs. Binary mode keeps a lone LF from turning into CR LF on Windows, which the LF
  // case needs.
  void WriteRules(const std::string& bytes) {
    std::ofstream(ProgramFile(c(), "\\rule.ini"), std::ios::binary) << bytes;
  }
};

TEST_F(Rules, TheDesignAndAMissingFileGiveAnEmptyWindowThatStillOpens) {
  rule& r = *c().forms.rule;
  EXPECT_FALSE(r.Visible());
  EXPECT_EQ(r.Caption(), "规则");
  EXPECT_EQ(r.BorderStyle(), forms::kBorderNone);
  // The window measures itself in twips, 15 to a pixel, while the controls on it are placed in
  // pixels: the label's right edge is 16 + 309 = 325, inside the 345 pixels of width.
  EXPECT_EQ(r.Width(), 345 * 15);
  EXPECT_EQ(r.Height(), 537 * 15);
  EXPECT_NE(r.Picture(), nullptr);
  EXPECT_EQ(r.Label2.Caption(), "");
  EXPECT_EQ((std::vector<double>{r.Label2.Left(), r.Label2.Top(), r.Label2.Width(), r.Label2.Height()}),
            (std::vector<double>{16, 56, 309, 460}));
  EXPECT_EQ(r.Label2.Font().Name, "宋体");
  EXPECT_EQ(r.Label2.Font().Size, 9);
  EXPECT_EQ(r.Image_close.Tag(), "0");
  EXPECT_EQ((std::vector<double>{r.Image_close.Left(), r.Image_close.Top()}), (std::vector<double>{310, 11}));
  r.Show();
  EXPECT_TRUE(r.Visible());
  EXPECT_EQ(r.WindowState(), forms::kWindowNormal);
}

TEST_F(Rules, TheFileIsTheWholeTextInTheAnsiCodePageLineBreaksKept) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // The second text ends in a line break and holds "[x=1]", so a reader that trimmed the end or
  // parsed sections and keys would fail here.
  const Case cases[] = {
      {"empty", "", ""},
      {"CR LF", Utf8ToGbk("一、出牌\r\n二、百搭 [x=1]\r\n"), "一、出牌\r\n二、百搭 [x=1]\r\n"},
      {"LF", Utf8ToGbk("第一行\n第二行"), "第一行\n第二行"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c().forms.rule.Unload();  // a fresh window reads the file again
    WriteRules(k.bytes);
    // No Show comes first: reaching the window after the Unload is enough to fill the label, so
    // the file must be written before this line.
    EXPECT_EQ(c().forms.rule->Label2.Caption(), k.text);
  }
}

TEST_F(Rules, TheTextIsReadOnceAHideKeepsItAndTheCloseButtonHides) {
  WriteRules(Utf8ToGbk("旧规则"));
  rule& r = *c().forms.rule;
  r.Show();
  // Written while the window is still loaded, so that a second read at the later Show would give
  // the new text.
  WriteRules(Utf8ToGbk("新规则"));
  const forms::RectF close = r.Image_close.RectPx();
  f.desktop.MouseDown(r, close.x + 5, close.y + 5, forms::kLeftButton, 0);
  f.desktop.MouseUp(r, close.x + 5, close.y + 5, forms::kLeftButton, 0);
  EXPECT_FALSE(r.Visible());
  EXPECT_TRUE(r.IsLoaded());
  r.Show();
  EXPECT_EQ(r.Label2.Caption(), "旧规则");
}

TEST_F(Rules, TheCloseButtonsTagFollowsThePointerWhileItKeepsItsPicture) {
  rule& r = *c().forms.rule;
  r.Show();
  const PicturePtr design = r.Image_close.Picture();
  const forms::RectF close = r.Image_close.RectPx();
  f.desktop.MouseMove(r, close.x + 5, close.y + 5, 0, 0);
  EXPECT_EQ(r.Image_close.Tag(), "1");
  // This point is outside the button, which starts at x = 310, and above the text, which starts at
  // y = 56.
  f.desktop.MouseMove(r, 100, 30, 0, 0);
  EXPECT_EQ(r.Image_close.Tag(), "0");
  EXPECT_EQ(r.Image_close.Picture(), design) << "the resources hold no hover pair for it";
}

TEST_F(Rules, OnlyALeftPressOnTheWindowDragsIt) {
  SystemMoves moves;
  f.desktop.AddObserver(&moves);
  rule& r = *c().forms.rule;
  r.Show();
  for (int button : {forms::kRightButton, forms::kMiddleButton}) {
    f.desktop.MouseDown(r, 100, 30, button, 0);
    f.desktop.MouseUp(r, 100, 30, button, 0);
  }
  EXPECT_TRUE(moves.moved.empty());
  // No release follows, so the checks below hold for the press alone: one move is recorded and no
  // form keeps the mouse captured.
  f.desktop.MouseDown(r, 100, 30, forms::kLeftButton, 0);
  EXPECT_EQ(moves.moved, std::vector<std::string>{"rule"});
  EXPECT_EQ(f.desktop.CaptureForm(), nullptr);
  // The observer is a local, while the desktop belongs to the fixture and outlives it.
  f.desktop.RemoveObserver(&moves);
}

// Centred over the table window, which fills a screen of the table's size at either scale.
class RulesCentred : public Rules, public ::testing::WithParamInterface<float> {
 protected:
  // GetParam is static, so it can be called before the parameter base is constructed.
  RulesCentred() : Rules(GetParam()) {}
};

TEST_P(RulesCentred, OverTheTableWindow) {
  MainForm& table = m();
  ASSERT_EQ(c().settings.g_sngScaleX, GetParam());
  // The table moves before the rules window is first reached, since its place is read without a
  // Show. With a table 12000 wide, Left would be 600 + (12000 - 5175) / 2 = 4012.5.
  table.Move(600, 450);
  rule& r = *c().forms.rule;
  EXPECT_DOUBLE_EQ(r.Left(), 600 + (table.Width() - 345 * 15) / 2);
  EXPECT_DOUBLE_EQ(r.Top(), 450 + (table.Height() - 537 * 15) / 2);
}

INSTANTIATE_TEST_SUITE_P(BothScales, RulesCentred, ::testing::Values(1.0f, 0.78125f));

}  // namespace
}  // namespace kavo
