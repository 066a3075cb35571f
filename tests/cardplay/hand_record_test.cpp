// The file of past hands: a settled Score board saved and loaded back, the reading rules for what
// the file may hold, and what a damaged or unwritable file costs.
#include "cardplay/hand_record.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cardplay/own_play.h"
#include "platform/text/gbk.h"
#include "tests/support/board_fill.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

using testing::BoardHand;
using testing::SampleHand;

class HandRecord : public ::testing::Test {
 protected:
  HandRecord() : c(f.c()) {
    c.settings.g_sngScaleX = 1.0f;
    BuildPictureIdTables(c);
  }

  Score& board() { return *c.forms.Score; }
  std::string Disk() const {
    std::ifstream in(HandRecordPath(c), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void PutDisk(const std::string& bytes) const { std::ofstream(HandRecordPath(c), std::ios::binary) << bytes; }

  // Everything the board shows, so a whole board compares in one step.
  struct Shown {
    std::array<std::string, 4> names;
    std::array<const Picture*, 4> portraits;
    std::array<std::vector<std::string>, 8> lists;
    std::array<forms::VbColor, 8> colours;
  };
  Shown Show() {
    Shown s;
    for (int p = 0; p < 4; ++p) {
      s.names[p] = board().ID.At(p).Caption();
      s.portraits[p] = board().Tou.At(p).Picture().get();
    }
    for (int j = 0; j < 8; ++j) {
      s.lists[j] = board().State.At(j).Items();
      s.colours[j] = board().State.At(j).ForeColor();
    }
    return s;
  }
  void ExpectPortrait(int p, int avatar) {
    const PicturePtr shown = board().Tou.At(p).Picture();
    ASSERT_TRUE(shown) << p;
    EXPECT_EQ(shown->pixels(), testing::Portrait(c, avatar)->pixels()) << "position " << p;
  }
  void ExpectHand(const BoardHand& h) {
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(board().ID.At(p).Caption(), h.names[p]);
      ExpectPortrait(p, h.avatars[p]);
    }
    for (int j = 0; j < 8; ++j) EXPECT_EQ(board().State.At(j).Items(), h.lists[j]) << "list " << j;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(board().State.At(k).ForeColor(), h.colours[k]) << "colour " << k;
  }

  testing::ClientFixture f;
  Client& c;
};

TEST_F(HandRecord, SaveThenLoadRestoresTheBoardAndOnlyThreeColours) {
  const BoardHand saved = SampleHand(2);
  testing::FillBoard(c, saved);
  SaveHandRecord(c, 2);
  EXPECT_TRUE(Disk().starts_with(Utf8ToGbk("[juNum:2]\r\nname( 0 )=阿星2\r\nPicIndex( 0 )=2\r\nname( 1 )=小桃\r\n")));
  EXPECT_NE(Disk().find("count( 2 )( 5 )=" + Utf8ToGbk("封顶：否") + "\r\n"), std::string::npos);
  EXPECT_NE(Disk().find("count( 0 ) ForeColor=255\r\n"), std::string::npos);
  EXPECT_EQ(Disk().find("count( 3 ) ForeColor"), std::string::npos);

  // Another hand on the board, with other colours everywhere.
  BoardHand other = SampleHand(7);
  other.colours = {0x111111, 0x222222, 0x333333, 0x444444};
  testing::FillBoard(c, other);
  for (int j = 4; j < 8; ++j) board().State.At(j).SetForeColor(0x00ABCDEF);
  LoadHandRecord(c, 2);
  ExpectHand(saved);
  EXPECT_EQ(board().State.At(3).ForeColor(), 0x444444u);  // the fourth column keeps its colour
  for (int j = 4; j < 8; ++j) EXPECT_EQ(board().State.At(j).ForeColor(), 0x00ABCDEFu);
}

TEST_F(HandRecord, HandZeroAndAMissingHandOrFile) {
  testing::FillBoard(c, SampleHand(1));
  const Shown before = Show();
  LoadHandRecord(c, 0);
  EXPECT_EQ(Show().lists, before.lists);
  EXPECT_EQ(Show().names, before.names);

  // No file: the names go empty, the portraits stay, the lists and colours stay (the first count
  // is missing).
  LoadHandRecord(c, 5);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(board().ID.At(p).Caption(), "");
  EXPECT_EQ(Show().portraits, before.portraits);
  EXPECT_EQ(Show().lists, before.lists);
  EXPECT_EQ(Show().colours, before.colours);
  EXPECT_FALSE(std::filesystem::exists(HandRecordPath(c)));
}

TEST_F(HandRecord, BlankLinesAndListsOfOtherLengths) {
  BoardHand h = SampleHand(0);
  h.lists[0] = {"", "   ", "  中 间  ", "x"};
  h.lists[1] = {"a", "b"};
  testing::FillBoard(c, h);
  SaveHandRecord(c, 1);

  board().State.At(0).Clear();
  for (int k = 0; k < 9; ++k) board().State.At(0).AddItem("old " + std::to_string(k));  // longer: cut
  board().State.At(1).Clear();                                                         // shorter: padded
  LoadHandRecord(c, 1);
  EXPECT_EQ(board().State.At(0).Items(), (std::vector<std::string>{" ", " ", "中 间", "x"}));
  EXPECT_EQ(board().State.At(1).Items(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(HandRecord, AHandSavedAgainUnderItsNumberLeavesNoOldLine) {
  testing::FillBoard(c, SampleHand(3));
  SaveHandRecord(c, 3);
  SaveHandRecord(c, 4);
  const std::string hand4 = Disk().substr(Disk().find("[juNum:4]"));
  BoardHand fewer = SampleHand(5);
  for (auto& list : fewer.lists) list.resize(1);
  testing::FillBoard(c, fewer);
  SaveHandRecord(c, 3);
  EXPECT_EQ(Disk().find("count( 0 )( 1 )"), Disk().find("count( 0 )( 1 )", Disk().find("[juNum:4]")));
  EXPECT_TRUE(Disk().ends_with(hand4));  // the other hand stays byte for byte
  testing::FillBoard(c, SampleHand(9));
  LoadHandRecord(c, 3);
  ExpectHand(fewer);
}

TEST_F(HandRecord, ANicknameWithLineBreaksStaysInItsHand) {
  BoardHand h2 = SampleHand(2);
  h2.names[0] = "a\r\n[juNum:3]\r\nname( 0 )=x";
  testing::FillBoard(c, h2);
  SaveHandRecord(c, 2);
  const BoardHand h3 = SampleHand(3);
  testing::FillBoard(c, h3);
  SaveHandRecord(c, 3);
  LoadHandRecord(c, 2);
  h2.names[0] = "a  [juNum:3]  name( 0 )=x";
  ExpectHand(h2);
  LoadHandRecord(c, 3);
  ExpectHand(h3);
}

TEST_F(HandRecord, ValuesTheBoardCannotShowAreLeftAlone) {
  testing::FillBoard(c, SampleHand(1));
  const Shown before = Show();
  struct Case {
    std::string section;  // the lines of [juNum:1] after the names
    std::vector<std::string> list0;
    forms::VbColor colour0;
  };
  const std::string names = "name( 0 )=n\r\nPicIndex( 0 )=20\r\nPicIndex( 1 )=-1\r\nPicIndex( 2 )=x\r\n";
  // Every list read (list 0 with one line, the others empty), then colour 0 as given.
  auto colour = [](const std::string& value) {
    std::string lines = "count( 0 )=1\r\ncount( 0 )( 0 )=z\r\n";
    for (int j = 1; j < 8; ++j) lines += "count( " + std::to_string(j) + " )=0\r\n";
    return lines + "count( 0 ) ForeColor=" + value + "\r\n";
  };
  const std::vector<Case> cases{
      // A count that no board can have had stops the reading there.
      {"count( 0 )=99999999\r\n", before.lists[0], before.colours[0]},
      {"count( 0 )=32768\r\n", before.lists[0], before.colours[0]},
      {"count( 0 )=-1\r\n", before.lists[0], before.colours[0]},
      {"count( 0 )=1.5\r\n", before.lists[0], before.colours[0]},
      {"count( 0 )=two\r\n", before.lists[0], before.colours[0]},
      // A stop before the colours leaves them all.
      {"count( 0 )=1\r\ncount( 0 ) ForeColor=77\r\n", {" "}, before.colours[0]},
      // Colours outside the colour range, or not numbers, are ignored; a fraction is rounded.
      {colour("16777216"), {"z"}, before.colours[0]},
      {colour("-5"), {"z"}, before.colours[0]},
      {colour("red"), {"z"}, before.colours[0]},
      {colour("16777214.5"), {"z"}, 16777214},
      {colour("77"), {"z"}, 77},
  };
  for (const Case& k : cases) {
    testing::FillBoard(c, SampleHand(1));
    const Shown prior = Show();
    PutDisk("[juNum:1]\r\n" + names + k.section);
    LoadHandRecord(c, 1);
    EXPECT_EQ(board().ID.At(0).Caption(), "n");
    EXPECT_EQ(board().State.At(0).Items(), k.list0) << k.section;
    EXPECT_EQ(board().State.At(0).ForeColor(), k.colour0) << k.section;
    EXPECT_EQ(Show().portraits, prior.portraits) << k.section;
    // Lists after a stop keep what they showed.
    const bool allRead = k.section.find("count( 7 )") != std::string::npos;
    EXPECT_EQ(board().State.At(7).Items(), allRead ? std::vector<std::string>{} : before.lists[7]);
  }
}

TEST_F(HandRecord, ADamagedFileCostsOnlyTheDamagedHand) {
  const BoardHand h1 = SampleHand(1), h3 = SampleHand(3), h5 = SampleHand(5);
  testing::FillBoard(c, h1);
  SaveHandRecord(c, 1);
  testing::FillBoard(c, h3);
  SaveHandRecord(c, 3);
  const std::string intact = Disk();
  // Around the intact hands: garbage, bytes that are no GBK, lines without "=", a huge count, and a
  // last hand cut off inside its second list.
  std::string cut;
  {
    testing::FillBoard(c, h5);
    SaveHandRecord(c, 5);
    const std::string all = Disk();
    const std::string section = all.substr(all.find("[juNum:5]"));
    cut = section.substr(0, section.find("count( 1 )( 3 )") + 9);
  }
  const std::string damaged = std::string("\x00\x01garbage\xFF\xFE\x80\r\n", 14) + intact +
                              "no equals sign here\r\n[juNum:2]\r\n\x81\x30\xFF=\xFE\xFE\r\ncount( 0 )=99999999\r\n" + cut;
  PutDisk(damaged);

  testing::FillBoard(c, SampleHand(9));
  LoadHandRecord(c, 1);
  ExpectHand(h1);
  LoadHandRecord(c, 3);
  ExpectHand(h3);
  LoadHandRecord(c, 2);  // the huge count stops the reading
  EXPECT_EQ(board().State.At(0).Items(), h3.lists[0]);
  // The cut hand: names, portraits and its first list whole, its second list as far as it goes.
  testing::FillBoard(c, SampleHand(9));
  LoadHandRecord(c, 5);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(board().ID.At(p).Caption(), h5.names[p]);
  EXPECT_EQ(board().State.At(0).Items(), h5.lists[0]);
  ASSERT_EQ(board().State.At(1).ListCount(), static_cast<int>(h5.lists[1].size()));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(board().State.At(1).List(k), h5.lists[1][k]);
  for (int k = 3; k < board().State.At(1).ListCount(); ++k) EXPECT_EQ(board().State.At(1).List(k), " ");
  EXPECT_EQ(board().State.At(2).Items(), SampleHand(9).lists[2]);  // no count: the reading stopped

  // Saving another hand keeps every byte that was there and appends the hand.
  testing::FillBoard(c, h5);
  SaveHandRecord(c, 6);
  EXPECT_TRUE(Disk().starts_with(damaged));
  testing::FillBoard(c, SampleHand(9));
  LoadHandRecord(c, 6);
  ExpectHand(h5);
  LoadHandRecord(c, 1);
  ExpectHand(h1);
}

TEST_F(HandRecord, ASaveThatCannotWriteFailsQuietlyAndLeavesTheFile) {
  testing::FillBoard(c, SampleHand(1));
  SaveHandRecord(c, 1);
  const std::string before = Disk();
  // Files may not grow past a few bytes, so the new file cannot be written.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = old;
  tight.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  testing::FillBoard(c, SampleHand(2));
  SaveHandRecord(c, 2);
  SaveHandRecord(c, 1);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(Disk(), before);
  for (const auto& entry : std::filesystem::directory_iterator(c.process().AppPath()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".info.yq")) << "left behind: " << entry.path();

  // A file that cannot be read is never replaced.
  std::filesystem::remove(HandRecordPath(c));
  std::filesystem::create_directory(HandRecordPath(c));
  SaveHandRecord(c, 2);
  EXPECT_TRUE(std::filesystem::is_directory(HandRecordPath(c)));
  LoadHandRecord(c, 2);  // reads as a missing file
  EXPECT_EQ(board().ID.At(0).Caption(), "");
}

}  // namespace
}  // namespace kavo
