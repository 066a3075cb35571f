// classIniFile: the client's access to its INI files (the file of past hands, the quick-reply
// phrases). Each user makes its own instance, names the file, and reads or writes keys; the file is
// opened and closed on every call, so nothing stays open in between. Nothing is reported: a missing
// file reads as empty values and a refused write goes unnoticed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini/profile.h"

namespace kavo {

// A section read in one go; GetIniKey answers each key as classIniFile::GetIniKey would.
class IniSection {
 public:
  explicit IniSection(ProfileSection section) : section_(std::move(section)) {}
  std::string GetIniKey(std::string_view key) const;

 private:
  ProfileSection section_;
};

class classIniFile {
 public:
  const std::string& INIFileName() const { return INIFileName_; }
  void SetINIFileName(std::string path) { INIFileName_ = std::move(path); }

  // Key = Value in Section; file, section and key are created when missing.
  void WriteIniKey(std::string_view Section, std::string_view Key, std::string_view Value) const;
  // The value, blanks trimmed and NUL characters dropped; "" when the file, section or key is missing.
  std::string GetIniKey(std::string_view Section, std::string_view Key) const;
  void DelIniKey(std::string_view Section, std::string_view Key) const;
  void DelIniSec(std::string_view Section) const;

  // The whole section replaced by these keys, in order, in one atomic rewrite of the file. False
  // when the file could not be read or written (it is then left as it was); callers may ignore it.
  bool WriteIniSection(std::string_view Section, const std::vector<std::pair<std::string, std::string>>& keys) const;
  // All keys of a section from one read.
  IniSection GetIniSection(std::string_view Section) const;

 private:
  std::string INIFileName_;
};

}  // namespace kavo
