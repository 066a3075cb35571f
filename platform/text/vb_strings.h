// The run time's string functions as the system's code uses them, on UTF-8 texts. Positions and
// lengths count characters (1-based positions, as in the run time), never bytes, so a Chinese name
// cuts the same way it did on the original platform. Comparisons are binary (case-sensitive).
// Arguments the run time rejects (a start below 1, a negative length) raise RuntimeError 5.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::vb {

// Number of characters.
int Len(std::string_view s);
// The characters of s, one view each, in the same split as Len counts them.
std::vector<std::string_view> Characters(std::string_view s);

// Characters start.. (start ≥ 1); with a length, at most that many. A start past the end gives "".
std::string Mid(std::string_view s, int start);
std::string Mid(std::string_view s, int start, int length);
std::string Left(std::string_view s, int length);
std::string Right(std::string_view s, int length);

// Position (1-based, in characters) of the first find at or after start, 0 when absent. An empty s
// gives 0; an empty find gives start (0 when start lies past the end of s).
int InStr(std::string_view s, std::string_view find);
int InStr(int start, std::string_view s, std::string_view find);

// Remove blanks (the space character only, as the run time does) at the start, the end or both.
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);

// ASCII letters only; every other character is left as it is.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// Every occurrence of find, scanning from the start without overlaps; an empty find changes nothing.
std::string Replace(std::string_view s, std::string_view find, std::string_view replacement);

// "a$b$" on "$" gives "a", "b", "". An empty s gives no parts; an empty delimiter gives s whole.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter);

// n blanks.
std::string Space(int n);

// The ANSI (GBK) code of the first character: 0..255 for a single-byte character, the two bytes as a
// negative 16-bit number for a double-byte one (lead byte high). An empty s raises error 5.
std::int16_t Asc(std::string_view s);

// The character with that ANSI (GBK) code: 0..255 one byte, otherwise the low 16 bits as lead and
// trail byte. Codes outside -32768..65535 raise error 5; a code that is no character gives "?".
std::string Chr(int code);

}  // namespace kavo::vb
