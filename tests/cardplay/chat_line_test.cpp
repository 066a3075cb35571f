// Chat lines arriving at the table: the line each sender and addressee make, the history, the
// ticker, the quick-chat voice and the chat button's blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/handlings.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "tests/peers/gadrel.h"
#include "tests/support/chat_table.h"
#include "tests/support/wave_files.h"

namespace kavo {
namespace {

using testing::ChatTable;

// The tests hand chat messages straight to the handler and then read what it left behind: the
// history list, the two ticker lines, the blink counters and the fake sound device's log. All of
// these live on between messages, so a test that sends several has to clear them or count on what
// has built up.
class ChatLineTest : public ChatTable {
 protected:
  ChatLineTest() {
    InitSoundFiles(c());
    InitSound(c());
    // The sound log is compared whole or expected to be empty, so anything logged during the
    // set-up must be gone before the first message.
    f.sound.log.clear();
  }

  void Receive(GameMessage m) { HandleChat(c(), m); }

  // The history's entries joined again: every entry after the first begins with the wrap's blank.
  std::string HistoryText() {
    std::string all;
    const std::vector<std::string> lines = History();
    // An empty later entry would make substr throw, so this relies on the blank being there in
    // each one.
    for (std::size_t i = 0; i < lines.size(); ++i) all += i == 0 ? lines[i] : lines[i].substr(1);
    return all;
  }

  // The files the sound device was asked to load, found or not.
  std::vector<std::string> Voices() const {
    std::vector<std::string> out;
    // One phrase counts once: the "play" and "volume" lines that follow a successful load are left
    // out.
    for (const std::string& line : f.sound.log)
      if (line.starts_with("load ") || line.starts_with("refuse ")) out.push_back(line);
    return out;
  }

  void Clear() {
    calls.clear();
    f.sound.log.clear();
    c().forms.Talk->Text1.Clear();
    m().Sysmsg.At(0).Clear();
    m().Sysmsg.At(1).Clear();
    c().sched.g_nChatBlink = 0;
    c().sched.g_vBlinkChat = false;
    // Not zero, so that a blink starting, which sets it to 0, can be told from no blink at all.
    c().sched.g_vBlinkTick = 5;
  }
};

TEST_F(ChatLineTest, EachSenderAndAddresseeMakeTheirLine) {
  struct Case {
    const char* what;
    std::uint8_t seat;
    const char* text;
    std::uint8_t addressee;
    const char* line;
    bool blinks;
  };
  // With addressee 0 the text already carries its speaker; otherwise the handler builds the
  // opening. Seat 4 to seat 2 with "hi小明" becomes "左家对你说道： " and then "hi你". The own nickname
  // turns into 你 only when the user sends or is addressed.
  const Case cases[] = {
      {"a system line is neither filtered nor blinks, and plays nothing", 0xF0, "系统：fuck小明", 0, "系统：fuck小明", false},
      {"the own public line", 2, "小明说道： 你好fuck", 0, "你说道： 你好", false},
      {"the own nickname inside the own text", 2, "小明说道： 我是小明啊小明", 0, "你说道： 我是你啊你", false},
      {"the user to the user", 2, "hi", 2, "你对你说道： hi", false},
      {"the user to the top seat", 2, "hi", 8, "你对对家说道： hi", false},
      {"another seat to the user", 4, "hi小明", 2, "左家对你说道： hi你", true},
      {"another seat to another", 1, "hi小明", 4, "右家对左家说道： hi小明", true},
      {"another seat in public keeps the own nickname", 8, "对家说道： 小明好", 0, "对家说道： 小明好", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Clear();
    // The quick flag is set in every case, so silence comes from who sent the line and not from a
    // missing flag.
    Receive(Received(k.seat, k.text, k.addressee, /*quick=*/1, '0', 5));
    EXPECT_EQ(History(), std::vector<std::string>{k.line});
    EXPECT_EQ(Ticker(), (std::vector<std::string>{k.line, ""}));
    EXPECT_EQ(c().sched.g_vBlinkChat, k.blinks);
    EXPECT_EQ(c().sched.g_nChatBlink, k.blinks ? 8 : 0);
    EXPECT_EQ(c().sched.g_vBlinkTick, k.blinks ? 0 : 5);
    EXPECT_EQ(Voices().size(), k.blinks ? 1u : 0u);  // only another seat's phrase is voiced
  }
}

TEST_F(ChatLineTest, AnEmptyOwnNicknameLeavesTheLineAsItCame) {
  // With no nickname there is nothing to replace by 你, and both names in the built opening are
  // empty, which leaves just "对说道： " before the text.
  c().game.g_Users[0].nickname.clear();
  Receive(Received(2, "说道： abc", 2));
  EXPECT_EQ(History(), std::vector<std::string>{"对说道： 说道： abc"});
}

TEST_F(ChatLineTest, TheHistoryHoldsTheWholeLineAndTheTickerItsFirst45Characters) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += static_cast<char>('a' + i % 26);
  Receive(Received(0x10, text));
  EXPECT_GT(History().size(), 1u);
  EXPECT_EQ(HistoryText(), text);
  EXPECT_EQ(Ticker()[0], text.substr(0, 45));
  const forms::ListBox& history = c().forms.Talk->Text1;
  // The list is scrolled to its end; the 0 covers a history short enough to fit.
  EXPECT_EQ(history.TopIndex(), std::max(0, history.ListCount() - history.VisibleRows()));

  // The text's room: a two-byte character may start at its last byte and take the one after it;
  // nothing starts beyond.
  Clear();
  GameMessage edge = Received(0, std::string(199, 'x'));
  // After 199 letters, byte 215 is the text's 200th and last starting place, and byte 216 is read
  // only as the second half of that character. Below, 200 letters fill the room, so the 'z' at 216
  // must not appear.
  edge[215] = 0xC4;  // 你
  edge[216] = 0xE3;
  Receive(edge);
  EXPECT_EQ(HistoryText(), std::string(199, 'x') + "你");
  Clear();
  edge = Received(0, std::string(200, 'y'));
  edge[216] = 'z';
  Receive(edge);
  EXPECT_EQ(HistoryText(), std::string(200, 'y'));
}

TEST_F(ChatLineTest, ThreeLinesScrollThroughTheTwoTickerLines) {
  Receive(Received(0, "one"));
  EXPECT_EQ(Ticker(), (std::vector<std::string>{"one", ""}));
  Receive(Received(0, "two"));
  EXPECT_EQ(Ticker(), (std::vector<std::string>{"one", "two"}));
  Receive(Received(0, "three"));
  EXPECT_EQ(Ticker(), (std::vector<std::string>{"two", "three"}));
  // Each ticker line is a list that must be emptied before it is filled again, or old lines would
  // pile up in it.
  EXPECT_EQ(m().Sysmsg.At(0).ListCount(), 1);
  EXPECT_EQ(m().Sysmsg.At(1).ListCount(), 1);
  EXPECT_EQ(History(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(ChatLineTest, ThePluginsKindsReachOnlyThePluginAndOnlyWhileItIsUp) {
  auto log = std::make_shared<peers::Gadrel::InProcess>();
  c().props.g_PropPlugin = peers::Gadrel::Local(log);
  // The plug-in object stays in place both times; the state alone decides whether it is called.
  for (std::int16_t state : {2, 0}) {
    SCOPED_TRACE(state);
    log->calls.clear();
    c().props.Prop_GameDllState = state;
    // As ordinary chat this message would blink and be voiced, so the empty results below show
    // that its kind kept it from the table.
    GameMessage m = Received(4, "hi", 0, 1, '0', 5);
    m.SetU32be(msg::kChatKind, 260);
    Receive(m);
    EXPECT_EQ(log->Named("Rec_MSG").size(), state > 0 ? 1u : 0u);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(Ticker(), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(c().sched.g_vBlinkChat);
    EXPECT_TRUE(f.sound.log.empty());
  }
}

TEST_F(ChatLineTest, APhraseFromAnotherSeatPlaysItsVoiceFromTheVoiceFolder) {
  // Index 1 is the left seat, whose messages carry seat byte 4.
  UserRecord& left = c().game.g_Users[1];
  left.voicePart1 = "00";
  left.voicePart2 = "01";
  left.sex = 1;
  left.voiceDigit = 0;
  // The name is built from 00 and 01, the two voice parts, then 1 for the sex, and it ends in the
  // 5 passed to Received.
  const std::string voice = c().settings.g_sVoicePath + "v00011005.wav";
  EXPECT_EQ(voice, ProgramFile(c(), "\\..\\common\\kalun\\v00011005.wav"));
  // The file has to exist for the log to go on from "load" to "play" and "volume".
  testing::WriteWave(voice, testing::Tone(2000, 440));
  Receive(Received(4, "左家说道： 快点吧", 0, 1, 0x30, 5));
  EXPECT_EQ(f.sound.log, (std::vector<std::string>{"load " + voice, "play " + voice + " once", "volume " + voice + " 0"}));
  EXPECT_EQ(History(), std::vector<std::string>{"左家说道： 快点吧"});

  // Without the quick-chat flag the same line is silent.
  f.sound.log.clear();
  Receive(Received(4, "x", 0, 0, 0x30, 5));
  EXPECT_TRUE(f.sound.log.empty());

  // Pieces that could name a file outside the folder play nothing; the line is shown all the same.
  struct Case {
    const char* part1;
    const char* part2;
    std::uint8_t voiceChar;
  };
  // The first two put path characters into a voice part. The last two have a voice character below
  // '0' (0x30), and 0x2F is itself a slash.
  for (Case k : {Case{"..", "01", 0x30}, {"00", "/", 0x30}, {"00", "01", 0}, {"00", "01", 0x2F}}) {
    SCOPED_TRACE(std::string(k.part1) + " " + k.part2 + " " + std::to_string(k.voiceChar));
    Clear();
    left.voicePart1 = k.part1;
    left.voicePart2 = k.part2;
    Receive(Received(4, "unsafe", 0, 1, k.voiceChar, 5));
    EXPECT_TRUE(f.sound.log.empty());
    EXPECT_EQ(History(), std::vector<std::string>{"unsafe"});
    // Refusing the voice must not stop the rest of the handling: the chat button still blinks.
    EXPECT_TRUE(c().sched.g_vBlinkChat);
  }
}

}  // namespace
}  // namespace kavo
