/*
 * Builds sound file paths by joining strings, without touching the disk. Voice names are put
 * together from record pieces, which must pass IsNamePiece before anything is appended.
 */
#include "services/sound_paths.h"

#include <algorithm>

#include "core/client.h"
#include "core/user_record.h"

namespace kavo {
namespace {

// An empty piece passes too. The ranges are spelled out so that the locale has no say.
bool IsNamePiece(std::string_view piece) {
  return std::all_of(piece.begin(), piece.end(), [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  });
}

}  // namespace

std::string ProgramFile(const Client& c, std::string_view literal) {
  std::string path = c.process().AppPath();
  path.reserve(path.size() + literal.size());
  // No separator is added, so the literal must begin with its own.
  for (const char ch : literal) path.push_back(ch == '\\' ? '/' : ch);
  return path;
}

std::string VoiceFileName(std::string_view voicePath, std::string_view part1, std::string_view part2, int sex,
                          int digit, std::string_view number) {
  // voicePath goes unchecked and must end in a separator. Pieces "00", "01", 1, 0 and "05" give
  // v00011005.wav.
  if (!IsNamePiece(part1) || !IsNamePiece(part2) || !IsNamePiece(number)) return {};
  std::string name(voicePath);
  name += 'v';
  name += part1;
  name += part2;
  name += std::to_string(sex);
  name += std::to_string(digit);
  name += number;
  name += ".wav";
  return name;
}

std::string VoiceFileName(const Client& c, const UserRecord& user, std::string_view number) {
  return VoiceFileName(c.settings.g_sVoicePath, user.voicePart1, user.voicePart2, user.sex, user.voiceDigit, number);
}

// Codes 48 and 5 give "05".
std::string ChatVoiceNumber(std::uint8_t characterCode, std::uint8_t number) {
  return std::string(1, static_cast<char>(characterCode)) + std::to_string(number);
}

}  // namespace kavo
