#include "ui/chat_box.h"

#include <cstdint>

#include "core/client.h"
#include "core/transport.h"
#include "platform/errors/errors.h"
#include "platform/text/vb_strings.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

constexpr std::size_t kAddressee = 11;
constexpr int kHistoryLimit = 100;
constexpr const char* kTooFast = "（发送消息太快！）";
constexpr const char* kSaid = "说道： ";

// Steps 2 to 6 of composing, with the box's line already taken.
void ComposeAndQueue(Client& c, const std::string& text) {
  const std::string& prefix = c.chat.g_sChatPrefix;
  // 2.
  if (text.empty() || vb::Trim(text) == prefix) return;
  // 3.-6.
  const bool privateRemark = !prefix.empty() && vb::InStr(text, prefix) > 0;
  QueueChatLine(c, privateRemark ? vb::Right(text, vb::Len(text) - vb::Len(prefix)) : text, privateRemark);
}

}  // namespace

bool QueueChatLine(Client& c, const std::string& body, bool privateRemark) {
  ChatState& s = c.chat;
  const std::string& own = c.game.g_Users[0].nickname;
  GameMessage msg(msg::kChat);
  msg.SetSeatMask(c.table.custom[0].seatMask);
  std::string& text = c.net.g_sChatText;
  if (privateRemark) {
    text = body;
    msg[kAddressee] = static_cast<std::uint8_t>(s.g_nChatTarget);
    // No addressee's seat: the line names both, as the others' clients would have written it.
    if (s.g_nChatTarget == 0) text = own + vb::Mid(s.g_sChatPrefix, 2) + body;
  } else {
    text = own + kSaid + body;
  }
  s.g_sChatPrefix.clear();
  c.Main().Chat.SetText("");
  return QueueSendMsg(c, msg);
}

void Chat_KeyPress(Client& c, int& keyAscii) {
  MainForm& m = c.Main();
  ChatState& s = c.chat;
  forms::ListBox& history = c.forms.Talk->Text1;
  // 1.
  if (history.ListCount() > kHistoryLimit) history.Clear();

  // 2.
  if (keyAscii == forms::kKeyReturn && !c.session.g_bSpectator) {
    if (c.session.g_bChatAllowed) {
      // The pause starts even when nothing goes out.
      c.session.g_bChatAllowed = false;
      m.TimerChat.SetEnabled(true);
      ComposeAndQueue(c, m.Chat.Text());
    } else if (!m.Chat.Text().empty()) {
      history.AddItem(kTooFast);
      m.Chat.SetText("");
      history.SetTopIndex(history.ListCount() - 1);
    }
  }

  // 3. A Backspace with the caret at the start and nothing selected deletes nothing and raises no
  // change, so a removal asked for then would wait for a later change (even the emptying after a
  // send) and put an old text back.
  if (!s.g_sChatPrefix.empty() && keyAscii == forms::kKeyBack) {
    m.m_sChatBeforeBackspace = m.Chat.Text();
    const bool deletes = m.Chat.SelStart() > 0 || m.Chat.SelLength() > 0;
    if (deletes && m.Chat.SelStart() <= vb::Len(s.g_sChatPrefix)) m.m_bPrefixBroken = true;
  }
}

void Chat_Change(Client& c) {
  MainForm& m = c.Main();
  ChatState& s = c.chat;
  // 1.-2.
  if (!m.m_bPrefixBroken) return;
  m.m_bPrefixBroken = false;
  // 3. The text as it was before the Backspace, without the whole prefix.
  m.Chat.SetText(vb::Mid(m.m_sChatBeforeBackspace, vb::Len(s.g_sChatPrefix) + 1));
  // 4.-5.
  s.g_sChatPrefix.clear();
  s.g_nChatTarget = 0;
  s.g_sChatBody.clear();
  m.Chat.SetSelStart(m.Chat.Length());
}

void Chat_GotFocus(Client& c) { c.chat.g_bChatFocused = true; }
void Chat_LostFocus(Client& c) { c.chat.g_bChatFocused = false; }

void SendChatFromButton(Client& c) {
  MainForm& m = c.Main();
  const std::string text = m.Chat.Text();
  m.Chat.SetText("");
  ComposeAndQueue(c, text);
}

void TimerChat_Timer(Client& c) {
  c.Main().TimerChat.SetEnabled(false);
  c.session.g_bChatAllowed = true;
}

void Tou_Click(Client& c, int index) {
  MainForm& m = c.Main();
  ChatState& s = c.chat;
  // 1.
  if (!c.game.g_bLoggedIn || index == 0) return;
  const std::string nickname = At(c.game.g_Users, index).nickname;
  if (nickname.empty()) return;

  // 2.-3.
  const std::string prefix = "你对" + nickname + "说 ：";
  const std::string box = m.Chat.Text();
  s.g_sChatBody = box;
  s.g_nChatTarget = At(c.table.custom, index).seatMask;
  // 4.
  if (!box.empty() && vb::InStr(box, s.g_sChatPrefix) > 0) s.g_sChatBody = vb::Mid(box, vb::Len(s.g_sChatPrefix) + 1);
  // 5.
  s.g_sChatPrefix = prefix;
  m.Chat.SetText(prefix + s.g_sChatBody);
  // 6. A box that cannot take the focus now (the table minimised, a plug-in's request) keeps the
  // prefix all the same.
  m.Chat.SetSelStart(m.Chat.Length());
  ResumeNext([&m] { m.Chat.SetFocus(); });
}

}  // namespace kavo
