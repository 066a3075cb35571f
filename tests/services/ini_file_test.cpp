// The INI class over the profile functions: what the file of past hands and the quick replies read
// back, and the deletions.
#include "services/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/gbk.h"

namespace kavo {
namespace {

// Each test gets a temporary folder of its own and an ini_ object pointed at a file inside it,
// writes or plants text there, and checks what the reads give back. Several tests read a value
// twice, straight from the file with GetIniKey and through the section that GetIniSection returns,
// and expect the same answer. Disk returns the raw bytes for the tests where the exact layout
// matters. The file does not exist until a test writes it, and TearDown removes the folder with
// whatever is left in it.
class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "kavo-inifile-XXXXXX";
    // mkdtemp overwrites the X's in this very buffer with the real name, so pattern is only a
    // usable path after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ini_.SetINIFileName(dir_ + "/info.yq");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Disk() const {
    std::ifstream in(ini_.INIFileName(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string dir_;
  classIniFile ini_;
};

TEST_F(IniFile, MissingFileSectionOrKeyReadsEmptyAndShortValuesComeBackExactly) {
  EXPECT_EQ(ini_.GetIniKey("juNum:1", "name( 0 )"), "");
  ini_.WriteIniKey("juNum:1", "name( 0 )", "阿星");
  ini_.WriteIniKey("juNum:1", "count( 0 )", "  7  ");
  EXPECT_EQ(ini_.GetIniKey("juNum:1", "name( 0 )"), "阿星");
  EXPECT_EQ(ini_.GetIniKey("juNum:1", "count( 0 )"), "7");
  EXPECT_EQ(ini_.GetIniKey("juNum:1", "name( 1 )"), "");
  EXPECT_EQ(ini_.GetIniKey("juNum:2", "name( 0 )"), "");
  EXPECT_EQ(ini_.GetIniSection("juNum:1").GetIniKey("name( 0 )"), "阿星");
  EXPECT_EQ(ini_.GetIniSection("juNum:1").GetIniKey("name( 1 )"), "");
}

TEST_F(IniFile, ALongValueComesBackCutTo1023BytesWithoutHalfACharacter) {
  std::string value;
  for (int i = 0; i < 600; ++i) value += "你";
  ini_.WriteIniKey("s", "k", value);
  const std::string got = ini_.GetIniKey("s", "k");
  // 600 characters are 1200 bytes in GBK. A cut at 1023 bytes would split the 512th character, so
  // 511 whole ones (1022 bytes) remain.
  EXPECT_EQ(got, value.substr(0, 511 * std::string("你").size()));
  EXPECT_EQ(ini_.GetIniSection("s").GetIniKey("k"), got);
}

TEST_F(IniFile, NulCharactersAreDroppedFromWhatIsRead) {
  // The explicit length 13 keeps both NULs and the line end; without it the string would stop
  // after "k=a".
  std::ofstream(ini_.INIFileName(), std::ios::binary) << std::string("[s]\r\nk=a\0b\0\r\n", 13);
  EXPECT_EQ(ini_.GetIniKey("s", "k"), "ab");
  EXPECT_EQ(ini_.GetIniSection("s").GetIniKey("k"), "ab");
}

TEST_F(IniFile, ANicknameWithLineBreaksStaysOnOneLineAndCapturesNoOtherHand) {
  ini_.WriteIniSection("juNum:2", {{"name( 0 )", "a\r\n[juNum:3]\r\nname( 0 )=x"}, {"name( 1 )", "b"}});
  ini_.WriteIniSection("juNum:3", {{"name( 0 )", "c"}, {"name( 1 )", "d"}});
  // Each CR and each LF has become one blank, so a line break reads back as two.
  EXPECT_EQ(ini_.GetIniKey("juNum:2", "name( 0 )"), "a  [juNum:3]  name( 0 )=x");
  EXPECT_EQ(ini_.GetIniKey("juNum:2", "name( 1 )"), "b");
  EXPECT_EQ(ini_.GetIniKey("juNum:3", "name( 0 )"), "c");
  EXPECT_EQ(ini_.GetIniKey("juNum:3", "name( 1 )"), "d");
  EXPECT_EQ(Disk(), Utf8ToGbk("[juNum:2]\r\nname( 0 )=a  [juNum:3]  name( 0 )=x\r\nname( 1 )=b\r\n"
                              "[juNum:3]\r\nname( 0 )=c\r\nname( 1 )=d\r\n"));
}

TEST_F(IniFile, DeletesAKeyAndASection) {
  ini_.WriteIniKey("a", "k1", "1");
  ini_.WriteIniKey("a", "k2", "2");
  ini_.WriteIniKey("b", "k", "3");
  ini_.DelIniKey("a", "k1");
  EXPECT_EQ(ini_.GetIniKey("a", "k1"), "");
  EXPECT_EQ(ini_.GetIniKey("a", "k2"), "2");
  ini_.DelIniSec("a");
  EXPECT_EQ(ini_.GetIniKey("a", "k2"), "");
  // The heading [a] goes with its keys, and section b is untouched.
  EXPECT_EQ(Disk(), "[b]\r\nk=3\r\n");
}

TEST_F(IniFile, AWriteThatCannotHappenIsSilent) {
  ini_.SetINIFileName(dir_ + "/missing/info.yq");
  ini_.WriteIniKey("s", "k", "v");
  EXPECT_FALSE(ini_.WriteIniSection("s", {{"k", "v"}}));
  EXPECT_EQ(ini_.GetIniKey("s", "k"), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing"));
}

}  // namespace
}  // namespace kavo
