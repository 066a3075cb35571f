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

// Any failure of the device's opening or its context leaves the client without the voices; the
// device it did open is kept, so later sounds find it but cannot load (no context).
void InitSound(Client& c) {
  sound::Device& device = c.soundDevice();
  if (!device.Open()) {
    c.settings.g_bVoiceOn = false;
    return;
  }
  c.sound.g_DirectSound = &device;
  if (!device.CreateContext()) c.settings.g_bVoiceOn = false;
}

void PlaySound(Client& c, const std::string& file, bool loop, long /*position*/) {
  SoundState& s = c.sound;
  // A buffer that does not stop keeps its place, and nothing new is loaded.
  if (s.g_SoundBuffer && !s.g_SoundBuffer->Stop()) {
    c.settings.g_bVoiceOn = false;
    return;
  }
  s.g_SoundBuffer.reset();
  // From here on a failure is silent: a file that cannot be loaded changes no setting.
  if (!s.g_DirectSound) return;
  s.g_SoundBuffer = s.g_DirectSound->CreateBufferFromFile(file);
  if (!s.g_SoundBuffer) return;
  s.g_SoundBuffer->Play(loop);
}

void StopSound(Client& c) {
  sound::Buffer* buffer = c.sound.g_SoundBuffer.get();
  if (!buffer) return;
  if (!buffer->Stop() || !buffer->Rewind()) c.settings.g_bVoiceOn = false;
}

// The callers' 3000 is full volume, 0 is 30 dB down; anything outside 0..3000 changes nothing.
void SetSoundVolume(Client& c, long volume) {
  sound::Buffer* buffer = c.sound.g_SoundBuffer.get();
  if (!buffer || volume < 0 || volume > kFullVolume) return;
  if (!buffer->SetVolume(volume - kFullVolume)) c.settings.g_bVoiceOn = false;
}

// The background loop plays in the one sound buffer; no music player exists to stop.
void StopMusic(Client&) {}

}  // namespace kavo
