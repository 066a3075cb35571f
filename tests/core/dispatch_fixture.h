// A client whose table is laid out as at start-up, with the lobby stand-in in process under the lobby's title and
// our own props plug-in at hand, in process: what the dispatcher's tests share.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardplay/layout.h"
#include "core/client.h"
#include "core/dispatcher.h"
#include "platform/picture/gif_decode.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "platform/winmsg/messages.h"
#include "services/pictures.h"
#include "tests/peers/gadrel.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/support/client_fixture.h"

namespace kavo::testing {

inline constexpr const char* kLobbyTitle = "云杉棋苑";

// The image shows the resource whose id is given (or named by a picture table's entry).
inline ::testing::AssertionResult ShowsResource(const forms::Image& image, int id) {
  auto bytes = FindResource("GIF", id);
  if (!bytes) return ::testing::AssertionFailure() << "no resource " << id;
  auto want = DecodeGif(*bytes);
  if (!image.Picture()) return ::testing::AssertionFailure() << "no picture, want " << id;
  if (!want || image.Picture()->pixels() != want->pixels())
    return ::testing::AssertionFailure() << "another picture than " << id;
  return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult ShowsResource(const forms::Image& image, const std::string& entry) {
  return ShowsResource(image, vb::CInt(entry));
}

inline GameMessage Record(std::uint8_t code, std::array<std::uint8_t, 2> check = {0, 0}) {
  GameMessage m(code);
  m.SetCheckBytes(check);
  return m;
}

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c().session.g_sLobbyTitle = kLobbyTitle;
    BuildPictureIdTables(c());
    LayoutSeatControls(c());
    LayoutPlayArea(c());
    WatchSeams();
  }

  Client& c() { return f.c(); }

  // A new client on the same platform, for a case that must not see what an earlier one left.
  void FreshClient() {
    f.client.reset();
    auto socket = std::make_unique<FakeSocket>();
    f.socket = socket.get();
    f.client = std::make_unique<Client>(Client::Platform{f.loop, f.process, f.desktop, f.bus, &f.sound, &f.browser}, std::move(socket));
    SetUp();
    lobby.ClearReceived();
  }

  // A new client started from a direct command line (props allowed) as the program starts it: the
  // table window loaded, laid out and shown minimised, waiting for the server.
  void StartedClient() {
    f.client.reset();
    auto socket = std::make_unique<FakeSocket>();
    f.socket = socket.get();
    f.client = std::make_unique<Client>(Client::Platform{f.loop, f.process, f.desktop, f.bus, &f.sound, &f.browser}, std::move(socket));
    f.process.SetCommand("acc$key$127.0.0.1$5000$Room$0$$0$$$0$$$1$0$");
    c().Main().Load();
    WatchSeams();
    f.loop.RunPending();
    lobby.ClearReceived();
  }

  // The plug-in's state, and our own plug-in behind it (keeping its calls in plugin) unless told
  // otherwise.
  void PluginState(std::int16_t state, bool withObject = true) {
    c().props.Prop_GameDllState = state;
    if (withObject) c().props.g_PropPlugin = peers::Gadrel::Local(plugin);
  }

  // How many times the plug-in was closed with this code (its InitExit).
  int PluginClosed(std::int16_t code) const {
    int n = 0;
    for (const auto& call : plugin->Named("InitExit"))
      if (call.args == std::vector<com::Variant>{com::Variant(code)}) ++n;
    return n;
  }

  // True when the record ended the client.
  bool Dispatch(GameMessage m) {
    try {
      ProcessServerMsg(c(), m);
      return false;
    } catch (const ProgramEnded&) {
      return true;
    }
  }

  int LobbyRestores() const { return LobbyGot(winmsg::WM_SYSCOMMAND, winmsg::SC_RESTORE); }
  int LobbyMinimises() const { return LobbyGot(winmsg::WM_SYSCOMMAND, winmsg::SC_MINIMIZE); }
  // Messages posted to the lobby arrive through the loop.
  int LobbyPosts(std::uint32_t msg) {
    f.loop.RunPending();
    return LobbyGot(msg, 0);
  }

  // Entry points not built yet that were reached, in order, and each with its arguments ("name(a,b)");
  // the one named in failingSeam fails as a routine does that meets a control member that is not
  // there.
  std::vector<std::string> seamCalls;
  std::vector<std::string> seamCallsWithArgs;
  // Stands in for what an entry point not built yet would do.
  std::function<void(std::string_view name)> standIn;
  std::string failingSeam;

  ClientFixture f;
  testpeer::LobbyPeer lobby{f.bus, kLobbyTitle};
  std::shared_ptr<peers::Gadrel::InProcess> plugin = std::make_shared<peers::Gadrel::InProcess>();

 private:
  void WatchSeams() {
    c().seams.onCall = [this](std::string_view name, const std::vector<std::string>& args) {
      seamCalls.emplace_back(name);
      std::string call(name);
      call += "(";
      for (std::size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
      seamCallsWithArgs.push_back(call + ")");
      if (failingSeam == name) ThrowRuntimeError(VbError::ControlArrayElementMissing, std::string(name) + " failed");
      if (standIn) standIn(name);
    };
  }

  int LobbyGot(std::uint32_t msg, std::uint64_t wParam) const {
    int n = 0;
    for (const auto& m : lobby.Received())
      if (m.msg == msg && m.wParam == wParam) ++n;
    return n;
  }
};

}  // namespace kavo::testing
