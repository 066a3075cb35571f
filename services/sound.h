// Sound: the background loop, effects and voices from the platform's shared folders, through one
// sound buffer.
#pragma once

#include <string>

namespace kavo {

class Client;

// The loudest setting of SetSoundVolume: the file's own level.
inline constexpr long kFullVolume = 3000;

void InitSoundFiles(Client& c);
void InitSound(Client& c);
void PlaySound(Client& c, const std::string& file, bool loop, long position);
void SetSoundVolume(Client& c, long volume);
void StopSound(Client& c);
void StopMusic(Client& c);

}  // namespace kavo
