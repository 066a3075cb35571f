// Entry points of services whose behaviour is not built yet. Callers already call them at their
// places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "services/sound.h"

namespace kavo {

void InitSound(Client& c) { c.seams.Called("InitSound"); }
void PlaySound(Client& c, const std::string& file, bool loop, long position) {
  c.seams.Called("PlaySound", file, loop, position);
}
void SetSoundVolume(Client& c, long volume) { c.seams.Called("SetSoundVolume", volume); }
void StopSound(Client& c) { c.seams.Called("StopSound"); }

}  // namespace kavo
