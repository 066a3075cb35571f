// The started table of the chat tests, for the toolbar's and the keys' tests: a lobby that keeps the
// window commands it receives, a props plug-in of this process that the test switches on, and the
// popups of the table by name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/client.h"
#include "platform/winmsg/messages.h"
#include "tests/peers/gadrel.h"
#include "tests/support/chat_table.h"

namespace kavo::testing {

class ToolbarTable : public ChatTable {
 protected:
  explicit ToolbarTable(float scale = 1.0f) : ChatTable(scale, /*started=*/true) {
    lobby.SetWndProc([this](winmsg::Window&, std::uint32_t msg, std::uint64_t w, std::uint64_t) {
      if (msg == winmsg::WM_SYSCOMMAND) lobbyCommands.push_back(w);
      return std::int64_t{0};
    });
    // The login goes out on the scheduler's fourth tick; the tests watch what follows it.
    for (int i = 0; i < 4; ++i) f.loop.Advance(50);
    f.socket->ClearSent();
  }

  // The plug-in is up (state 1) with our own, its calls kept in plugin; down is state 0 or -1 with
  // no object.
  void PluginUp() {
    c().props.g_PropPlugin = peers::Gadrel::Local(plugin);
    c().props.Prop_GameDllState = 1;
  }
  // The key codes SetKeyDown received, in order.
  std::vector<int> KeysToPlugin() const {
    std::vector<int> keys;
    for (const peers::GadrelCall& call : plugin->Named("SetKeyDown")) keys.push_back(call.args.at(0).ToInt16());
    return keys;
  }
  // How many setbankstate(2) calls the plug-in received (any other argument fails the test).
  int BankStateCalls() const {
    const auto calls = plugin->Named("setbankstate");
    for (const peers::GadrelCall& call : calls) EXPECT_EQ(call.args.at(0), com::Variant(std::int16_t{2}));
    return static_cast<int>(calls.size());
  }
  int LobbyMinimised() const { return Count(winmsg::SC_MINIMIZE); }
  int LobbyRestored() const { return Count(winmsg::SC_RESTORE); }
  bool TableMinimised() { return m().WindowState() == forms::kWindowMinimized; }

  // A popup is showing when it is loaded and visible.
  template <typename T>
  static bool Showing(const forms::FormRef<T>& ref) {
    return ref.IfLoaded() && ref.IfLoaded()->Visible();
  }

  std::shared_ptr<peers::Gadrel::InProcess> plugin = std::make_shared<peers::Gadrel::InProcess>();
  std::vector<std::uint64_t> lobbyCommands;  // SC_RESTORE / SC_MINIMIZE, in order

 private:
  int Count(std::uint64_t command) const {
    int n = 0;
    for (std::uint64_t got : lobbyCommands) n += got == command ? 1 : 0;
    return n;
  }
};

}  // namespace kavo::testing
