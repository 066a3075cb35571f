#include "platform/ini/profile.h"

#include "platform/ini/atomic_file.h"
#include "platform/ini/profile_document.h"
#include "platform/text/gbk.h"

namespace kavo {
namespace {

// One pair of matching quotes around a value is not part of it, as the original read has it.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::string CutToBuffer(std::string_view gbk, std::size_t bufferSize) {
  if (bufferSize == 0) return std::string();
  return GbkToUtf8(GbkPrefix(gbk, bufferSize - 1));
}

std::string_view WithoutTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& fileName, std::size_t bufferSize) {
  const auto bytes = ReadWholeFile(fileName);
  if (bytes && !bytes->empty()) {
    const auto value = ProfileDocument::Parse(*bytes).Find(Utf8ToGbk(section), Utf8ToGbk(key));
    if (value) return CutToBuffer(Unquote(*value), bufferSize);
  }
  // The original strips the default's trailing blanks.
  return CutToBuffer(Utf8ToGbk(WithoutTrailingBlanks(defaultValue)), bufferSize);
}

bool WritePrivateProfileString(std::string_view section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& fileName) {
  const auto bytes = ReadWholeFile(fileName);
  if (!bytes) return false;
  ProfileDocument doc = ProfileDocument::Parse(*bytes);
  const std::string gbkSection = Utf8ToGbk(section);
  bool changed;
  if (!key)
    changed = doc.DeleteSection(gbkSection);
  else if (!value)
    changed = doc.DeleteKey(gbkSection, Utf8ToGbk(*key));
  else
    changed = doc.Set(gbkSection, Utf8ToGbk(*key), Utf8ToGbk(*value));
  if (!changed) return true;
  return WriteFileAtomically(fileName, doc.Serialize());
}

std::string ProfileSection::Value(std::string_view key, std::string_view defaultValue, std::size_t bufferSize) const {
  const auto it = values_.find(FoldProfileName(Utf8ToGbk(key)));
  if (it != values_.end() && it->second) return CutToBuffer(Unquote(*it->second), bufferSize);
  return CutToBuffer(Utf8ToGbk(WithoutTrailingBlanks(defaultValue)), bufferSize);
}

ProfileSection GetPrivateProfileSection(std::string_view section, const std::string& fileName) {
  ProfileSection result;
  const auto bytes = ReadWholeFile(fileName);
  if (!bytes || bytes->empty()) return result;
  for (ProfileLine& line : ProfileDocument::SectionLines(*bytes, Utf8ToGbk(section)))
    result.values_.try_emplace(FoldProfileName(line.key), std::move(line.value));
  return result;
}

bool WritePrivateProfileSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& keys,
                                const std::string& fileName) {
  const auto bytes = ReadWholeFile(fileName);
  if (!bytes) return false;
  ProfileDocument doc = ProfileDocument::Parse(*bytes);
  std::vector<ProfileEntry> entries;
  entries.reserve(keys.size());
  for (const auto& [key, value] : keys) entries.emplace_back(Utf8ToGbk(key), Utf8ToGbk(value));
  if (!doc.ReplaceSection(Utf8ToGbk(section), entries)) return true;
  return WriteFileAtomically(fileName, doc.Serialize());
}

}  // namespace kavo
