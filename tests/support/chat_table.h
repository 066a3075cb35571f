// A table laid out as at start-up with four seated users and the login accepted: what the tests of
// the chat line, the chat box and the chat windows share. The user sits on seat bit 2, so the
// positions' seat bits are 2 (the user), 4 (left), 8 (top) and 1 (right). Entry points still to
// come are recorded as "Name(arg,arg)".
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cardplay/layout.h"
#include "core/client.h"
#include "core/game_message.h"
#include "platform/text/gbk.h"
#include "platform/winmsg/window.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "tests/support/seam_calls.h"

namespace kavo::testing {

inline constexpr std::array<std::uint8_t, 4> kChatSeatBits = {2, 4, 8, 1};
inline constexpr std::array<const char*, 4> kChatNicknames = {"小明", "左家", "对家", "右家"};

class ChatTable : public ::testing::Test {
 protected:
  // A table laid out without its window loaded, or (started) the table window started from a
  // direct command line as the program starts it, then shown normal with the chat box focused.
  explicit ChatTable(float scale = 1.0f, bool started = false) {
    if (scale < 1) f.desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    lobby.SetWndProc([](winmsg::Window&, std::uint32_t, std::uint64_t, std::uint64_t) { return std::int64_t{0}; });
    c().session.g_sLobbyTitle = kLobbyTitle;
    if (started) {
      f.process.SetCommand("acc$key$127.0.0.1$5000$Room$0$$0$$$0$$$1$0$");
      m().Load();
      f.socket->AcceptConnect();
      f.loop.RunPending();
      m().SetWindowState(forms::kWindowNormal);
      m().Chat.SetFocus();
    } else {
      c().settings.g_sngScaleX = scale;
      c().settings.g_sngScaleY = scale;
      BuildPictureIdTables(c());
      LayoutSeatControls(c());
      LayoutPlayArea(c());
    }
    // The users seated over what the start-up reset.
    Seat();
    c().seams.onCall = [this](std::string_view name, const std::vector<std::string>& args) {
      calls.push_back(CallText(name, args));
    };
  }

  Client& c() { return f.c(); }
  MainForm& m() { return f.c().Main(); }

  void Seat() {
    for (int p = 0; p < 4; ++p) {
      c().table.custom[p].seatMask = kChatSeatBits[p];
      c().game.g_Users[p].nickname = kChatNicknames[p];
    }
    c().game.g_bLoggedIn = true;
    c().session.g_bChatAllowed = true;
  }


  // A received chat record: sender's seat byte, the text in GBK from byte 16, the addressee's seat
  // bit, the quick-chat flag and the voice number's two bytes.
  static GameMessage Received(std::uint8_t seatByte, std::string_view text, std::uint8_t addressee = 0,
                              std::uint8_t quick = 0, std::uint8_t voiceChar = 0, std::uint8_t voiceNumber = 0) {
    GameMessage m(msg::kChat);
    m.SetSeatMask(seatByte);
    m[9] = quick;
    m[11] = addressee;
    m[13] = voiceChar;
    m[15] = voiceNumber;
    const std::string gbk = Utf8ToGbk(text);
    for (std::size_t i = 0; i < gbk.size(); ++i) m[static_cast<long long>(16 + i)] = static_cast<std::uint8_t>(gbk[i]);
    return m;
  }

  // The record the chat box queues for text: code 19, the user's seat bit, the addressee's and the
  // text in GBK from byte 16; every other byte 0 (the check bytes are the test's, 0).
  static GameMessage Sent(std::string_view text, std::uint8_t addressee = 0) {
    return Received(kChatSeatBits[0], text, addressee);
  }

  // The records waiting in the send ring, oldest first.
  std::vector<GameMessage> Queued() const {
    std::vector<GameMessage> out;
    const NetState& n = f.client->net;
    constexpr auto kSize = static_cast<std::int32_t>(kRecordSize);
    for (std::int32_t at = n.g_lSendRead; at != n.g_lSendWrite; at = (at + kSize) % kRingSize) {
      GameMessage m;
      for (std::int32_t i = 0; i < kSize; ++i)
        m.bytes()[static_cast<std::size_t>(i)] = n.g_SendRing.at(static_cast<std::size_t>((at + i) % kRingSize));
      out.push_back(m);
    }
    return out;
  }

  // Every chat record the client gave out, oldest first: those the send task has written to the
  // socket, then those still waiting in the ring.
  std::vector<GameMessage> Chats() const {
    std::vector<GameMessage> out;
    const auto& bytes = f.socket->Sent();
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
      GameMessage m(std::span<const std::uint8_t>(bytes.data() + at, kRecordSize));
      if (m.Code() == msg::kChat) out.push_back(m);
    }
    for (const GameMessage& m : Queued())
      if (m.Code() == msg::kChat) out.push_back(m);
    return out;
  }

  std::vector<std::string> History() { return c().forms.Talk->Text1.Items(); }
  std::vector<std::string> Ticker() { return {m().Sysmsg.At(0).List(0), m().Sysmsg.At(1).List(0)}; }

  static constexpr const char* kLobbyTitle = "云杉棋苑";
  ClientFixture f;
  winmsg::Window lobby{f.bus, kLobbyTitle};  // the lobby the table minimises and restores
  std::vector<std::string> calls;
};

}  // namespace kavo::testing
