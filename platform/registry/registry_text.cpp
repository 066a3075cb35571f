/*
 * Answers each lookup and edit by scanning the lines anew, with no index beside them, so a
 * position found holds only until the next insertion. FindKey locates a header, KeyEnd bounds the
 * stretch below it, and FindValue searches that stretch; a failed search gives lines_.size().
 * SetValue builds on all three and either rewrites one line or inserts one.
 */
#include "platform/registry/registry_text.h"

namespace kavo::registry {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDefaultValueName = "@";

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes of a multi-byte UTF-8 character are all 0x80 or above, so folding only A..Z never touches
// one of them.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

std::optional<std::string_view> KeyPathOf(std::string_view line) {
  // The size test comes first because front() and back() need a non-empty line. "[]" passes and
  // gives an empty path; a space after the closing bracket makes the line no header.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

std::string_view StoredName(std::string_view name) { return name.empty() ? kDefaultValueName : name; }

}  // namespace

RegistryText RegistryText::Parse(std::string_view text) {
  RegistryText doc;
  doc.lines_ = SplitLines(text);
  return doc;
}

std::string RegistryText::Serialize() const { return JoinLines(lines_); }

// Gives a view into the stored line, good only until that line or lines_ changes. The mark itself
// stays in the stored text.
std::string_view RegistryText::Meaning(std::size_t index) const {
  std::string_view text = lines_[index].text;
  if (index == 0 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::size_t RegistryText::FindKey(std::string_view path) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto key = KeyPathOf(Meaning(i));
    if (key && SameName(*key, path)) return i;
  }
  return lines_.size();
}

std::size_t RegistryText::KeyEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !KeyPathOf(Meaning(i))) ++i;
  return i;
}

std::size_t RegistryText::FindValue(std::size_t header, std::string_view name) const {
  const std::string_view stored = StoredName(name);
  const std::size_t end = KeyEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const std::string_view line = Meaning(i);
    // The first '=' ends the name, so "a=b=c" is the value "b=c" under "a". Of repeated names the
    // first line wins.
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && SameName(line.substr(0, eq), stored)) return i;
  }
  return lines_.size();
}

bool RegistryText::HasKey(std::string_view path) const { return FindKey(path) < lines_.size(); }

std::optional<std::string> RegistryText::Value(std::string_view path, std::string_view name) const {
  const std::size_t header = FindKey(path);
  if (header == lines_.size()) return std::nullopt;
  const std::size_t at = FindValue(header, name);
  if (at == lines_.size()) return std::nullopt;
  const std::string_view line = Meaning(at);
  // "name=" gives an empty string, distinct from the nullopt of a missing value.
  return std::string(line.substr(line.find('=') + 1));
}

void RegistryText::Insert(std::size_t at, std::string text) { InsertLine(lines_, at, std::move(text), "\n"); }

void RegistryText::AddKey(std::string_view path) {
  if (HasKey(path)) return;
  // A blank line keeps the keys apart for a reader.
  if (!lines_.empty() && !lines_.back().text.empty()) Insert(lines_.size(), std::string());
  Insert(lines_.size(), "[" + std::string(path) + "]");
}

void RegistryText::SetValue(std::string_view path, std::string_view name, std::string_view value) {
  AddKey(path);
  // Looked up only after AddKey, which may just have appended the header.
  const std::size_t header = FindKey(path);
  const std::string line = std::string(StoredName(name)) + "=" + std::string(value);
  const std::size_t at = FindValue(header, name);
  if (at < lines_.size()) {
    lines_[at].text = line;
    return;
  }
  // After the key's last line that is not blank, so the blank line before the next key stays.
  std::size_t end = KeyEnd(header);
  while (end > header + 1 && Meaning(end - 1).empty()) --end;
  // With the header at 0, a value at 1, a blank at 2 and the next key at 3, end falls from 3 to 2.
  Insert(end, line);
}

}  // namespace kavo::registry
