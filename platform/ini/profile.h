// The profile functions of the original platform (GetPrivateProfileStringA and
// WritePrivateProfileStringA) on Linux. The INI files the client reads and writes are shared with
// the platform's other programs and stay in its ANSI code page, GBK; the interface takes and gives
// UTF-8. Like the originals, nothing is reported to the caller but a success flag: a missing file,
// section or key simply reads as the default.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavo {

// The buffer the client's callers hand to the read: a value comes back as at most 1023 bytes of GBK.
inline constexpr std::size_t kProfileBufferSize = 1024;

// The value of key in section of fileName, or defaultValue (without its trailing blanks) when the
// file, the section or the key is missing. Section and key names match without regard to ASCII case
// and to blanks around them; blanks around the value are dropped, and one pair of matching quotes
// around it too. The result is cut to bufferSize - 1 bytes of its GBK form, on a character boundary.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& fileName, std::size_t bufferSize = kProfileBufferSize);

// Writes key = value into section, creating the file, the section and the key as needed. No key
// (std::nullopt) deletes the whole section; no value deletes the key. The new file is written
// beside the old one and renamed over it, so a crash leaves either the old or the new file. False
// when the file could not be read or written; the old file is then unchanged.
bool WritePrivateProfileString(std::string_view section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& fileName);

// One section of a file from one read, in the manner of GetPrivateProfileSectionA: each Value
// answers as GetPrivateProfileString would have for that key, without reading the file again.
class ProfileSection {
 public:
  ProfileSection() = default;
  // A missing key gives defaultValue (without its trailing blanks), cut like a read value.
  std::string Value(std::string_view key, std::string_view defaultValue = "",
                    std::size_t bufferSize = kProfileBufferSize) const;

 private:
  friend ProfileSection GetPrivateProfileSection(std::string_view section, const std::string& fileName);
  // GBK values by folded key; the first line of a key wins, as in the single-key read, and a
  // line without "=" holds no value.
  std::unordered_map<std::string, std::optional<std::string>> values_;
};

// The keys of section in fileName; an empty section when the file or the section is missing or the
// file cannot be read.
ProfileSection GetPrivateProfileSection(std::string_view section, const std::string& fileName);

// Replaces section by exactly these (key, value) lines, in this order, in one rewrite of the file
// (the manner of WritePrivateProfileSectionA): no key of the old section survives, every other line
// of the file stays byte for byte, and the file is replaced atomically. A line break inside a value
// is written as a blank. False, and the file unchanged, when it could not be read or written.
bool WritePrivateProfileSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& keys,
                                const std::string& fileName);

}  // namespace kavo
