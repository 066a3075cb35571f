/*
 * Checks Visual Basic's string functions over UTF-8 text, where positions start at 1 and count
 * characters, not bytes. Asc and Chr work on GBK codes instead. Reaching past the end of a text
 * shortens the result, while a start below 1 or a negative length throws a RuntimeError, which
 * ErrorOf turns into a number to compare. The tests share no state and can run in any order.
 */
#include "platform/text/vb_strings.h"

#include <gtest/gtest.h>

#include "platform/errors/errors.h"

namespace kavo::vb {
namespace {

using Pieces = std::vector<std::string>;

// VbError::None means that f returned normally. An exception of another type passes through and
// fails the test.
VbError ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return VbError::None;
}

TEST(VbStrings, LenCountsCharactersNotBytes) {
  EXPECT_EQ(Len(""), 0);
  EXPECT_EQ(Len("abc"), 3);
  EXPECT_EQ(Len("你好a"), 3);
  // Four bytes in UTF-8 and a surrogate pair in UTF-16, yet one character here.
  EXPECT_EQ(Len("😀"), 1);
}

TEST(VbStrings, MidLeftRightOnCharacters) {
  const std::string s = "甲乙abc丙";
  EXPECT_EQ(Mid(s, 2, 2), "乙a");
  EXPECT_EQ(Mid(s, 3), "abc丙");
  EXPECT_EQ(Mid(s, 6, 5), "丙");
  // The text has six characters, so a start of 7 or 9 lies past the end and gives an empty string;
  // only a start below 1 is an error.
  EXPECT_EQ(Mid(s, 7), "");
  EXPECT_EQ(Mid(s, 9, 1), "");
  EXPECT_EQ(Mid(s, 1, 0), "");
  EXPECT_EQ(Left(s, 2), "甲乙");
  EXPECT_EQ(Left(s, 100), s);
  EXPECT_EQ(Right(s, 2), "c丙");
  EXPECT_EQ(Right(s, 0), "");
  EXPECT_EQ(Right(s, 100), s);
  EXPECT_EQ(ErrorOf([&] { Mid(s, 0); }), VbError::InvalidCall);
  EXPECT_EQ(ErrorOf([&] { Mid(s, 1, -1); }), VbError::InvalidCall);
  EXPECT_EQ(ErrorOf([&] { Left(s, -1); }), VbError::InvalidCall);
  EXPECT_EQ(ErrorOf([&] { Right(s, -1); }), VbError::InvalidCall);
}

TEST(VbStrings, InStrGivesCharacterPositions) {
  struct Case {
    int start;
    const char* s;
    const char* find;
    int result;
  };
  // The result counts from the beginning of the text, not from start: searching from 5 finds the
  // second "$" at 8. An empty search string is found at start itself, except in an empty text,
  // which gives 0.
  for (const Case& c : {Case{1, "acc$key$", "$", 4}, Case{5, "acc$key$", "$", 8}, Case{9, "acc$key$", "$", 0},
                        Case{1, "你好$世界", "$", 3}, Case{1, "你好$世界", "世界", 4}, Case{4, "你好$世界", "你", 0},
                        Case{1, "abc", "x", 0}, Case{1, "", "x", 0}, Case{2, "abc", "", 2}, Case{1, "", "", 0},
                        Case{3, "abcabc", "abc", 4}})
    EXPECT_EQ(InStr(c.start, c.s, c.find), c.result) << c.start << " " << c.s << " " << c.find;
  EXPECT_EQ(InStr("xyz", "z"), 3);
  EXPECT_EQ(ErrorOf([] { InStr(0, "a", "a"); }), VbError::InvalidCall);
}

TEST(VbStrings, TrimRemovesBlanksOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(LTrim("  a b  "), "a b  ");
  EXPECT_EQ(RTrim("  a b  "), "  a b");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(Trim("\tx\t"), "\tx\t");
  EXPECT_EQ(Trim("　中　"), "　中　");  // the full-width blank is a character like any other
}

TEST(VbStrings, CaseChangesAsciiOnly) {
  EXPECT_EQ(UCase("Shit 你好 ａ"), "SHIT 你好 ａ");
  EXPECT_EQ(LCase("GIF89a NETSCAPE2.0"), "gif89a netscape2.0");
}

TEST(VbStrings, ReplaceScansWithoutOverlaps) {
  // Taking out the middle joins the outer characters into a new match, which stays because the
  // result is not scanned again.
  EXPECT_EQ(Replace("他他妈的妈的", "他妈的", ""), "他妈的");
  EXPECT_EQ(Replace("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
}

TEST(VbStrings, SplitKeepsEmptyPartsLikeTheRunTime) {
  // Two separators make three parts, the last one empty. An empty text is the exception: it gives
  // no parts at all, not one empty part.
  EXPECT_EQ(Split("a$b$", "$"), (Pieces{"a", "b", ""}));
  EXPECT_EQ(Split("$", "$"), (Pieces{"", ""}));
  EXPECT_EQ(Split("1.2.3.4", "."), (Pieces{"1", "2", "3", "4"}));
  EXPECT_EQ(Split("abc", "$"), (Pieces{"abc"}));
  EXPECT_EQ(Split("", "$"), Pieces{});
  EXPECT_EQ(Split("a$b", ""), (Pieces{"a$b"}));
  EXPECT_EQ(Split("x<>y<>", "<>"), (Pieces{"x", "y", ""}));
  EXPECT_EQ(Join(Split("a$b$", "$"), "$"), "a$b$");
}

TEST(VbStrings, AscAndChrUseTheGbkCode) {
  EXPECT_EQ(Asc("A"), 65);
  EXPECT_EQ(Asc("abc"), 97);
  // A two-byte code comes back as a signed 16-bit number: 0xC4E3 is 50403, less 65536 is -15133.
  // Chr takes both the negative and the positive form.
  EXPECT_EQ(Asc("你"), static_cast<std::int16_t>(0xC4E3 - 0x10000));
  EXPECT_EQ(Asc("€"), 0x80);
  EXPECT_EQ(Asc("😀"), '?');
  EXPECT_EQ(ErrorOf([] { Asc(""); }), VbError::InvalidCall);
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(0xC4E3 - 0x10000), "你");
  EXPECT_EQ(Chr(0xC4E3), "你");
  EXPECT_EQ(Chr(0), std::string(1, '\0'));
  // 0x81 is a lead byte without its trail, and 0x0141 has a high byte that leads no pair, so
  // neither is a character.
  EXPECT_EQ(Chr(0x81), "?");
  EXPECT_EQ(Chr(0x0141), "?");
  // The first value that no longer fits in 16 bits.
  EXPECT_EQ(ErrorOf([] { Chr(65536); }), VbError::InvalidCall);
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(ErrorOf([] { Space(-1); }), VbError::InvalidCall);
}

}  // namespace
}  // namespace kavo::vb
