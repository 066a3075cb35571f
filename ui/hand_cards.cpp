// The own hand under the mouse: a left press raises or lowers one card, a right press plays the
// raised cards when the turn allows it, and any press on the bare table closes the small windows
// that lie over it.
#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "ui/table_handlers.h"

namespace kavo {

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

void PlayClickSound(Client& c, const char* literal) {
  if (!c.settings.g_bEffectsOn) return;
  c.settings.g_sSoundToPlay = ProgramFile(c, literal);
  PlaySound(c, c.settings.g_sSoundToPlay, false, 0);
  SetSoundVolume(c, kFullVolume);
}

}  // namespace

void cardImage0_MouseDown(Client& c, int index, int button, int /*shift*/, float /*x*/, float /*y*/) {
  GameState& g = c.game;
  if (button == kRightButton) {
    if (g.g_bMayPlayCards && g.g_bMyTurn && g.g_bLoggedIn) {
      c.sched.g_nTimeoutCount = 0;
      PlaySelectedCards(c, 0);
    }
    return;
  }
  if (button != kLeftButton) return;
  // Any time while the card is in the hand, turn or not; a picture left from an earlier hand is
  // no card.
  if (!HandHasImage(c, static_cast<std::int16_t>(index))) return;
  forms::Image& card = c.Main().cardImage0.At(index);
  const double left = card.Left();
  const double top = card.Top();
  const double width = card.Width();
  const double height = card.Height();
  const std::int16_t handTop = c.table.g_nHandTop;
  if (top >= handTop) {
    card.Move(left, handTop - height / 5, width, height);
    PlayClickSound(c, "\\..\\common\\pk\\sys020.wav");
  } else {
    card.Move(left, handTop, width, height);
    PlayClickSound(c, "\\..\\common\\pk\\sys030.wav");
  }
}

void Pic1_MouseDown(Client& c, int button, int /*shift*/, float /*x*/, float /*y*/) {
  GameState& g = c.game;
  c.forms.huifu->Hide();
  c.forms.Talk->Hide();
  c.forms.rule->Hide();
  if (button == kRightButton && g.g_bMayPlayCards && g.g_bMyTurn) {
    // Logged out, the boards stay as they are.
    if (!g.g_bLoggedIn) return;
    c.sched.g_nTimeoutCount = 0;
    PlaySelectedCards(c, 0);
  }
  c.forms.Score->Hide();
  c.forms.Hero->Hide();
}

}  // namespace kavo
