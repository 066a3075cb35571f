#include "services/sound.h"

#include <array>

#include "core/client.h"
#include "services/sound_paths.h"

namespace kavo {
namespace {

// Elements 1 to 6 of g_sSoundFiles: the background loop, four sounds nothing plays, the tick.
constexpr std::array<const char*, 6> kMusicFiles = {
    "\\..\\common\\music\\majiang.wav", "\\..\\common\\music\\dapai.wav", "\\..\\common\\music\\qupai.wav",
    "\\..\\common\\music\\xipai.wav",   "\\..\\common\\music\\zhise.wav", "\\..\\common\\music\\tishi.wav",
};
constexpr const char* kVoiceFolder = "\\..\\common\\kalun\\";

}  // namespace

void InitSoundFiles(Client& c) {
  Settings& s = c.settings;
  for (std::size_t i = 0; i < kMusicFiles.size(); ++i) s.g_sSoundFiles.at(i + 1) = ProgramFile(c, kMusicFiles[i]);
  s.g_sVoicePath = ProgramFile(c, kVoiceFolder);
}

// The background loop plays in the one sound buffer; no music player exists to stop.
void StopMusic(Client&) {}

}  // namespace kavo
