// Entry points of services whose behaviour is not built yet. Callers already call them at their
// places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "services/sound.h"

namespace kavo {

void InitSoundFiles(Client&) {}
void InitSound(Client&) {}
void PlaySound(Client&, const std::string&, bool, long) {}
void SetSoundVolume(Client&, long) {}
void StopSound(Client&) {}
void StopMusic(Client&) {}

}  // namespace kavo
