// Settings the whole client reads: the three sound switches, the layout scale chosen once at
// start-up, and the table colour. None survives from one run to the next.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavo {

struct Settings {
  bool g_bMusicOn = false;
  bool g_bEffectsOn = false;
  bool g_bVoiceOn = false;
  // Full paths of the music-folder sounds; element 1 is the background loop.
  std::array<std::string, 101> g_sSoundFiles{};
  // The voice folder, ending in "/"; the voices of seats and the play effects are found there.
  std::string g_sVoicePath;
  // The effect sound last handed to the player.
  std::string g_sSoundToPlay;
  // The second sound of a special play, which TimerMusic plays half a second after the first, and
  // the position it is played for.
  std::string g_sDelayedSound;
  std::int16_t g_nDelayedSoundPos = 0;
  float g_sngScaleX = 1.0f;
  float g_sngScaleY = 1.0f;
  bool g_bBlueTable = false;
  // The deployment's own chat-filter entries, read from the program folder on first use.
  std::optional<std::vector<std::string>> chatFilterNames;
};

}  // namespace kavo
