/*
 * Checks the conversions between numbers and text, mostly with tables that pair an input with
 * either the expected number or the expected VbError. A conversion that may fail runs as a lambda
 * inside Outcome, which yields a variant of result and error, and Widen brings those variants to
 * one type so that a table column can hold both. Conversions expected to succeed are also called
 * directly where no error has to be caught.
 */
#include "platform/process/vb_convert.h"

#include <gtest/gtest.h>

#include "tests/support/outcome.h"

#include <cmath>
#include <functional>
#include <variant>

#include "platform/errors/errors.h"

namespace kavo::vb {
namespace {

using kavo::testing::Outcome;

using IntOutcome = std::variant<long long, VbError>;
// A double loses its fraction in the cast to long long, so the double conversions below go through
// Widen only where an error is expected.
template <typename T>
IntOutcome Widen(std::variant<T, VbError> v) {
  // The error has to be looked for first, because std::get<T> throws when the variant holds the
  // VbError.
  if (auto* e = std::get_if<VbError>(&v)) return *e;
  return static_cast<long long>(std::get<T>(v));
}

TEST(VbConvert, CIntRoundsHalvesToEvenAndChecksTheRange) {
  struct Case {
    double in;
    IntOutcome out;
  };
  // The range applies to the rounded number, not to the input: 32767.4 becomes 32767 and fits,
  // while 32767.5 is a tie that goes to the even 32768 and overflows. At the other end -32768.5
  // ties to -32768 and fits, but -32768.6 becomes -32769. NaN counts as Overflow.
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
                        Case{-2.5, -2}, Case{0.49999, 0}, Case{2.51, 3}, Case{32767.4, 32767},
                        Case{32767.5, VbError::Overflow}, Case{-32768.5, -32768}, Case{-32768.6, VbError::Overflow},
                        Case{1e10, VbError::Overflow}, Case{std::nan(""), VbError::Overflow}})
    EXPECT_EQ(Widen(Outcome<std::int16_t>([&] { return CInt(c.in); })), c.out) << c.in;
}

TEST(VbConvert, CIntOfTextAcceptsNumbersOnly) {
  struct Case {
    const char* in;
    IntOutcome out;
  };
  // Malformed text is a TypeMismatch, while a well-formed number that is too big, such as "40000",
  // is an Overflow. Fractions round as they do for doubles, so "1.5" and "2.5" both give 2. Four
  // hex digits are read as a 16-bit pattern, which makes "&hFFFF" -1.
  for (const Case& c : {Case{"12", 12}, Case{" 12 ", 12}, Case{"+7", 7}, Case{"-7", -7}, Case{"1.5", 2},
                        Case{"2.5", 2}, Case{"1.0", 1}, Case{"01", 1}, Case{"1e3", 1000}, Case{"1E+2", 100},
                        Case{"2d1", 20}, Case{".5", 0}, Case{"5.", 5}, Case{"&H10", 16}, Case{"&hFFFF", -1},
                        Case{"&O17", 15}, Case{"abc", VbError::TypeMismatch}, Case{"", VbError::TypeMismatch},
                        Case{"   ", VbError::TypeMismatch}, Case{"12abc", VbError::TypeMismatch},
                        Case{"1 2", VbError::TypeMismatch}, Case{"1e", VbError::TypeMismatch},
                        Case{".", VbError::TypeMismatch}, Case{"--1", VbError::TypeMismatch},
                        Case{"&H", VbError::TypeMismatch}, Case{"&HG", VbError::TypeMismatch},
                        Case{"40000", VbError::Overflow}, Case{"1e999", VbError::Overflow}})
    EXPECT_EQ(Widen(Outcome<std::int16_t>([&] { return CInt(c.in); })), c.out) << '"' << c.in << '"';
}

TEST(VbConvert, CLngAndCByteRanges) {
  struct Case {
    double in;
    IntOutcome lng;
    IntOutcome byte;
  };
  // One input goes through both widths. 255.5 ties to 256, which CLng holds and CByte does not,
  // while -0.5 becomes 0 and fits a byte but -0.6 becomes -1 and does not.
  for (const Case& c : {Case{2147483647.4, 2147483647, VbError::Overflow},
                        Case{2147483647.5, VbError::Overflow, VbError::Overflow},
                        Case{-2147483648.5, -2147483648LL, VbError::Overflow},
                        Case{-2147483649.0, VbError::Overflow, VbError::Overflow}, Case{70000.5, 70000, VbError::Overflow},
                        Case{254.5, 254, 254}, Case{255.5, 256, VbError::Overflow}, Case{-0.5, 0, 0},
                        Case{-0.6, -1, VbError::Overflow}}) {
    EXPECT_EQ(Widen(Outcome<std::int32_t>([&] { return CLng(c.in); })), c.lng) << c.in;
    EXPECT_EQ(Widen(Outcome<std::uint8_t>([&] { return CByte(c.in); })), c.byte) << c.in;
  }
  EXPECT_EQ(CLng(" 70000 "), 70000);
  EXPECT_EQ(CLng("&HFFFFFFFF"), -1);
  // 0x10000 no longer fits 16 bits, so it stays positive; only a pattern filling all 32 bits, as
  // above, wraps to -1.
  EXPECT_EQ(CLng("&H10000"), 65536);
  EXPECT_EQ(Widen(Outcome<std::int32_t>([] { return CLng("3000000000"); })), IntOutcome(VbError::Overflow));
  EXPECT_EQ(Widen(Outcome<std::int32_t>([] { return CLng("x1"); })), IntOutcome(VbError::TypeMismatch));
  EXPECT_EQ(CByte("97"), 97);
}

TEST(VbConvert, ValReadsTheLeadingNumber) {
  struct Case {
    const char* in;
    double out;
  };
  // Val stops at the first character that cannot continue the number and gives 0 when there is
  // none, where CInt would fail. Blanks inside the number are skipped, so "1615 198th" reads as
  // 1615198. An exponent without digits is dropped: "1e+" is 1.
  for (const Case& c : {Case{"", 0}, Case{"12", 12}, Case{" 1 2 3 ", 123}, Case{"1615 198th Street N.E.", 1615198},
                        Case{"1.5.3", 1.5}, Case{"-3.5abc", -3.5}, Case{"- 3", -3}, Case{"+4", 4}, Case{"--1", 0},
                        Case{"abc", 0}, Case{"\t7\n", 7}, Case{".5", 0.5}, Case{"1e3", 1000}, Case{"1 e 3", 1000},
                        Case{"1e", 1}, Case{"1e+", 1}, Case{"2D2", 200}, Case{"2.5e-1x", 0.25}, Case{"&HFF", 255},
                        Case{"&HFFFF", -1}, Case{"&H8000", -32768}, Case{"&H10000", 65536}, Case{"&HFFFFFFFF", -1},
                        Case{"&O17", 15}, Case{"&H1G", 1}, Case{"&Z", 0}, Case{"7$8$", 7}, Case{"1,000", 1}})
    EXPECT_EQ(Val(c.in), c.out) << '"' << c.in << '"';
  EXPECT_EQ(Widen(Outcome<double>([] { return Val("1e400"); })), IntOutcome(VbError::Overflow));
  EXPECT_EQ(Widen(Outcome<double>([] { return Val("&H100000000"); })), IntOutcome(VbError::Overflow));
}

TEST(VbConvert, CDblIsStrictAndIsNumericSaysWhenItWouldSucceed) {
  EXPECT_EQ(CDbl("1.5"), 1.5);
  EXPECT_EQ(CDbl(" -2e2 "), -200);
  EXPECT_EQ(CDbl("7"), 7);
  EXPECT_EQ(Widen(Outcome<double>([] { return CDbl("x"); })), IntOutcome(VbError::TypeMismatch));
  EXPECT_EQ(Widen(Outcome<double>([] { return CDbl(""); })), IntOutcome(VbError::TypeMismatch));
  EXPECT_EQ(Widen(Outcome<double>([] { return CDbl("7x"); })), IntOutcome(VbError::TypeMismatch));
  // "1e999" is well formed but too large for a double, so it is not numeric, and the words "nan"
  // and "inf" are refused although C's strtod would take them.
  for (const char* yes : {"1.0", "01", " 1 ", "-0.5", "1e3", "&H1F"}) EXPECT_TRUE(IsNumeric(yes)) << yes;
  for (const char* no : {"word", "", "1x", "1e999", "nan", "inf"}) EXPECT_FALSE(IsNumeric(no)) << no;
}

TEST(VbConvert, CStrWritesNumbersTheRunTimesWay) {
  struct Case {
    double in;
    const char* out;
  };
  // Fifteen significant digits are kept, so the stray 17th digit of 0.1 + 0.2 disappears.
  // 123456789012345 still prints in full, but 1e15 needs a sixteenth digit and switches to the
  // exponent form, as 0.00001 does at the small end. Negative zero loses its sign.
  for (const Case& c : {Case{0.5, "0.5"}, Case{1, "1"}, Case{100, "100"}, Case{1e16, "1E+16"}, Case{-0.25, "-0.25"},
                        Case{1e15, "1E+15"}, Case{123456789012345.0, "123456789012345"}, Case{0.1 + 0.2, "0.3"},
                        Case{1.0 / 3, "0.333333333333333"}, Case{0.0001, "0.0001"}, Case{0.00001, "1E-05"},
                        Case{-0.0, "0"}, Case{1.5e300, "1.5E+300"}, Case{-1234.5678, "-1234.5678"},
                        Case{123456789012345678.0, "1.23456789012346E+17"}})
    EXPECT_EQ(CStr(c.in), c.out) << c.in;
  EXPECT_EQ(CStr(0.78125f), "0.78125");
  EXPECT_EQ(CStr(1.0f / 3), "0.3333333");
  EXPECT_EQ(CStr(42), "42");
  EXPECT_EQ(CStr(static_cast<std::int16_t>(-5)), "-5");
  EXPECT_EQ(CStr(static_cast<std::int64_t>(1) << 40), "1099511627776");
}

TEST(VbConvert, HexUsesTheNumbersOwnWidth) {
  EXPECT_EQ(Hex(static_cast<std::int16_t>(-1)), "FFFF");
  // 0xC4E3 is 50403; subtracting 65536 gives -15133, the 16-bit number with the same bits.
  EXPECT_EQ(Hex(static_cast<std::int16_t>(0xC4E3 - 0x10000)), "C4E3");
  EXPECT_EQ(Hex(static_cast<std::int16_t>(0x61)), "61");
  EXPECT_EQ(Hex(-1), "FFFFFFFF");
  EXPECT_EQ(Hex(255), "FF");
  EXPECT_EQ(Hex(0), "0");
}

TEST(VbConvert, RoundToEven) {
  // Being even and at most 0.5 away leaves one answer for each half: for 2.5 both 2 and 3 are near
  // enough, but only 2 is even. 1e300 is already an even whole number and has to come back
  // unchanged.
  for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 1e300}) {
    const double r = RoundToEven(v);
    EXPECT_EQ(std::fmod(r, 2.0), 0.0) << v;  // halves go to the even neighbour
    EXPECT_LE(std::fabs(r - v), 0.5) << v;
  }
  EXPECT_EQ(RoundToEven(117 * 0.78125), 91);  // 91.40625
  EXPECT_EQ(RoundToEven(-7.2), -7);
}

}  // namespace
}  // namespace kavo::vb
