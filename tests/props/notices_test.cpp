// The plug-in's texts: cell widths, styled notices on LbProp and their timed hide on the virtual
// clock, and plain lines in the chat history and the ticker.
#include <string>
#include <vector>

#include "tests/props/props_fixture.h"

namespace kavo {
namespace {

using testing::PropsTest;

// A double-byte character counts two cells and an ASCII one counts one, so "金币100" gives 2*2 + 3 =
// 7.
TEST(TextCellWidth, TwoCellsForEachDoubleByteCharacter) {
  struct Case {
    const char* text;
    int cells;
  };
  for (Case k : {Case{"请选择一个宝箱打开", 18}, {"请等待其他玩家打开宝箱", 22}, {"abc", 3}, {"", 0}, {"金币100", 7}})
    EXPECT_EQ(TextCellWidth(k.text), k.cells) << k.text;
}

class NoticeTest : public PropsTest {
 protected:
  forms::Label& lb() { return c.Main().LbProp; }
  // Geometry is width, height, left, top; style is tick interval in milliseconds, number of ticks,
  // font size, colour, alignment. The parameters are copies, so a test can pass braced lists or
  // entries of a const table.
  void Show(std::string text, std::vector<long> geometry, std::vector<long> style) {
    ShowPropMessage(c, text, geometry, style);
  }
};

TEST_F(NoticeTest, ANoticeTakesItsPlaceFontColourAndAlignment) {
  Show("道具到账", {200, 40, 10, 20}, {0, 0, 14, 0x0000FF, 2});
  EXPECT_TRUE(lb().Visible());
  EXPECT_EQ(lb().Caption(), "道具到账");
  EXPECT_EQ((std::vector<double>{lb().Width(), lb().Height(), lb().Left(), lb().Top()}), (std::vector<double>{200, 40, 10, 20}));
  EXPECT_EQ(lb().Font().Size, 14);
  EXPECT_EQ(lb().ForeColor(), 0x0000FFu);
  EXPECT_EQ(lb().Alignment(), 2);
}

TEST_F(NoticeTest, WithoutATimeTheNoticeStaysUntilReplaced) {
  // Each style sets one of interval and tick count to zero. Either zero alone means no timed hide,
  // so g_bPropMsgShown stays false although the label is visible.
  for (std::vector<long> style : {std::vector<long>{50, 0, 12, 255, 0}, std::vector<long>{0, 40, 12, 255, 0}}) {
    Show("kept", {200, 40, 10, 20}, style);
    PropTicks(10'000);
    EXPECT_TRUE(lb().Visible());
    EXPECT_EQ(lb().Caption(), "kept");
    EXPECT_FALSE(c.props.g_bPropMsgShown);
  }
  Show("next", {200, 40, 10, 20}, {0, 0, 12, 255, 0});
  EXPECT_EQ(lb().Caption(), "next");
}

TEST_F(NoticeTest, FortyTicksOfFiftyMillisecondsHideItAfterTwoSeconds) {
  Show("timed", {200, 40, 10, 20}, {50, 40, 12, 255, 0});
  EXPECT_TRUE(c.props.g_bPropMsgShown);
  // 1950 ms is 39 ticks of 50 ms, one short of the 40 asked for. The next 50 ms bring the
  // fortieth, which hides the label, empties it, resets the count and stops the timer.
  PropTicks(1950);
  EXPECT_TRUE(lb().Visible());
  EXPECT_EQ(c.props.g_nPropMsgTicks, 39);
  PropTicks(50);
  EXPECT_FALSE(lb().Visible());
  EXPECT_EQ(lb().Caption(), "");
  EXPECT_FALSE(c.props.g_bPropMsgShown);
  EXPECT_EQ(c.props.g_nPropMsgTicks, 0);
  EXPECT_FALSE(c.Main().TimerProp.Enabled());
}

TEST_F(NoticeTest, AValueTheLabelRefusesSkipsOnlyThatSetting) {
  // The cases build on this notice and on each other, so their order matters: a refused value
  // leaves what the notice before had set. Height -1 keeps the 30 of the first case, and font size
  // 0 keeps its 13.
  Show("first", {200, 40, 10, 20}, {0, 0, 12, 255, 1});
  struct Case {
    const char* what;
    std::vector<long> geometry, style;
    std::vector<double> box;
    double font;
    int alignment;
  };
  // 65538 is 65536 + 2, so cut to 16 bits it would pass as alignment 2. The expected 0 is the
  // value left by the case before.
  for (const Case& k : {Case{"negative width", {-5, 30, 11, 21}, {0, 0, 13, 255, 2}, {200, 30, 11, 21}, 13, 2},
                        Case{"negative height", {150, -1, 12, 22}, {0, 0, 0, 255, 0}, {150, 30, 12, 22}, 13, 0},
                        Case{"alignment 3", {150, 30, 13, 23}, {0, 0, 9, 255, 3}, {150, 30, 13, 23}, 9, 0},
                        Case{"alignment beyond 16 bits", {150, 30, 13, 23}, {0, 0, 9, 255, 65538}, {150, 30, 13, 23}, 9, 0}}) {
    SCOPED_TRACE(k.what);
    Show(k.what, k.geometry, k.style);
    EXPECT_TRUE(lb().Visible());
    EXPECT_EQ(lb().Caption(), k.what);
    EXPECT_EQ((std::vector<double>{lb().Width(), lb().Height(), lb().Left(), lb().Top()}), k.box);
    EXPECT_EQ(lb().Font().Size, k.font);
    EXPECT_EQ(lb().Alignment(), k.alignment);
  }
}

TEST_F(NoticeTest, ThreePostedTextsLeaveTheLastTwoInTheTickerAndAllInTheHistory) {
  // Each text is a copy in a named variable because PostSystemMessage may shorten the string it is
  // given.
  for (std::string text : {"A", "B", "C"}) PostSystemMessage(c, text);
  EXPECT_EQ(c.Main().Sysmsg.At(0).Items(), std::vector<std::string>{"B"});
  EXPECT_EQ(c.Main().Sysmsg.At(1).Items(), std::vector<std::string>{"C"});
  EXPECT_EQ(c.forms.Talk->Text1.Items(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(NoticeTest, ALongTextIsWholeInTheHistoryAndCutInTheTicker) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += "0123456789";
  const std::string original = text;
  PostSystemMessage(c, text);
  EXPECT_EQ(text, original.substr(0, 45));  // the caller's string is cut on return
  EXPECT_EQ(c.Main().Sysmsg.At(0).Items(), std::vector<std::string>{original.substr(0, 45)});
  const std::vector<std::string>& history = c.forms.Talk->Text1.Items();
  ASSERT_GE(history.size(), 2u);
  std::string joined = history[0];
  // Rows after the first start with one added space; without it the rows join up to the 60
  // characters posted.
  for (std::size_t i = 1; i < history.size(); ++i) {
    EXPECT_EQ(history[i].front(), ' ');
    joined += history[i].substr(1);
  }
  EXPECT_EQ(joined, original);
}

}  // namespace
}  // namespace kavo
