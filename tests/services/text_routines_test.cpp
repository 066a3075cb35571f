// The chat filter, the wrapping of long texts into list lines, the cell test and the padding.
#include "services/text_routines.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/forms/forms.h"
#include "platform/loop/loop.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Digits(int from, int to) {  // characters from..to of a text whose character k is the last digit of k
  std::string out;
  for (int k = from; k <= to; ++k) out += static_cast<char>('0' + k % 10);
  return out;
}

TEST(FilterChatText, DeletesTheWordsInOrderOncePerEntry) {
  struct Case {
    std::string text, filtered;
  };
  const std::vector<Case> cases{
      {"你好", "你好"},
      {"他妈的你", "你"},
      // Entry 6 inside another copy of itself: the joined rest spells it again and stays.
      {"他他妈的妈的", "他妈的"},
      {"婊子养的", ""},  // the long word goes whole before the short one runs
      {"婊子们", "们"},
      {"SHIT and Fuck", "SHIT and Fuck"},
      {"shitfuck shit", " "},
      {"黄色色情淫", ""},
      {"他妈的她妈的它妈的!", "!"},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterChatText(c.text, {}), c.filtered) << c.text;
}

TEST(FilterChatText, TheDeploymentsNamesGoFirstAndInTheirOrder) {
  const std::vector<std::string> names{"张某", "某人"};
  // "张某人" loses the first name; the second name then no longer occurs.
  EXPECT_EQ(FilterChatText("张某人说", names), "人说");
  // A name removed before the words can join a word that is then removed.
  EXPECT_EQ(FilterChatText("fu张某ck", names), "");
  // Without the names the same text only loses the fixed words.
  EXPECT_EQ(FilterChatText("fu张某ck", {}), "fu张某ck");
}

TEST(FilterChatText, NamesComeFromTheOptionalFileInTheProgramFolder) {
  testing::ClientFixture f;
  Client& c = f.c();
  EXPECT_EQ(FilterChatText(c, "张某fuck"), "张某");  // no file: the words alone
  {
    std::ofstream(f.process.AppPath() + "/chatfilter.txt", std::ios::binary)
        << "\xEF\xBB\xBF张某\r\n\r\nB\r\nC\nD\nE\nsixth\n";
  }
  EXPECT_EQ(LoadChatFilterNames(f.process.AppPath()), (std::vector<std::string>{"张某", "B", "C", "D", "E"}));
  c.settings.chatFilterNames.reset();
  EXPECT_EQ(FilterChatText(c, "张某fuck sixth B"), " sixth ");
  EXPECT_TRUE(LoadChatFilterNames(f.process.AppPath() + "/none").empty());
}

TEST(IsSingleByteChar, OneByteOfTheCodePageIsOneCell) {
  EXPECT_TRUE(IsSingleByteChar("a"));
  EXPECT_TRUE(IsSingleByteChar(" "));
  EXPECT_TRUE(IsSingleByteChar("~x"));
  EXPECT_FALSE(IsSingleByteChar("你"));
  EXPECT_FALSE(IsSingleByteChar("，"));
  EXPECT_TRUE(IsSingleByteChar("😀"));  // no GBK form: it goes out as "?", one byte
  EXPECT_THROW(IsSingleByteChar(""), RuntimeError);
}

class AddWrappedTextTest : public ::testing::Test {
 protected:
  std::vector<std::string> Wrap(std::string_view text, std::int16_t width = 44) {
    list.Clear();
    AddWrappedText(list, text, width);
    return list.Items();
  }
  VirtualLoop loop;
  forms::Desktop desktop{loop};
  forms::Form form{desktop, "Talk"};
  forms::ListBox list{form, "Text1"};
};

TEST_F(AddWrappedTextTest, SplitsByCellsWithTheFirstEntryOneCharacterLonger) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  };
  const std::vector<Case> cases{
      {Digits(1, 44), {Digits(1, 44)}},
      {Digits(1, 45), {Digits(1, 45)}},
      {Digits(1, 46), {Digits(1, 45), " " + Digits(46, 46)}},
      {Digits(1, 100), {Digits(1, 45), " " + Digits(46, 88), " " + Digits(89, 100)}},
      // A two-byte character counts two cells: 22 of them fill the width.
      {Repeat("你", 23), {Repeat("你", 23)}},
      {Repeat("你", 24), {Repeat("你", 23), " 你"}},
      {Repeat("你", 50), {Repeat("你", 23), " " + Repeat("你", 21), " " + Repeat("你", 6)}},
      {"a" + Repeat("你", 30), {"a" + Repeat("你", 23), " " + Repeat("你", 7)}},
      {"x", {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text), c.lines) << c.text;
}

TEST_F(AddWrappedTextTest, StopsAtTheFirstNulAndAddsToWhatIsThere) {
  EXPECT_EQ(Wrap(std::string("0123456789\0abc", 14)), std::vector<std::string>{"0123456789"});
  EXPECT_TRUE(Wrap(std::string("\0abc", 4)).empty());
  EXPECT_TRUE(Wrap("").empty());
  list.AddItem("before");
  AddWrappedText(list, Digits(1, 46), 44);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"before", Digits(1, 45), " 6"}));
}

TEST(PadLeft, CountsCharactersAndNeverShortens) {
  struct Case {
    std::string s;
    std::int16_t n;
    std::string padded;
  };
  const std::vector<Case> cases{
      {"7", 12, std::string(11, ' ') + "7"},
      {"-1250", 12, "       -1250"},
      {"abcdefghijklm", 12, "abcdefghijklm"},
      {"你好", 4, "  你好"},
      {"", 3, "   "},
      {"x", 0, "x"},
      {"x", -5, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(PadLeft(c.s, c.n), c.padded) << c.s << " " << c.n;
}

}  // namespace
}  // namespace kavo
