/*
 * Implements string functions on UTF-8 by turning character counts into byte offsets and back. One
 * splitting rule, CharBytes, underlies counting, cutting and the positions a search reports, so
 * these agree with one another even on malformed text. Trimming, replacing, splitting and joining
 * work on the bytes directly, while Asc and Chr go through the GBK conversions.
 */
#include "platform/text/vb_strings.h"

#include <algorithm>

#include "platform/errors/errors.h"
#include "platform/text/gbk.h"

namespace kavo::vb {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the character that starts at s[i]: its lead and the continuation bytes after it (at most
// three), so even malformed UTF-8 splits into characters without reading past the end.
std::size_t CharBytes(std::string_view s, std::size_t i) {
  // Starting at 1 makes every loop over the text advance, even when s[i] is a stray continuation
  // byte.
  std::size_t n = 1;
  while (n < 4 && i + n < s.size() && IsContinuation(s[i + n])) ++n;
  return n;
}

// Byte offset of character index chars (0-based), or s.size() when s has fewer characters.
std::size_t ByteOffset(std::string_view s, long long chars) {
  std::size_t i = 0;
  // For a one-byte character followed by a three-byte one, chars = 2 moves i from 0 to 1 to 4. i
  // never passes s.size(), so callers can give it to substr, which throws beyond the end.
  while (chars > 0 && i < s.size()) {
    i += CharBytes(s, i);
    --chars;
  }
  return i;
}

// Counts the characters that start before byteOffset, so an offset at a character's start gives
// its 0-based index.
int CharsBefore(std::string_view s, std::size_t byteOffset) {
  int n = 0;
  for (std::size_t i = 0; i < byteOffset; i += CharBytes(s, i)) ++n;
  return n;
}

void RequireNonNegative(int n, const char* what) {
  if (n < 0) ThrowRuntimeError(VbError::InvalidCall, std::string(what) + ": negative length");
}

void RequireStart(int start, const char* what) {
  if (start < 1) ThrowRuntimeError(VbError::InvalidCall, std::string(what) + ": start below 1");
}

}  // namespace

int Len(std::string_view s) { return CharsBefore(s, s.size()); }

std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = CharBytes(s, i);
    chars.push_back(s.substr(i, n));
    i += n;
  }
  return chars;
}

std::string Mid(std::string_view s, int start) {
  RequireStart(start, "Mid");
  return std::string(s.substr(ByteOffset(s, start - 1)));
}

std::string Mid(std::string_view s, int start, int length) {
  RequireStart(start, "Mid");
  RequireNonNegative(length, "Mid");
  const std::size_t from = ByteOffset(s, start - 1);
  const std::string_view rest = s.substr(from);
  // The length is counted from the cut, not added to start, so a huge length simply takes the rest
  // and no sum can overflow.
  return std::string(rest.substr(0, ByteOffset(rest, length)));
}

std::string Left(std::string_view s, int length) {
  RequireNonNegative(length, "Left");
  return std::string(s.substr(0, ByteOffset(s, length)));
}

std::string Right(std::string_view s, int length) {
  RequireNonNegative(length, "Right");
  const int total = Len(s);
  if (length >= total) return std::string(s);
  // Skips the characters that are not wanted: 5 in all and a length of 2 skip 3. The return above
  // keeps the difference positive.
  return std::string(s.substr(ByteOffset(s, total - length)));
}

int InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

int InStr(int start, std::string_view s, std::string_view find) {
  RequireStart(start, "InStr");
  // This comes before the test for an empty find, so a start just past the last character gives 0
  // even then.
  if (s.empty() || start > Len(s)) return 0;
  if (find.empty()) return start;
  // The search runs on bytes and its result is turned back into characters: a match at byte 3,
  // after one three-byte character, is position 2.
  const std::size_t at = s.find(find, ByteOffset(s, start - 1));
  return at == std::string_view::npos ? 0 : CharsBefore(s, at) + 1;
}

std::string LTrim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string RTrim(std::string_view s) {
  const std::size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
  std::string out(s);
  // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so going byte by byte cannot alter
  // them.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view replacement) {
  // An empty find would match at from each time without moving it, and the loop below would never
  // end.
  if (find.empty()) return std::string(s);
  std::string out;
  std::size_t from = 0;
  // The scan goes on behind the match in s, so inserted text is not searched again: "aaa" with
  // "aa" replaced by "b" gives "ba".
  for (std::size_t at; (at = s.find(find, from)) != std::string_view::npos; from = at + find.size()) {
    out.append(s.substr(from, at - from));
    out.append(replacement);
  }
  out.append(s.substr(from));
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
  std::vector<std::string> parts;
  if (s.empty()) return parts;
  if (delimiter.empty()) {
    parts.emplace_back(s);
    return parts;
  }
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(delimiter, from)) != std::string_view::npos; from = at + delimiter.size())
    parts.emplace_back(s.substr(from, at - from));
  // The rest is added even when empty, so n delimiters found give n + 1 parts.
  parts.emplace_back(s.substr(from));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(delimiter);
    out.append(parts[i]);
  }
  return out;
}

std::string Space(int n) {
  RequireNonNegative(n, "Space");
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::int16_t Asc(std::string_view s) {
  if (s.empty()) ThrowRuntimeError(VbError::InvalidCall, "Asc of an empty text");
  const std::string gbk = Utf8ToGbk(s.substr(0, CharBytes(s, 0)));
  const auto lead = static_cast<unsigned char>(gbk.at(0));
  if (gbk.size() < 2) return lead;
  const auto trail = static_cast<unsigned char>(gbk.at(1));
  // A GBK lead byte has its top bit set, which makes the 16-bit result negative: 0xD6 and 0xD0
  // form 54992, returned as -10544.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((lead << 8) | trail));
}

std::string Chr(int code) {
  if (code < -32768 || code > 65535) ThrowRuntimeError(VbError::InvalidCall, "Chr of " + std::to_string(code));
  // Keeping the low 16 bits lets both forms of a code name the same pair: -10544 and 54992 both
  // become 0xD6D0.
  const unsigned value = static_cast<unsigned>(code) & 0xFFFFu;
  if (code >= 0 && code <= 255) return GbkToUtf8(std::string(1, static_cast<char>(value)));
  // Codes such as 256, whose high byte is 0x01, cannot open a pair and stop here.
  if (!IsGbkLeadByte(static_cast<unsigned char>(value >> 8))) return "?";
  const char pair[2] = {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
  return GbkToUtf8(std::string_view(pair, 2));
}

}  // namespace kavo::vb
