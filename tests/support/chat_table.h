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
#include "services/pictures.h"
#include "tests/support/client_fixture.h"

namespace kavo::testing {

inline constexpr std::array<std::uint8_t, 4> kChatSeatBits = {2, 4, 8, 1};
inline constexpr std::array<const char*, 4> kChatNicknames = {"小明", "左家", "对家", "右家"};

class ChatTable : public ::testing::Test {
 protected:
  explicit ChatTable(float scale = 1.0f) {
    if (scale < 1) f.desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    c().settings.g_sngScaleX = scale;
    c().settings.g_sngScaleY = scale;
    BuildPictureIdTables(c());
    LayoutSeatControls(c());
    LayoutPlayArea(c());
    for (int p = 0; p < 4; ++p) {
      c().table.custom[p].seatMask = kChatSeatBits[p];
      c().game.g_Users[p].nickname = kChatNicknames[p];
    }
    c().game.g_bLoggedIn = true;
    c().session.g_bChatAllowed = true;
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
    GameMessage m = Received(kChatSeatBits[0], text, addressee);
    return m;
  }

  // The records waiting in the send ring, oldest first.
  std::vector<GameMessage> Queued() const {
    std::vector<GameMessage> out;
    const NetState& n = f.client->net;
    for (std::int32_t at = n.g_lSendRead; at != n.g_lSendWrite; at = (at + kRecordSize) % kRingSize) {
      GameMessage m;
      for (std::size_t i = 0; i < kRecordSize; ++i) m.bytes()[i] = n.g_SendRing.at((at + i) % kRingSize);
      out.push_back(m);
    }
    return out;
  }

  std::vector<std::string> History() { return c().forms.Talk->Text1.Items(); }
  std::vector<std::string> Ticker() { return {m().Sysmsg.At(0).List(0), m().Sysmsg.At(1).List(0)}; }

  ClientFixture f;
  std::vector<std::string> calls;
};

}  // namespace kavo::testing
