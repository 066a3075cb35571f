// An INI file held as its lines, in GBK bytes, so that an edit changes only the lines it must: the
// comments, blank lines and line endings of a file written by someone else survive our writes.
// Names are compared the way the original profile functions do it: ASCII case ignored, but only in
// single-byte characters (a GBK trail byte that happens to be a letter is not folded).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini/text_lines.h"

namespace kavo {

// A name as the comparisons see it: blanks around removed, ASCII letters of single-byte characters
// in lower case. Two names match when their folded forms are equal.
std::string FoldProfileName(std::string_view gbk);

// Key and value of one line, GBK.
using ProfileEntry = std::pair<std::string, std::string>;

// A non-blank line of a section as a reader sees it: its key, and its value unless it has no "=".
struct ProfileLine {
  std::string key;
  std::optional<std::string> value;
};

class ProfileDocument {
 public:
  static ProfileDocument Parse(std::string_view gbk);
  std::string Serialize() const;

  // All names and values here are GBK. Find gives the value with its surrounding blanks removed, or
  // nothing when the section or the key is missing (or the key's line has no "=").
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // The non-blank lines of the section's first copy in a file's bytes, in file order, keys and
  // values with their surrounding blanks removed; read without holding the whole file as lines.
  // Empty when the section is missing.
  static std::vector<ProfileLine> SectionLines(std::string_view gbk, std::string_view section);

  // Each returns whether the document changed. A line break inside a written value becomes a
  // blank: it would otherwise start a new key, or a header that captures the keys after it.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // The section's lines become exactly these entries, in this order, where its first copy stood
  // (at the end when it is missing); later copies of it go. Every other line stays as it is.
  bool ReplaceSection(std::string_view section, const std::vector<ProfileEntry>& entries);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  using Line = TextLine;

  // Index of the first header line of section, or lines_.size().
  std::size_t FindSection(std::string_view section) const;
  // One past the last line of the section whose header is at index header.
  std::size_t SectionEnd(std::size_t header) const;
  // One past the section's last non-blank line, so the blank lines that separate it from the next
  // section stay with the gap.
  std::size_t SectionContentEnd(std::size_t header) const;
  // Index of key's line in the section at header, or lines_.size().
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  void Insert(std::size_t at, std::string text);

  std::vector<Line> lines_;
};

}  // namespace kavo
