// The system's texts live as UTF-8 inside the program, but every text that crosses the outside
// (server records, INI files, the lobby's command line) is in the Chinese ANSI code page 936, GBK.
// These routines convert between the two with the code page's own forgiving behaviour: what cannot
// be converted becomes "?" instead of failing, so a malformed name from the server still shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavo {

// GBK (ASCII as single bytes, other characters as a lead byte 0x81..0xFE and a trail byte) to UTF-8.
// An invalid or unmapped character becomes "?"; a lead byte at the very end is one "?" by itself.
std::string GbkToUtf8(std::string_view gbk);
std::string GbkToUtf8(std::span<const std::uint8_t> gbk);

// UTF-8 to GBK. A character that GBK lacks, and each byte of malformed UTF-8, becomes "?".
std::string Utf8ToGbk(std::string_view utf8);

// The width of a text in half-width cells: a character whose GBK form is one byte takes one cell,
// any other two, i.e. the length of the text's GBK form.
int DisplayCells(std::string_view utf8);

// The longest start of a GBK byte string that is at most maxBytes long and ends on a character
// boundary, so that cutting never leaves half a character.
std::string_view GbkPrefix(std::string_view gbk, std::size_t maxBytes);

// True for a byte that opens a two-byte GBK character when a trail byte follows.
constexpr bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsGbkTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace kavo
