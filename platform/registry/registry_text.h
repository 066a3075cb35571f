// One registry file held as its lines, so that a write changes only the lines it must: keys,
// values, comments and blank lines that someone else put there survive it byte for byte. Keys are
// "[path]" lines, values "name=value" lines below them, the default value named "@". Paths and
// names match without regard to ASCII case; values are kept exactly, with no trimming or quoting.
// New lines end like the file's own. The caller checks that what it adds cannot be read back as anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/text_lines.h"

namespace kavo::registry {

class RegistryText {
 public:
  static RegistryText Parse(std::string_view text);
  std::string Serialize() const;

  bool HasKey(std::string_view path) const;
  // An empty name is the key's default value.
  std::optional<std::string> Value(std::string_view path, std::string_view name) const;

  // Adds "[path]" at the end when no such key exists.
  void AddKey(std::string_view path);
  // Replaces the value's line, or adds one after the key's last line (the key too when missing).
  void SetValue(std::string_view path, std::string_view name, std::string_view value);

 private:
  // The text a line means: the first line without its byte-order mark.
  std::string_view Meaning(std::size_t index) const;
  // Index of the key's "[path]" line, or lines_.size().
  std::size_t FindKey(std::string_view path) const;
  // One past the key's last line.
  std::size_t KeyEnd(std::size_t header) const;
  std::size_t FindValue(std::size_t header, std::string_view name) const;
  void Insert(std::size_t at, std::string text);

  std::vector<TextLine> lines_;
};

}  // namespace kavo::registry
