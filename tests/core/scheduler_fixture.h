// A client whose scheduler the test ticks by hand on the virtual loop, 50 ms a tick, with a lobby
// window that records what reaches it, a connected fake socket on request, and the entry points
// not built yet reported by name (a test may stand in for what they would do).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/client.h"
#include "core/scheduler.h"
#include "core/transport.h"
#include "platform/winmsg/window.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "tests/support/seam_calls.h"

namespace kavo::testing {

inline constexpr const char* kLobbyTitle = "云杉棋苑";

// A record as the server or the client builds it: code, a check byte pair and a marker byte at 16.
inline GameMessage Record(std::uint8_t code, std::uint8_t check = 0, std::uint8_t marker = 0) {
  GameMessage m(code);
  m.SetCheckBytes({check, static_cast<std::uint8_t>(check ^ 0x5A)});
  m[16] = marker;
  return m;
}

class SchedulerTest : public ::testing::Test {
 protected:
  explicit SchedulerTest(std::int64_t startTick = 1'000'000, double startDaySeconds = 12 * 3600.0)
      : f(startTick, startDaySeconds), c(f.c()) {
    lobby_ = std::make_unique<winmsg::Window>(f.bus, kLobbyTitle);
    lobby_->SetWndProc([this](winmsg::Window&, std::uint32_t msg, std::uint64_t w, std::uint64_t) {
      lobbyGot.push_back(msg == winmsg::WM_SYSCOMMAND ? static_cast<std::uint32_t>(w) : msg);
      return std::int64_t{0};
    });
    c.session.g_sLobbyTitle = kLobbyTitle;
    c.settings.g_sngScaleX = 1.0f;
    BuildPictureIdTables(c);
    LoadTableControls();
    c.seams.onCall = [this](std::string_view name, const std::vector<std::string>& args) {
      calls.push_back(CallText(name, args));
      if (standIn) standIn(name, args);
    };
  }

  // The members the layout of the table creates at start-up.
  void LoadTableControls() {
    MainForm& m = c.Main();
    auto fill = [](auto& array, int count) {
      for (int i = 0; i < count; ++i)
        if (!array.Exists(i)) array.Load(i);
    };
    fill(m.AnNiu, 9);
    fill(m.Operation, 6);
    fill(m.jiaoPai, 2);
    fill(m.imgYqkuang, 4);
    for (auto* cards : {&m.cardImage0, &m.cardImage1, &m.cardImage2, &m.cardImage3}) fill(*cards, 14);
    fill(m.shanImage, 3);
    fill(m.Speak, 4);
    fill(m.ImagA, 8);
    for (auto* seat : {&m.OK, &m.Tou}) fill(*seat, 4);
    for (auto* seat : {&m.Nid, &m.Cash, &m.Level}) fill(*seat, 4);
  }

  void Connect() {
    f.socket->Connect("game.example", 5000);
    f.socket->AcceptConnect();
  }
  void LobbyGone() { lobby_.reset(); }

  // One tick of the scheduler, 50 ms after the last; posts to the lobby are delivered on the way.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      f.loop.Advance(50);
      TimerBong_Timer(c);
      f.loop.RunPending();
    }
  }

  // The server sends these records in one piece.
  void Arrive(const std::vector<GameMessage>& records) {
    std::vector<std::uint8_t> bytes;
    for (const GameMessage& m : records) bytes.insert(bytes.end(), m.bytes().begin(), m.bytes().end());
    f.socket->Deliver(std::span<const std::uint8_t>(bytes));
  }

  // What the client wrote to the socket, cut into records.
  std::vector<GameMessage> Sent() const {
    std::vector<GameMessage> out;
    const auto& bytes = f.socket->Sent();
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize)
      out.emplace_back(std::span<const std::uint8_t>(bytes.data() + at, kRecordSize));
    return out;
  }

  // How many of the calls so far start with prefix ("Pic1_KeyDown(" or "Pic1_KeyDown(112,").
  int CountCalls(std::string_view prefix) const {
    int n = 0;
    for (const std::string& call : calls) n += call.starts_with(prefix) ? 1 : 0;
    return n;
  }

  ClientFixture f;
  Client& c;
  std::vector<std::uint32_t> lobbyGot;  // posts by number; restore/minimise by their command
  std::vector<std::string> calls;       // "Pic1_KeyDown(112,0)"
  std::function<void(std::string_view, const std::vector<std::string>&)> standIn;

 private:
  std::unique_ptr<winmsg::Window> lobby_;
};

}  // namespace kavo::testing
