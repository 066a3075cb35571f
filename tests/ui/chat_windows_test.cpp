// The chat history and the quick replies: their toggles, the place they open at both scales, the
// history's Alt-then-C, the phrase file and the phrases sent by double-click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/text/gbk.h"
#include "services/sound_paths.h"
#include "tests/support/chat_table.h"
#include "ui/huifu.h"
#include "ui/talk.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::ChatTable;

// The table window framed on a large screen, the table picture inside it (twips).
constexpr double L = 1200, T = 900, W = 15600, H = 11940;
constexpr double l = 120, t = 300, w = 15360, h = 11520;

class ChatWindows : public ChatTable {
 protected:
  explicit ChatWindows(float scale = 1.0f) : ChatTable(scale) {
    m().Move(L, T, W, H);
    m().Pic1.Move(l, t, w, h);
  }
  Talk& talk() { return *c().forms.Talk; }
  huifu& replies() { return *c().forms.huifu; }

  void WritePhrases(const std::string& ini) {
    std::ofstream(ProgramFile(c(), "\\chat.txt"), std::ios::binary) << Utf8ToGbk(ini);
  }
  void DblClickRow(int row) {
    replies().List1.SetListIndex(row);
    List1_DblClick(c());
  }
};

class ChatWindowsSmall : public ChatWindows {
 protected:
  ChatWindowsSmall() : ChatWindows(0.78125f) {}
};

TEST_F(ChatWindows, TheHistoryToggleShowsAndHidesItTopmostAtItsPlaceAndLeavesTheRepliesOpen) {
  imgword1_Click(c());
  ASSERT_TRUE(replies().Visible());
  Lbchat_Click(c());
  EXPECT_TRUE(talk().Visible());
  EXPECT_TRUE(talk().Topmost());
  EXPECT_DOUBLE_EQ(talk().Top(), T + t + 0.672 * h);
  EXPECT_DOUBLE_EQ(talk().Left(), L + l + 0.3 * w);
  EXPECT_TRUE(replies().Visible());
  // Moved away, it comes back to its place at the next opening.
  talk().Move(0, 0);
  Lbchat_Click(c());
  EXPECT_FALSE(talk().Visible());
  Lbchat_Click(c());
  EXPECT_DOUBLE_EQ(talk().Left(), L + l + 0.3 * w);
  // Its close strip hides it.
  talk().Label1.OnClick();
  EXPECT_FALSE(talk().Visible());
}

TEST_F(ChatWindowsSmall, BothWindowsOpenByTheReducedRule) {
  Lbchat_Click(c());
  EXPECT_DOUBLE_EQ(talk().Top(), T + t + 0.6 * H);
  EXPECT_DOUBLE_EQ(talk().Left(), L + l + 0.22 * W);
  imgword2_Click(c());
  EXPECT_FALSE(talk().Visible());
  EXPECT_TRUE(replies().Visible());
  EXPECT_TRUE(replies().Topmost());
  EXPECT_DOUBLE_EQ(replies().Top(), T + t + 0.6 * H);
  EXPECT_DOUBLE_EQ(replies().Left(), L + l + 0.27 * W);
}

TEST_F(ChatWindows, APhraseButtonClosesTheHistoryAndTogglesTheRepliesInTheSamePlace) {
  Lbchat_Click(c());
  imgword1_Click(c());
  EXPECT_FALSE(talk().Visible());
  ASSERT_TRUE(replies().Visible());
  EXPECT_TRUE(replies().Topmost());
  EXPECT_DOUBLE_EQ(replies().Top(), T + t + 0.672 * h);
  EXPECT_DOUBLE_EQ(replies().Left(), L + l + 0.3 * w);
  EXPECT_TRUE(replies().List1.Visible());
  EXPECT_FALSE(replies().List2.Visible());

  // Showing List2, a click switches back to the phrases and the window stays where it is.
  replies().List1.SetVisible(false);
  replies().List2.SetVisible(true);
  replies().Move(100, 200);
  imgword2_Click(c());
  EXPECT_TRUE(replies().Visible());
  EXPECT_TRUE(replies().List1.Visible());
  EXPECT_FALSE(replies().List2.Visible());
  EXPECT_DOUBLE_EQ(replies().Left(), 100);

  imgword1_Click(c());
  EXPECT_FALSE(replies().Visible());
  replies().Show();
  replies().Label1.OnClick();
  EXPECT_FALSE(replies().Visible());
}

TEST_F(ChatWindows, AltThenCInTheHistoryHidesItInEitherOrderButNotWithAKeyBetween) {
  struct Case {
    std::vector<int> keys;
    bool hidden;
  };
  for (const Case& k : {Case{{18, 67}, true}, {{67, 18}, true}, {{18, 88, 67}, false}, {{18, 18}, false}}) {
    SCOPED_TRACE(::testing::PrintToString(k.keys));
    c().chat.g_AltCKeys = {0, 0};
    Lbchat_Click(c());
    talk().Text1.SetFocus();
    for (int key : k.keys) f.desktop.KeyDown(talk(), key, key == 18 ? forms::kAltMask : 0);
    EXPECT_EQ(!talk().Visible(), k.hidden);
    if (k.hidden) {
      EXPECT_EQ(c().chat.g_AltCKeys, (std::array<std::int16_t, 2>{0, 0}));
    }
    talk().Hide();
  }
  // The sequence is shared: Alt in the history leaves its half for the table's own handler.
  c().chat.g_AltCKeys = {0, 0};
  Lbchat_Click(c());
  talk().Text1.SetFocus();
  f.desktop.KeyDown(talk(), 18, forms::kAltMask);
  EXPECT_EQ(c().chat.g_AltCKeys, (std::array<std::int16_t, 2>{1, 0}));
}

TEST_F(ChatWindows, ThePhraseFileGivesItsRowsUpToNum) {
  struct Case {
    const char* file;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"[chat]\nnum=3\n1= 好牌！ \n2=快点吧\n4=never read\n", {"好牌！", "快点吧", ""}},
      {"[chat]\nnum=2.5\n1=a\n2=b\n3=c\n", {"a", "b"}},
      {"[chat]\nnum=3.5\n1=a\n2=b\n3=c\n4=d\n", {"a", "b", "c", "d"}},
      {"[chat]\nnum=0\n1=a\n", {}},
      {"[chat]\nnum=-2\n1=a\n", {}},
      {"[chat]\nnum=70000\n1=a\n", {}},
      {"[chat]\nnum=many\n1=a\n", {}},
      {"[other]\nnum=1\n1=a\n", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    WritePhrases(k.file);
    c().forms.huifu.Unload();
    EXPECT_EQ(replies().List1.Items(), k.rows);
    EXPECT_TRUE(replies().List1.Visible());
  }
  // The file is read once per load; a missing file leaves the list empty.
  WritePhrases("[chat]\nnum=1\n1=a\n");
  c().forms.huifu.Unload();
  EXPECT_EQ(replies().List1.Items(), std::vector<std::string>{"a"});
  std::filesystem::remove(ProgramFile(c(), "\\chat.txt"));
  replies().Show();
  replies().Hide();
  EXPECT_EQ(replies().List1.Items(), std::vector<std::string>{"a"});
  c().forms.huifu.Unload();
  EXPECT_TRUE(replies().List1.Items().empty());
}

TEST_F(ChatWindows, TheBuiltPhraseFileFillsTheList) {
  std::ifstream in(KAVO_CHAT_TXT, std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(shipped.empty()) << KAVO_CHAT_TXT;
  std::filesystem::copy_file(KAVO_CHAT_TXT, ProgramFile(c(), "\\chat.txt"),
                             std::filesystem::copy_options::overwrite_existing);
  c().forms.huifu.Unload();
  const std::vector<std::string> rows = replies().List1.Items();
  ASSERT_GE(rows.size(), 5u);
  for (const std::string& row : rows) {
    EXPECT_FALSE(row.empty());
    // Each phrase is read back as written (GBK beside the program) and fits the list's width.
    EXPECT_NE(GbkToUtf8(shipped).find(row), std::string::npos) << row;
    EXPECT_LE(DisplayCells(row), 30) << row;
  }
}

TEST_F(ChatWindows, APhraseGoesOutAsAPrivateRemarkOrInPublicOncePerDoubleClick) {
  WritePhrases("[chat]\nnum=2\n1=好牌！\n2=快点吧\n");
  Tou_Click(c(), 3);
  m().Chat.SetSelText("typed");
  imgword1_Click(c());
  DblClickRow(0);
  ASSERT_EQ(Chats().size(), 1u);
  EXPECT_EQ(Chats()[0], Sent("好牌！", 1));
  EXPECT_EQ(m().Chat.Text(), "");
  EXPECT_EQ(c().chat.g_sChatPrefix, "");
  EXPECT_EQ(c().chat.g_nChatTarget, 1);
  EXPECT_FALSE(replies().Visible());

  // Two quick double-clicks: two records, no rate limit and no notice.
  imgword1_Click(c());
  DblClickRow(1);
  DblClickRow(1);
  ASSERT_EQ(Chats().size(), 3u);
  EXPECT_EQ(Chats()[1], Sent("小明说道： 快点吧"));
  EXPECT_EQ(Chats()[2], Sent("小明说道： 快点吧"));
  EXPECT_TRUE(History().empty());

  // A remark whose addressee's seat is unknown names both in the line.
  c().chat.g_sChatPrefix = "你对对家说 ：";
  c().chat.g_nChatTarget = 0;
  m().Chat.SetText("你对对家说 ：");
  DblClickRow(0);
  EXPECT_EQ(Chats().back(), Sent("小明对对家说 ：好牌！"));
}

}  // namespace
}  // namespace kavo
