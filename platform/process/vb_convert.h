// The run time's conversions between numbers and text, kept exactly because the system's results
// depend on them: a command-line field "1.5" is the number 2 (halves round to even), a field that
// does not convert or overflows 16 bits is a run-time error, and numbers shown to the user read as
// they did on the original platform ("0.5", "1E+16").
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavo::vb {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4, -0.5 → 0).
double RoundToEven(double value);

// To 16-bit (CInt), 32-bit (CLng) or 8-bit unsigned (CByte) integers, rounding halves to even. A
// result out of range (or NaN) raises RuntimeError Overflow; a text that is not a number raises
// TypeMismatch. A text may carry blanks around it, a sign, a fraction, an exponent ("1e3", "1D3")
// or be hexadecimal or octal ("&H1F", "&O17").
std::int16_t CInt(double value);
std::int16_t CInt(std::string_view text);
std::int32_t CLng(double value);
std::int32_t CLng(std::string_view text);
std::uint8_t CByte(double value);
std::uint8_t CByte(std::string_view text);

// The text as a number, strictly: TypeMismatch when it is not one (the empty text included).
double CDbl(std::string_view text);
// Whether CDbl would accept the text.
bool IsNumeric(std::string_view text);

// The number that the text starts with: blanks, tabs and line feeds are skipped wherever they stand,
// reading stops at the first character that cannot continue the number, and a text that does not
// start with one gives 0. "&H" and "&O" read hexadecimal and octal; up to 16 bits they are a
// signed 16-bit number ("&HFFFF" is -1), up to 32 bits a signed 32-bit one.
double Val(std::string_view text);

// The run time's default text of a number: up to 15 significant digits for a Double (7 for a
// Single), exponent form from 1E+15 up and below 1E-4 ("1E+16", "1E-05"), no trailing zeros, no
// leading blank, and never "-0".
std::string CStr(double value);
std::string CStr(float value);
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string CStr(T value) {
  return std::to_string(value);
}

// Upper-case hexadecimal digits of the number's two's complement in its own width: Hex of the
// 16-bit -1 is "FFFF", of the 32-bit -1 "FFFFFFFF".
std::string Hex(std::int16_t value);
std::string Hex(std::int32_t value);

}  // namespace kavo::vb
