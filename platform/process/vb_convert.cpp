/*
 * Converts text to numbers and back, with two readers of different strictness. ParseNumber takes a
 * text only as a whole and serves CInt, CLng, CByte, CDbl and IsNumeric, while Val uses whatever
 * start of the text it can. Both copy the accepted characters into a clean string for strtod, so
 * spellings strtod alone would take, such as "inf", never reach it; "&H" and "&O" texts go through
 * ReadRadixDigits and SignedLiteral instead. The integer conversions pass through a Double and
 * RoundInto, which rounds before it checks the range.
 */
#include "platform/process/vb_convert.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/errors/errors.h"

namespace kavo::vb {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a digit the radix lacks as well as for any other character: in octal '8' fails d <
// radix, so the reading stops there.
int DigitValue(char c, int radix) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < radix ? d : -1;
}

[[noreturn]] void Overflow(const std::string& what) { ThrowRuntimeError(VbError::Overflow, "overflow: " + what); }

// A hexadecimal or octal literal takes the narrowest of the 16- and 32-bit widths that holds its
// digits and is read as signed in that width, as the run time's literals are.
double SignedLiteral(std::uint64_t magnitude, std::string_view source) {
  // The magnitude picks the width, not the count of digits typed: FFFF and 0000FFFF are both -1,
  // while 10000 no longer fits 16 bits and is 65536.
  if (magnitude <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude));
  if (magnitude <= 0xFFFFFFFF) return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  Overflow(std::string(source));
}

// Reads "&H..." or "&O..." digits from text[i] on (just after the radix letter). Returns the
// magnitude and advances i past the digits; too many digits overflow.
std::uint64_t ReadRadixDigits(std::string_view text, std::size_t& i, int radix, bool skipBlanks) {
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (skipBlanks && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) continue;
    const int d = DigitValue(text[i], radix);
    if (d < 0) break;
    magnitude = magnitude * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    // Testing after each digit keeps the magnitude below 2^32 before the next multiplication, so
    // the 64-bit product cannot wrap however long the text is.
    if (magnitude > 0xFFFFFFFFull) Overflow(std::string(text));
  }
  return magnitude;
}

double ToDouble(const std::string& clean, std::string_view source) {
  if (clean.empty() || clean == "+" || clean == "-") return 0;
  // strtod leaves errno alone on success, so an old ERANGE must be cleared first. A result too
  // small may set ERANGE too, hence the isinf test: "1e400" overflows, "1e-400" does not.
  errno = 0;
  const double v = std::strtod(clean.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(v)) Overflow(std::string(source));
  return v;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The strict reading of a whole text as a number, or nothing when it is not one.
std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;

  if (text.size() >= 2 && text[0] == '&') {
    const char r = text[1];
    const int radix = (r == 'H' || r == 'h') ? 16 : (r == 'O' || r == 'o') ? 8 : 0;
    if (radix == 0) return std::nullopt;
    std::size_t i = 2;
    const std::uint64_t magnitude = ReadRadixDigits(text, i, radix, false);
    // i == 2 means that no digit followed the prefix. Val has no such test: "&H1G" is 1 there and
    // no number here.
    if (i == 2 || i != text.size()) return std::nullopt;
    return SignedLiteral(magnitude, text);
  }

  std::string clean;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') clean += text[i++];
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) clean += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    clean += text[i++];
    while (i < text.size() && IsDigit(text[i])) clean += text[i++], ++digits;
  }
  // Digits on either side of the point will do: "5." and ".5" are numbers, "." and "+" are not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    clean += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
    std::size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) clean += text[i++], ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return ToDouble(clean, text);
}

double Number(std::string_view text) {
  const auto v = ParseNumber(text);
  if (!v) ThrowRuntimeError(VbError::TypeMismatch, "type mismatch: \"" + std::string(text) + "\" is no number");
  return *v;
}

template <typename Int>
Int RoundInto(double value, const char* name) {
  const double r = RoundToEven(value);
  // Negated so that NaN, for which both comparisons are false, overflows too. The test must
  // precede the cast, which is undefined out of range. It sees the rounded value: for CInt 32767.4
  // gives 32767, but 32767.5 becomes 32768 and overflows.
  if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        r <= static_cast<double>(std::numeric_limits<Int>::max())))
    Overflow(std::string(name) + " of " + CStr(value));
  return static_cast<Int>(r);
}

std::string Formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  std::string s = buffer;
  // The run time never shows a negative zero, however the value came about.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace

double RoundToEven(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double diff = value - lower;
  // The distance from the floor serves negative values too: -1.5 has the floor -2 and the distance
  // 0.5, and as -2 is even it is the result.
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::int16_t CInt(double value) { return RoundInto<std::int16_t>(value, "CInt"); }
std::int16_t CInt(std::string_view text) { return CInt(Number(text)); }
std::int32_t CLng(double value) { return RoundInto<std::int32_t>(value, "CLng"); }
std::int32_t CLng(std::string_view text) { return CLng(Number(text)); }
std::uint8_t CByte(double value) { return RoundInto<std::uint8_t>(value, "CByte"); }
std::uint8_t CByte(std::string_view text) { return CByte(Number(text)); }

double CDbl(std::string_view text) { return Number(text); }

bool IsNumeric(std::string_view text) {
  // ParseNumber answers a bad spelling with nothing but a number too large with an exception, as
  // for "&H100000000"; both have to become false.
  try {
    return ParseNumber(text).has_value();
  } catch (const RuntimeError&) {
    return false;  // too large for a Double
  }
}

double Val(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  std::size_t i = 0;
  const auto skip = [&] {
    while (i < text.size() && blank(text[i])) ++i;
  };
  skip();
  if (i + 1 < text.size() && text[i] == '&') {
    const char r = text[i + 1];
    const int radix = (r == 'H' || r == 'h') ? 16 : (r == 'O' || r == 'o') ? 8 : 0;
    if (radix == 0) return 0;
    i += 2;
    return SignedLiteral(ReadRadixDigits(text, i, radix, true), text);
  }

  std::string clean;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
  bool point = false;
  // skip() runs before the first test and after each step, so blanks inside the number vanish: "1
  // 2.5" gives 12.5. A second point ends it: "1.2.3" gives 1.2.
  for (skip(); i < text.size(); ++i, skip()) {
    if (IsDigit(text[i])) {
      clean += text[i];
    } else if (text[i] == '.' && !point) {
      point = true;
      clean += '.';
    } else {
      break;
    }
  }
  if (clean.find_first_of("0123456789") == std::string::npos) return 0;
  // An exponent counts only when digits follow it ("1e" is 1).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    while (j < text.size() && blank(text[j])) ++j;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    std::size_t digits = 0;
    for (; j < text.size(); ++j) {
      if (blank(text[j])) continue;
      if (!IsDigit(text[j])) break;
      exponent += text[j];
      ++digits;
    }
    if (digits > 0) clean += exponent;
  }
  return ToDouble(clean, text);
}

// Fifteen digits are fewer than a Double can need, so 0.1 + 0.2 reads "0.3" and the text may not
// convert back to the same value.
std::string CStr(double value) { return Formatted("%.15G", value); }
std::string CStr(float value) { return Formatted("%.7G", static_cast<double>(value)); }

std::string Hex(std::int16_t value) {
  char buffer[8];
  // Without the step through uint16_t a negative value would be widened with its sign, and -1
  // would need eight digits, too many for this buffer.
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(static_cast<std::uint16_t>(value)));
  return buffer;
}

std::string Hex(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  return buffer;
}

}  // namespace kavo::vb
