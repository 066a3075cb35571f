#include "ui/table_timers.h"

#include "core/client.h"
#include "platform/errors/errors.h"
#include "services/sound.h"

namespace kavo {

void TimerShuffle_Timer(Client& c) {
  GameState& g = c.game;
  c.Main().LblShuffle.SetCaption(At(g.g_sShuffleTexts, g.g_nShuffleTextIdx));
  g.g_nShuffleTextIdx = static_cast<std::int16_t>(g.g_nShuffleTextIdx + 1);
  if (g.g_nShuffleTextIdx > 3) g.g_nShuffleTextIdx = 0;
}

void TimerMusic_Timer(Client& c) {
  c.Main().TimerMusic.SetEnabled(false);
  // Read now, not when the play started the timer: a later play's sound replaces it.
  PlaySound(c, c.settings.g_sDelayedSound, false, c.settings.g_nDelayedSoundPos);
  SetSoundVolume(c, kFullVolume);
}

}  // namespace kavo
