#include "platform/text/gbk.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavo {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(Gbk, RoundTripOfChineseAndAscii) {
  const std::string gbk = Utf8ToGbk("你好a");
  EXPECT_EQ(gbk, Bytes({0xC4, 0xE3, 0xBA, 0xC3, 0x61}));
  EXPECT_EQ(GbkToUtf8(gbk), "你好a");
  const std::vector<std::uint8_t> raw{0xC4, 0xE3, 0xBA, 0xC3, 0x61};
  EXPECT_EQ(GbkToUtf8(std::span<const std::uint8_t>(raw)), "你好a");
}

TEST(Gbk, CodePage936Specials) {
  // 0x80 is the euro sign in code page 936; full-width letters are two bytes.
  EXPECT_EQ(GbkToUtf8(Bytes({0x80})), "€");
  EXPECT_EQ(Utf8ToGbk("€"), Bytes({0x80}));
  EXPECT_EQ(Utf8ToGbk("Ａ"), Bytes({0xA3, 0xC1}));
  EXPECT_EQ(GbkToUtf8(Bytes({0x81, 0x41, 0x81, 0x61})), "丄乤");  // trail bytes that look like letters
}

TEST(Gbk, BadBytesBecomeQuestionMarks) {
  struct Case {
    std::string gbk;
    std::string utf8;
  };
  const std::vector<Case> cases{
      {Bytes({0x61, 0xC4}), "a?"},                    // lone lead byte at the end
      {Bytes({0xC4}), "?"},                           //
      {Bytes({0xC4, 0x30, 0x62}), "?0b"},              // lead byte before a non-trail byte: the next byte survives
      {Bytes({0xFF, 0x61}), "?a"},                    // 0xFF is no character
      {Bytes({0xAA, 0xA1, 0x61}), "?a"},              // a well-formed but unmapped pair is one character
      {Bytes({0xB0, 0xA1, 0x00, 0x62}), std::string("啊\0b", 5)},  // NUL passes through
  };
  for (const auto& c : cases) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << testing::PrintToString(c.gbk);
}

TEST(Gbk, UnconvertibleUtf8BecomesOneQuestionMarkPerCharacter) {
  EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");            // not in GBK
  EXPECT_EQ(Utf8ToGbk("a\xFF" "b"), "a?b");       // malformed byte
  EXPECT_EQ(Utf8ToGbk("a\xE4\xBD"), "a?");        // cut-off sequence at the end
  EXPECT_EQ(Utf8ToGbk(std::string("x\0y", 3)), std::string("x\0y", 3));
}

TEST(Gbk, DisplayCellsCountTwoForDoubleByteCharacters) {
  struct Case {
    const char* text;
    int cells;
  };
  for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{"你好a", 5}, Case{"Ａ1", 3}, Case{"€", 1},
                        Case{"😀x", 2}, Case{"玩家：张三 OK", 13}})
    EXPECT_EQ(DisplayCells(c.text), c.cells) << c.text;
}

TEST(Gbk, PrefixNeverSplitsACharacter) {
  const std::string gbk = Utf8ToGbk("a你好");  // 61 C4 E3 BA C3
  EXPECT_EQ(GbkPrefix(gbk, 5), gbk);
  EXPECT_EQ(GbkPrefix(gbk, 4), gbk.substr(0, 3));
  EXPECT_EQ(GbkPrefix(gbk, 3), gbk.substr(0, 3));
  EXPECT_EQ(GbkPrefix(gbk, 2), "a");
  EXPECT_EQ(GbkPrefix(gbk, 0), "");
  // A lead byte without its trail counts as one byte of its own.
  EXPECT_EQ(GbkPrefix(Bytes({0x61, 0xC4}), 2), Bytes({0x61, 0xC4}));
}

}  // namespace
}  // namespace kavo
