// What the chat box keeps between its events: the private remark being composed, whether the box
// has the keyboard focus, and the Alt-then-C sequence the chat history shares with the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kavo {

struct ChatState {
  // The prefix "你对" + nickname + "说 ：" now in the box (empty for a public line), the seat bit of
  // its addressee, and the typed text kept while a new prefix is put in front.
  std::string g_sChatPrefix;
  std::int16_t g_nChatTarget = 0;
  std::string g_sChatBody;
  bool g_bChatFocused = false;
  // (0) is 1 after Alt, (1) after C; shared by the table's key handler and the history's list.
  std::array<std::int16_t, 2> g_AltCKeys{};
};

}  // namespace kavo
