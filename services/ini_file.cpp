#include "services/ini_file.h"

#include <algorithm>

#include "platform/text/vb_strings.h"

namespace kavo {
namespace {

// The read fills a buffer of blanks with the value and a NUL; the blanks are trimmed away and every
// NUL left is removed, so a missing key reads as "" rather than as the buffer.
std::string FromBuffer(std::string value) {
  std::string out = vb::Trim(value);
  std::erase(out, '\0');
  return out;
}

}  // namespace

std::string IniSection::GetIniKey(std::string_view key) const { return FromBuffer(section_.Value(key)); }

void classIniFile::WriteIniKey(std::string_view Section, std::string_view Key, std::string_view Value) const {
  WritePrivateProfileString(Section, std::string(Key), std::string(Value), INIFileName_);
}

std::string classIniFile::GetIniKey(std::string_view Section, std::string_view Key) const {
  return FromBuffer(GetPrivateProfileString(Section, Key, "", INIFileName_, kProfileBufferSize));
}

void classIniFile::DelIniKey(std::string_view Section, std::string_view Key) const {
  WritePrivateProfileString(Section, std::string(Key), std::nullopt, INIFileName_);
}

void classIniFile::DelIniSec(std::string_view Section) const {
  WritePrivateProfileString(Section, std::nullopt, std::string(), INIFileName_);
}

bool classIniFile::WriteIniSection(std::string_view Section,
                                   const std::vector<std::pair<std::string, std::string>>& keys) const {
  return WritePrivateProfileSection(Section, keys, INIFileName_);
}

IniSection classIniFile::GetIniSection(std::string_view Section) const {
  return IniSection(GetPrivateProfileSection(Section, INIFileName_));
}

}  // namespace kavo
