#include "platform/ini/profile_document.h"

#include <iterator>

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

// CR and LF are below 0x40, never a GBK trail byte, so replacing the bytes never splits a character.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& ch : out)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return out;
}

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

std::string FoldProfileName(std::string_view gbk) { return Fold(TrimBlanks(gbk)); }

ProfileDocument ProfileDocument::Parse(std::string_view gbk) {
  ProfileDocument doc;
  doc.lines_ = SplitLines(gbk);
  return doc;
}

std::string ProfileDocument::Serialize() const { return JoinLines(lines_); }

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

std::size_t ProfileDocument::SectionContentEnd(std::size_t header) const {
  std::size_t after = header + 1;
  for (std::size_t i = header + 1; i < SectionEnd(header); ++i)
    if (!TrimBlanks(lines_[i].text).empty()) after = i + 1;
  return after;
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
  InsertLine(lines_, at, std::move(text), "\r\n");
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

std::vector<ProfileLine> ProfileDocument::SectionLines(std::string_view gbk, std::string_view section) {
  std::vector<ProfileLine> entries;
  bool inside = false;
  // Blanks around a line include the CR of a CR LF ending, so splitting at LF is enough here.
  for (std::size_t from = 0; from < gbk.size();) {
    const std::size_t nl = gbk.find('\n', from);
    const std::string_view line = gbk.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
    from = nl == std::string_view::npos ? gbk.size() : nl + 1;
    if (const auto name = HeaderName(line)) {
      if (inside) break;
      inside = SameName(*name, section);
      continue;
    }
    if (!inside || TrimBlanks(line).empty()) continue;
    const Entry entry = ParseEntry(line);
    entries.push_back({std::string(entry.key), entry.value ? std::optional<std::string>(*entry.value) : std::nullopt});
  }
  return entries;
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view rawValue) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  const std::string oneLine = OneLine(rawValue);
  const std::string_view value = TrimLeadingBlanks(oneLine);
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) {
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), std::string(key) + "=" + std::string(value));
    return true;
  }
  const std::size_t at = FindKey(header, key);
  if (at == lines_.size()) {
    // After the section's last entry, so blank lines that separate it from the next stay there.
    Insert(SectionContentEnd(header), std::string(key) + "=" + std::string(value));
    return true;
  }
  // The key keeps the spelling it has in the file.
  std::string text = std::string(ParseEntry(lines_[at].text).key) + "=" + std::string(value);
  if (text == lines_[at].text) return false;
  lines_[at].text = std::move(text);
  return true;
}

bool ProfileDocument::ReplaceSection(std::string_view section, const std::vector<ProfileEntry>& entries) {
  section = TrimBlanks(section);
  // The new lines end like the file's own lines (a new file gets the platform's CR LF), and go in
  // as one block.
  std::string ending = "\r\n";
  for (const TextLine& line : lines_)
    if (!line.ending.empty()) {
      ending = line.ending;
      break;
    }
  std::vector<TextLine> fresh;
  fresh.reserve(entries.size() + 1);
  for (const auto& [key, value] : entries) {
    const std::string oneLine = OneLine(value);
    fresh.push_back({std::string(TrimBlanks(key)) + "=" + std::string(TrimLeadingBlanks(oneLine)), ending});
  }
  auto insertAfter = [&](std::size_t at, std::vector<TextLine>& block) {
    if (block.empty()) return;
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(block.begin()),
                  std::make_move_iterator(block.end()));
  };

  const std::size_t first = FindSection(section);
  if (first == lines_.size()) {
    fresh.insert(fresh.begin(), TextLine{"[" + std::string(section) + "]", ending});
    insertAfter(lines_.size(), fresh);
    return true;
  }
  const std::string before = Serialize();
  // Later copies go first, from the end, so the first copy's index stays valid.
  for (std::size_t i = lines_.size(); i-- > first + 1;) {
    const auto name = HeaderName(lines_[i].text);
    if (name && SameName(*name, section))
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i),
                   lines_.begin() + static_cast<std::ptrdiff_t>(SectionContentEnd(i)));
  }
  // The header keeps the spelling it has in the file; the old lines go, the new ones take their place.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(SectionContentEnd(first)));
  insertAfter(first + 1, fresh);
  return Serialize() != before;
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
