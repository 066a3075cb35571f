#include "ui/table_keys.h"

#include <functional>

#include "core/client.h"
#include "core/lobby_link.h"
#include "core/plugin_calls.h"
#include "platform/errors/errors.h"
#include "ui/table_handlers.h"
#include "ui/talk.h"
#include "ui/toolbar.h"

namespace kavo {
namespace {

using forms::kKeyEscape;
using forms::kKeyF1;
constexpr int kKeyF6 = 117;

// Where the boss key was pressed: the window's own handler (also the toolbar's hide button), the
// chat box, or the table surface (also the scheduler's and the plug-in's presses).
enum class BossKeyFrom { Window, ChatBox, Surface };

bool PluginUp(const Client& c) { return c.props.Prop_GameDllState > 0; }

void BossKey(Client& c, BossKeyFrom from) {
  const bool window = from == BossKeyFrom::Window;
  const bool surface = from == BossKeyFrom::Surface;
  // The window's handler traps nothing; the controls' handlers skip a failing step.
  const std::function<void(const std::function<void()>&)> step = [window](const std::function<void()>& s) {
    if (window)
      s();
    else
      ResumeNext(s);
  };
  SessionState& session = c.session;
  SecondaryForms& w = c.forms;
  const auto automaticPlay = [&session] {
    session.g_bAutoPlay = true;
    session.g_nTurnSeconds = 0;
  };
  // The surface closes the windows whose next opening should start from their design.
  const auto hideOrClose = [surface](auto& form) {
    if (surface)
      form.Unload();
    else
      form->Hide();
  };

  if (window)
    automaticPlay();
  else
    step([&c] { c.game.g_bBossKeyOn = true; });
  step([&] { hideOrClose(w.Information); });
  step([&] { w.Talk->Hide(); });
  if (!window) step([&] { w.huifu->Hide(); });
  step([&] { hideOrClose(w.VosSet); });
  step([&] { hideOrClose(w.frmExit); });
  step([&] { w.Hero->Hide(); });
  step([&] { w.Score->Hide(); });
  if (window) step([&] { w.huifu->Hide(); });
  if (!window) step([&] { hideOrClose(w.ChuPai); });
  // The rules window belongs to the table window and goes with it.
  step([&] {
    if (rule* rules = w.rule.IfLoaded()) rules->Hide();
  });
  if (!window) {
    step(automaticPlay);
    if (surface && PluginUp(c)) step([&c] { PluginSetKeyDown(c, kKeyF1); });
    step([&session] { session.g_bFastSilent = true; });
  }
  step([&c] { c.Main().SetWindowState(forms::kWindowMinimized); });
  step([&c] { MinimizeLobbyWindow(c); });
}

}  // namespace

void Form_KeyDown(Client& c, int keyCode, int /*shift*/) {
  // With the chat box focused, F2 to F6 reach the plug-in from the box's own handler instead.
  if (PluginUp(c) && (keyCode == kKeyF1 || (keyCode > kKeyF1 && keyCode <= kKeyF6 && !c.chat.g_bChatFocused)))
    PluginSetKeyDown(c, static_cast<std::int16_t>(keyCode));
  if (keyCode == kKeyF1) BossKey(c, BossKeyFrom::Window);
}

void Chat_KeyDown(Client& c, int keyCode, int /*shift*/) {
  if (keyCode < kKeyF1 || keyCode > kKeyF6) return;
  if (PluginUp(c)) ResumeNext([&] { PluginSetKeyDown(c, static_cast<std::int16_t>(keyCode)); });
  if (keyCode == kKeyF1) BossKey(c, BossKeyFrom::ChatBox);
}

void Pic1_KeyDown(Client& c, int keyCode, int /*shift*/) {
  if (keyCode == kKeyEscape) {
    ResumeNext([&c] { TellPluginTableWindow(c); });
    ResumeNext([&c] { ToggleLeaveConfirmation(c); });
    return;
  }
  if (keyCode == kKeyF1) BossKey(c, BossKeyFrom::Surface);
  if (AltThenC(c, keyCode)) ResumeNext([&c] { ShowTalk(c); });
}

}  // namespace kavo
