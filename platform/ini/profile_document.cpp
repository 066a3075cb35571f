#include "platform/ini/profile_document.h"

#include "platform/text/gbk.h"

namespace kavo {
namespace {

// Blanks are all below 0x40, so they are never the trail byte of a GBK character and plain byte
// trimming is safe.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeadingBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// Steps over s by characters, calling f(offset, length) for each.
template <typename F>
void ForEachGbkChar(std::string_view s, F&& f) {
  for (std::size_t i = 0; i < s.size();) {
    const bool pair = IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
                      IsGbkTrailByte(static_cast<unsigned char>(s[i + 1]));
    const std::size_t n = pair ? 2 : 1;
    if (!f(i, n)) return;
    i += n;
  }
}

std::string Fold(std::string_view s) {
  std::string out(s);
  ForEachGbkChar(s, [&](std::size_t i, std::size_t n) {
    if (n == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return true;
  });
  return out;
}

bool SameName(std::string_view a, std::string_view b) { return Fold(TrimBlanks(a)) == Fold(TrimBlanks(b)); }

// The name of a section header line ("[name]"), or nothing when the line is no header. A header
// without its "]" names the rest of the line.
std::optional<std::string_view> HeaderName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  std::size_t close = line.size();
  ForEachGbkChar(line, [&](std::size_t i, std::size_t n) {
    if (n == 1 && line[i] == ']') {
      close = i;
      return false;
    }
    return true;
  });
  return TrimBlanks(line.substr(0, close));
}

struct Entry {
  std::string_view key;
  std::optional<std::string_view> value;  // nothing for a line without "="
};

// "=" (0x3D) is never a GBK trail byte, so the first one in the bytes is the first character "=".
Entry ParseEntry(std::string_view line) {
  line = TrimBlanks(line);
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {line, std::nullopt};
  return {TrimBlanks(line.substr(0, eq)), TrimBlanks(line.substr(eq + 1))};
}

}  // namespace

ProfileDocument ProfileDocument::Parse(std::string_view gbk) {
  ProfileDocument doc;
  while (!gbk.empty()) {
    const std::size_t nl = gbk.find('\n');
    if (nl == std::string_view::npos) {
      doc.lines_.push_back({std::string(gbk), ""});
      break;
    }
    std::string_view text = gbk.substr(0, nl);
    std::string ending = "\n";
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
      ending = "\r\n";
    }
    doc.lines_.push_back({std::string(text), std::move(ending)});
    gbk.remove_prefix(nl + 1);
  }
  return doc;
}

std::string ProfileDocument::Serialize() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + line.ending;
  return out;
}

std::size_t ProfileDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = HeaderName(lines_[i].text);
    if (name && SameName(*name, section)) return i;
  }
  return lines_.size();
}

std::size_t ProfileDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !HeaderName(lines_[i].text)) ++i;
  return i;
}

std::size_t ProfileDocument::FindKey(std::size_t header, std::string_view key) const {
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (TrimBlanks(lines_[i].text).empty()) continue;
    if (SameName(ParseEntry(lines_[i].text).key, key)) return i;
  }
  return lines_.size();
}

void ProfileDocument::Insert(std::size_t at, std::string text) {
  // New lines follow the file's own line endings; a new file gets the platform's CR LF.
  std::string ending = "\r\n";
  for (const Line& line : lines_)
    if (!line.ending.empty()) {
      ending = line.ending;
      break;
    }
  if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), ending});
}

std::optional<std::string> ProfileDocument::Find(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return std::nullopt;
  const std::size_t at = FindKey(header, key);
  if (at == lines_.size()) return std::nullopt;
  const Entry entry = ParseEntry(lines_[at].text);
  if (!entry.value) return std::nullopt;
  return std::string(*entry.value);
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  value = TrimLeadingBlanks(value);
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) {
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), std::string(key) + "=" + std::string(value));
    return true;
  }
  const std::size_t at = FindKey(header, key);
  if (at == lines_.size()) {
    // After the section's last entry, so blank lines that separate it from the next stay there.
    std::size_t after = header + 1;
    for (std::size_t i = header + 1; i < SectionEnd(header); ++i)
      if (!TrimBlanks(lines_[i].text).empty()) after = i + 1;
    Insert(after, std::string(key) + "=" + std::string(value));
    return true;
  }
  // The key keeps the spelling it has in the file.
  std::string text = std::string(ParseEntry(lines_[at].text).key) + "=" + std::string(value);
  if (text == lines_[at].text) return false;
  lines_[at].text = std::move(text);
  return true;
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return false;
  const std::size_t at = FindKey(header, key);
  if (at == lines_.size()) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool ProfileDocument::DeleteSection(std::string_view section) {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
               lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
  return true;
}

}  // namespace kavo
