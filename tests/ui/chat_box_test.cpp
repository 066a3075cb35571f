// The chat box: lines typed and sent with Enter or the send button, the 800 ms pause after an
// Enter-send, private remarks made by a portrait click and undone by Backspace into their prefix;
// every queued record checked byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tests/support/chat_table.h"
#include "ui/chat_box.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::ChatTable;

class ChatBoxTest : public ChatTable {
 protected:
  ChatBoxTest() : ChatTable(1.0f, /*started=*/true) {}

  void Type(std::string_view text) { f.desktop.TypeText(m(), text); }
  void Key(int keyAscii) { f.desktop.KeyPress(m(), keyAscii); }
  void Enter() { Key(forms::kKeyReturn); }
  void Backspace() { Key(forms::kKeyBack); }
  void Pause(int ms) { f.loop.Advance(ms); }
  forms::TextBox& Box() { return m().Chat; }
};

TEST_F(ChatBoxTest, EnterSendsAPublicLineWithTheNicknameAndAPrivateRemarkBare) {
  Type("大家好");
  Enter();
  ASSERT_EQ(Chats().size(), 1u);
  EXPECT_EQ(Chats()[0], Sent("小明说道： 大家好"));
  EXPECT_EQ(Box().Text(), "");

  Pause(800);
  Tou_Click(c(), 2);
  EXPECT_EQ(Box().Text(), "你对对家说 ：");
  EXPECT_EQ(Box().SelStart(), Box().Length());
  EXPECT_TRUE(Box().HasFocus());
  Type("打得好");
  Enter();
  ASSERT_EQ(Chats().size(), 2u);
  EXPECT_EQ(Chats()[1], Sent("打得好", 8));
  EXPECT_EQ(c().chat.g_sChatPrefix, "");
  EXPECT_EQ(Box().Text(), "");

  // The next line is public again.
  Pause(800);
  Type("x");
  Enter();
  EXPECT_EQ(Chats().at(2), Sent("小明说道： x"));
}

TEST_F(ChatBoxTest, EnterWithin800MsIsRefusedWithANoticeAndTheTextIsLost) {
  Type("one");
  Enter();
  Pause(799);
  Type("two");
  Enter();
  EXPECT_EQ(Chats().size(), 1u);
  EXPECT_EQ(History().back(), "（发送消息太快！）");
  EXPECT_EQ(Box().Text(), "");
  const forms::ListBox& history = c().forms.Talk->Text1;
  EXPECT_EQ(history.TopIndex(), std::max(0, history.ListCount() - history.VisibleRows()));
  // An empty box refused within the pause adds nothing.
  Enter();
  EXPECT_EQ(History().size(), 1u);

  Pause(1);
  EXPECT_FALSE(m().TimerChat.Enabled());
  Type("three");
  Enter();
  ASSERT_EQ(Chats().size(), 2u);
  EXPECT_EQ(Chats()[1], Sent("小明说道： three"));
}

TEST_F(ChatBoxTest, AnEmptyEnterSendsNothingButStillStartsThePause) {
  Enter();
  EXPECT_TRUE(Chats().empty());
  EXPECT_FALSE(c().session.g_bChatAllowed);
  EXPECT_TRUE(m().TimerChat.Enabled());
  Type("hi");
  Enter();
  EXPECT_TRUE(Chats().empty());
  EXPECT_EQ(History(), std::vector<std::string>{"（发送消息太快！）"});

  // The prefix alone counts as empty, and keeps the remark pending.
  Pause(800);
  Tou_Click(c(), 1);
  Enter();
  EXPECT_TRUE(Chats().empty());
  EXPECT_EQ(c().chat.g_sChatPrefix, "你对左家说 ：");
  EXPECT_EQ(c().chat.g_nChatTarget, 4);
}

TEST_F(ChatBoxTest, ASpectatorsEnterNeverSendsButTheSendButtonDoes) {
  c().session.g_bSpectator = true;
  Type("看看");
  Enter();
  EXPECT_TRUE(Chats().empty());
  EXPECT_EQ(Box().Text(), "看看");
  EXPECT_TRUE(c().session.g_bChatAllowed);

  SendChatFromButton(c());
  ASSERT_EQ(Chats().size(), 1u);
  EXPECT_EQ(Chats()[0], Sent("小明说道： 看看"));
  // The button has no pause: a second line goes at once, and it keeps the history.
  c().forms.Talk->Text1.AddItem("old");
  Type("again");
  SendChatFromButton(c());
  EXPECT_EQ(Chats().size(), 2u);
  EXPECT_EQ(History(), std::vector<std::string>{"old"});
  // A prefix-only line is emptied without sending.
  Tou_Click(c(), 3);
  SendChatFromButton(c());
  EXPECT_EQ(Box().Text(), "");
  EXPECT_EQ(Chats().size(), 2u);
}

TEST_F(ChatBoxTest, BackspaceIntoThePrefixMakesTheLinePublicAndElsewhereDeletesOneCharacter) {
  struct Case {
    const char* what;
    int caretFromEnd;  // characters after the caret
    const char* left;
    std::int16_t target;
    bool caretAtStart = false;
  };
  const Case cases[] = {
      {"at the end of the text: one character, still private", 0, "你对右家说 ：ab", 1},
      {"right after the prefix: the prefix goes, the text stays", 3, "abc", 0},
      {"inside the prefix: the prefix goes", 5, "abc", 0},
      // Mended: nothing deleted, nothing pending, so the next change cannot bring the text back.
      {"at the very start: nothing", 0, "你对右家说 ：abc", 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Box().SetText("");
    c().chat = {};
    Tou_Click(c(), 3);
    Type("abc");
    Box().SetSelStart(k.caretAtStart ? 0 : Box().Length() - k.caretFromEnd);
    Backspace();
    EXPECT_EQ(Box().Text(), k.left);
    EXPECT_EQ(c().chat.g_nChatTarget, k.target);
    EXPECT_FALSE(m().m_bPrefixBroken);
    if (k.target == 0) {
      EXPECT_EQ(c().chat.g_sChatPrefix, "");
      EXPECT_EQ(Box().SelStart(), Box().Length());
    }
    Pause(800);
    Enter();
    ASSERT_FALSE(Chats().empty());
    EXPECT_EQ(Chats().back(), k.target ? Sent(std::string(k.left).substr(std::string("你对右家说 ：").size()), 1)
                                        : Sent(std::string("小明说道： ") + k.left));
    EXPECT_EQ(Box().Text(), "");
  }
}

TEST_F(ChatBoxTest, PortraitClicksThatChangeNothingAndOnesThatReplaceTheRemark) {
  Type("hello");
  c().game.g_Users[2].nickname.clear();
  for (int index : {0, 2}) Tou_Click(c(), index);  // the own portrait, an empty seat
  c().game.g_bLoggedIn = false;
  Tou_Click(c(), 1);  // before the login is accepted
  EXPECT_EQ(Box().Text(), "hello");
  EXPECT_EQ(c().chat.g_sChatPrefix, "");
  EXPECT_EQ(c().chat.g_nChatTarget, 0);

  // A second click replaces the prefix and the addressee and keeps the typed text.
  c().game.g_bLoggedIn = true;
  Tou_Click(c(), 1);
  Tou_Click(c(), 3);
  EXPECT_EQ(Box().Text(), "你对右家说 ：hello");
  EXPECT_EQ(c().chat.g_nChatTarget, 1);
  EXPECT_EQ(c().chat.g_sChatBody, "hello");

  // A click on the portrait itself does the same.
  Box().SetText("");
  forms::Image& left = m().Tou.At(1);
  left.SetVisible(true);
  const forms::RectF r = left.VisibleRectPx();
  f.desktop.MouseDown(m(), r.x + r.w / 2, r.y + r.h / 2, forms::kLeftButton, 0);
  f.desktop.MouseUp(m(), r.x + r.w / 2, r.y + r.h / 2, forms::kLeftButton, 0);
  EXPECT_EQ(Box().Text(), "你对左家说 ：");
  EXPECT_EQ(c().chat.g_nChatTarget, 4);
}

TEST_F(ChatBoxTest, AFullHistoryIsClearedByTheNextKeyAndLongLinesAreCutToOneHundred) {
  forms::ListBox& history = c().forms.Talk->Text1;
  for (int i = 0; i < 100; ++i) history.AddItem("line");
  Type("a");
  EXPECT_EQ(history.ListCount(), 100);
  history.AddItem("line 101");
  Type("b");
  EXPECT_EQ(history.ListCount(), 0);

  // 100 typed characters fill the box; the nickname and "说道： " in front push the line past 100,
  // and the record carries its first 100 characters.
  Box().SetText("");
  const std::string hundred(100, 'x');
  Type(hundred + "y");
  EXPECT_EQ(Box().Text(), hundred);
  Enter();
  ASSERT_EQ(Chats().size(), 1u);
  EXPECT_EQ(Chats()[0], Sent("小明说道： " + hundred.substr(0, 100 - 6)));
}

TEST_F(ChatBoxTest, TheFocusFlagFollowsTheBox) {
  EXPECT_TRUE(c().chat.g_bChatFocused);
  m().Pic1.SetFocus();
  EXPECT_FALSE(c().chat.g_bChatFocused);
  Box().SetFocus();
  EXPECT_TRUE(c().chat.g_bChatFocused);

  // A request while the box cannot take the focus (its window not shown) sets the prefix all the same.
  m().Pic1.SetFocus();
  m().Hide();
  Tou_Click(c(), 2);
  EXPECT_EQ(Box().Text(), "你对对家说 ：");
  EXPECT_FALSE(c().chat.g_bChatFocused);
}

}  // namespace
}  // namespace kavo
