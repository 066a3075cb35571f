// An INI file held as its lines, in GBK bytes, so that an edit changes only the lines it must: the
// comments, blank lines and line endings of a file written by someone else survive our writes.
// Names are compared the way the original profile functions do it: ASCII case ignored, but only in
// single-byte characters (a GBK trail byte that happens to be a letter is not folded).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class ProfileDocument {
 public:
  static ProfileDocument Parse(std::string_view gbk);
  std::string Serialize() const;

  // All names and values here are GBK. Find gives the value with its surrounding blanks removed, or
  // nothing when the section or the key is missing (or the key's line has no "=").
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Each returns whether the document changed.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  struct Line {
    std::string text;    // without its line ending
    std::string ending;  // "\r\n", "\n", or "" for a last line without one
  };

  // Index of the first header line of section, or lines_.size().
  std::size_t FindSection(std::string_view section) const;
  // One past the last line of the section whose header is at index header.
  std::size_t SectionEnd(std::size_t header) const;
  // Index of key's line in the section at header, or lines_.size().
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  void Insert(std::size_t at, std::string text);

  std::vector<Line> lines_;
};

}  // namespace kavo
