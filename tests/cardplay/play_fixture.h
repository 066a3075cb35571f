// A client whose table is laid out as at start-up, at a chosen scale, with the lobby stand-in in
// process under the lobby's title and the entry points still to come recorded by name: what the
// tests of card faces and of the own play share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cardplay/layout.h"
#include "core/client.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/window.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"

namespace kavo::testing {

inline constexpr const char* kPlayLobbyTitle = "云杉棋苑";

class PlayTest : public ::testing::Test {
 protected:
  explicit PlayTest(float scale = 1.0f) {
    if (scale < 1) f.desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    lobby_ = std::make_unique<winmsg::Window>(f.bus, kPlayLobbyTitle);
    lobby_->SetWndProc([this](winmsg::Window&, std::uint32_t msg, std::uint64_t w, std::uint64_t) {
      lobbyGot.push_back(msg == winmsg::WM_SYSCOMMAND ? static_cast<std::uint32_t>(w) : msg);
      return std::int64_t{0};
    });
    c().session.g_sLobbyTitle = kPlayLobbyTitle;
    c().settings.g_sngScaleX = scale;
    c().settings.g_sngScaleY = scale;
    BuildPictureIdTables(c());
    LayoutSeatControls(c());
    LayoutPlayArea(c());
    c().seams.onCall = [this](std::string_view name, const std::vector<std::string>& args) {
      std::string call(name);
      call += "(";
      for (std::size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
      call += ")";
      calls.push_back(call);
    };
  }

  Client& c() { return f.c(); }
  MainForm& m() { return f.c().Main(); }

  static Picture Resource(int id) {
    auto bytes = FindResource("GIF", id);
    EXPECT_TRUE(bytes) << id;
    return bytes ? DecodeGif(*bytes).value_or(Picture()) : Picture();
  }
  static bool Shows(const forms::Image& image, const Picture& want) {
    const PicturePtr has = image.Picture();
    return has && has->width() == want.width() && has->height() == want.height() && has->pixels() == want.pixels();
  }

  ClientFixture f;
  std::vector<std::uint32_t> lobbyGot;  // posts by number; restore and minimise by their command
  std::vector<std::string> calls;       // "PlaySound(...,false,0)"

 private:
  std::unique_ptr<winmsg::Window> lobby_;
};

}  // namespace kavo::testing
