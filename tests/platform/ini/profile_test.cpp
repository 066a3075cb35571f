/*
 * Checks reading and writing of INI-style profile files, by single key and by whole section. Each
 * test has a fresh directory and a file path in it, but no file until something writes one.
 * Callers pass UTF-8 while the file holds GBK, so many tests compare the bytes on disk as well as
 * the value read back. Reads answer with a default when something is missing; writes return a bool
 * and put a new file in place of the old one, so the directory listing shows whether a temporary
 * file stayed behind.
 */
#include "platform/ini/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/text/gbk.h"

namespace kavo {
namespace {

class Profile : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "kavo-ini-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so it needs a writable buffer, which
    // afterwards holds the real directory name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ + "/info.yq";
  }
  void TearDown() override {
    // rmdir removes just an empty directory, so the entries go first. unlink does not remove a
    // directory, so a test that makes one inside has to remove it itself.
    for (const auto& name : Entries()) ::unlink((dir_ + "/" + name).c_str());
    ::rmdir(dir_.c_str());
  }

  // The order is whatever readdir gives, so the tests compare with an empty list or a single name.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir_.c_str())) {
      while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      ::closedir(d);
    }
    return names;
  }
  // Binary mode keeps the line endings as they are. A missing file gives an empty string, the same
  // as an empty file; Entries tells the two apart.
  std::string Disk() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before the
  // next call looks at the file.
  void PutDisk(const std::string& bytes) const { std::ofstream(file_, std::ios::binary) << bytes; }
  std::string Get(std::string_view section, std::string_view key, std::string_view dflt = "") const {
    return GetPrivateProfileString(section, key, dflt, file_);
  }
  // An empty optional differs from an empty string: no value deletes the key, and no key deletes
  // the section.
  bool Put(std::string_view section, std::optional<std::string> key, std::optional<std::string> value) const {
    return WritePrivateProfileString(section, key, value, file_);
  }

  std::string dir_, file_;
};

TEST_F(Profile, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(Get("chat", "num"), "");
  EXPECT_EQ(Get("chat", "num", "0"), "0");
  EXPECT_EQ(Get("chat", "num", "dflt   "), "dflt");  // trailing blanks of the default are dropped
  EXPECT_TRUE(Entries().empty());                    // reading creates nothing
  PutDisk("[chat]\r\nnum=3\r\n");
  EXPECT_EQ(Get("other", "num", "x"), "x");
  EXPECT_EQ(Get("chat", "count", "x"), "x");
  EXPECT_EQ(Get("chat", "num", "x"), "3");
}

TEST_F(Profile, WrittenValueReadsBackExactlyAndTheFileIsGbk) {
  ASSERT_TRUE(Put("牌局1", "名字", "张三"));
  ASSERT_TRUE(Put("牌局1", "score", "-12"));
  ASSERT_TRUE(Put("牌局2", "名字", "李四 "));
  EXPECT_EQ(Get("牌局1", "名字"), "张三");
  EXPECT_EQ(Get("牌局1", "score"), "-12");
  // The blank after the value is stored, as the disk check below shows, but reading trims it.
  EXPECT_EQ(Get("牌局2", "名字"), "李四");
  EXPECT_EQ(Disk(), Utf8ToGbk("[牌局1]\r\n名字=张三\r\nscore=-12\r\n[牌局2]\r\n名字=李四 \r\n"));
  EXPECT_EQ(Disk().substr(0, 5), std::string("[\xC5\xC6\xBE\xD6", 5));  // 牌局 in GBK
  EXPECT_EQ(Entries(), std::vector<std::string>{"info.yq"});          // no temporary file left behind
  ASSERT_TRUE(Put("牌局1", "名字", "王五"));
  EXPECT_EQ(Get("牌局1", "名字"), "王五");
  EXPECT_EQ(Entries(), std::vector<std::string>{"info.yq"});
}

TEST_F(Profile, LongValueIsCutTo1023BytesOnACharacterBoundary) {
  struct Case {
    std::string value;
    std::string readBack;
  };
  // The limit counts GBK bytes, not UTF-8 ones: 你 takes two bytes in GBK and three in UTF-8. 511
  // of them are 1022 bytes, and a 512th would need 1024.
  std::string chinese550, chinese511, mixed;
  for (int i = 0; i < 550; ++i) chinese550 += "你";
  for (int i = 0; i < 511; ++i) chinese511 += "你";
  const std::vector<Case> cases{
      {std::string(1100, 'x'), std::string(1023, 'x')},
      {std::string(1023, 'y'), std::string(1023, 'y')},
      {chinese550, chinese511},              // 1100 bytes: 1023 would end inside a character
      {"a" + chinese550, "a" + chinese511},  // 1 + 1022 bytes fit exactly
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string key = "k" + std::to_string(i);
    ASSERT_TRUE(Put("long", key, cases[i].value));
    const std::string got = Get("long", key);
    EXPECT_EQ(got, cases[i].readBack) << key;
    EXPECT_LE(Utf8ToGbk(got).size(), 1023u);
  }
  // A size of 11 gives ten characters, because one place is kept for the closing null.
  EXPECT_EQ(GetPrivateProfileString("long", "k0", "", file_, 11), std::string(10, 'x'));
}

TEST_F(Profile, NullValueDeletesTheKeyAndNullKeyTheSection) {
  ASSERT_TRUE(Put("a", "k1", "1"));
  ASSERT_TRUE(Put("a", "k2", "2"));
  ASSERT_TRUE(Put("b", "k1", "3"));
  ASSERT_TRUE(Put("a", "k1", std::nullopt));
  EXPECT_EQ(Get("a", "k1", "gone"), "gone");
  EXPECT_EQ(Get("a", "k2"), "2");
  // Without a key the value does not count: the empty string deletes the section here just as
  // nullopt does below.
  ASSERT_TRUE(Put("a", std::nullopt, ""));
  EXPECT_EQ(Get("a", "k2", "gone"), "gone");
  EXPECT_EQ(Get("b", "k1"), "3");
  // The header goes together with the keys, not just the lines under it.
  EXPECT_EQ(Disk(), "[b]\r\nk1=3\r\n");
  // Deleting what is not there changes nothing and creates no file.
  EXPECT_TRUE(Put("zz", "k", std::nullopt));
  EXPECT_TRUE(Put("zz", std::nullopt, std::nullopt));
  EXPECT_EQ(Disk(), "[b]\r\nk1=3\r\n");
  ::unlink(file_.c_str());
  // There is no file now, and deleting from it still counts as success.
  EXPECT_TRUE(Put("b", std::nullopt, std::nullopt));
  EXPECT_TRUE(Entries().empty());
}

TEST_F(Profile, NamesMatchWithoutCaseAndBlanksAroundAreIgnored) {
  PutDisk("  [ Chat ]  \n  Num =  3  \nq1=\"  quoted \"\nq2='x'\nq3=\"x'\nbare\n[\x81\x41]\nk=A\n");
  EXPECT_EQ(Get("chat", "NUM"), "3");
  EXPECT_EQ(Get(" CHAT ", " num "), "3");
  // One matching pair of quotes is taken off and the blanks inside it survive. The quotes of q3 do
  // not match, so both stay.
  EXPECT_EQ(Get("chat", "q1"), "  quoted ");
  EXPECT_EQ(Get("chat", "q2"), "x");
  EXPECT_EQ(Get("chat", "q3"), "\"x'");
  EXPECT_EQ(Get("chat", "bare", "none"), "none");  // a line without "=" holds no value
  // A trail byte that looks like "A" is part of a Chinese character, not a letter to fold.
  EXPECT_EQ(Get(GbkToUtf8("\x81\x41"), "k"), "A");
  // 0x41 and 0x61 are A and a as letters, but here they end two different characters. Folding case
  // byte by byte would make the section names equal.
  EXPECT_EQ(Get(GbkToUtf8("\x81\x61"), "k", "none"), "none");
}

TEST_F(Profile, EditsKeepTheRestOfAHandWrittenFile) {
  PutDisk(Utf8ToGbk("; phrases\n[chat]\nnum=2\n1=你好\n\n[other]\nx=1"));
  ASSERT_TRUE(Put("CHAT", "Num", "3"));
  ASSERT_TRUE(Put("chat", "3", "再见"));
  ASSERT_TRUE(Put("other", "y", "2"));
  // An existing key keeps the spelling in the file, num, though the caller wrote Num. A new key
  // goes before the blank line that ends its section, with the file's own line ending, and the
  // unfinished last line x=1 is ended before y=2 follows.
  EXPECT_EQ(Disk(), Utf8ToGbk("; phrases\n[chat]\nnum=3\n1=你好\n3=再见\n\n[other]\nx=1\ny=2\n"));
}

TEST_F(Profile, AReaderOfTheOldFileNeverSeesAPartlyWrittenOne) {
  ASSERT_TRUE(Put("s", "k", std::string(5000, 'a')));
  const std::string before = Disk();
  // An open descriptor stays with the old file even after its name leads to another one. A write
  // that truncated the file in place would show up in the read below.
  const int old = ::open(file_.c_str(), O_RDONLY);
  ASSERT_GE(old, 0);
  ASSERT_TRUE(Put("s", "k", "b"));
  // Ten bytes more than the old content, so a file that had grown would be noticed too.
  std::string seen(before.size() + 10, '\0');
  const ssize_t n = ::read(old, seen.data(), seen.size());
  ::close(old);
  // A failed read gives -1 and is turned into an empty string, which then fails the comparison.
  seen.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  EXPECT_EQ(seen, before);  // the old file stayed whole; the new one replaced it by name
  EXPECT_EQ(Get("s", "k"), "b");
}

TEST_F(Profile, WriteIntoAMissingFolderFailsAndLeavesNothing) {
  const std::string missing = dir_ + "/no/such/info.yq";
  // Missing parent directories are not created on the way.
  EXPECT_FALSE(WritePrivateProfileString("s", std::string("k"), std::string("v"), missing));
  EXPECT_EQ(GetPrivateProfileString("s", "k", "d", missing), "d");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(Profile, KeepsTheModeOfAnExistingFile) {
  PutDisk("[s]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
  // The write puts a new file in place, which would come with a mode of its own unless the old
  // bits were carried over.
  ASSERT_TRUE(Put("s", "k", "2"));
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Profile, ALineBreakInsideAValueIsWrittenAsABlankByEveryWriter) {
  // Written as it is, this value would open a section juNum:3 and set a key in it. Each of the two
  // characters of \r\n becomes a blank of its own, hence the double blanks below.
  ASSERT_TRUE(Put("juNum:2", "name( 0 )", "a\r\n[juNum:3]\r\nname( 0 )=x"));
  // The section writer needs the same rule; a lone \n or \r becomes one blank.
  ASSERT_TRUE(WritePrivateProfileSection("juNum:4", {{"name( 0 )", "b\n[juNum:2]\rk=y"}}, file_));
  EXPECT_EQ(Get("juNum:2", "name( 0 )"), "a  [juNum:3]  name( 0 )=x");
  EXPECT_EQ(Get("juNum:4", "name( 0 )"), "b [juNum:2] k=y");
  EXPECT_EQ(Get("juNum:3", "name( 0 )", "none"), "none");
  EXPECT_EQ(Get("juNum:2", "k", "none"), "none");
  EXPECT_EQ(Disk(), "[juNum:2]\r\nname( 0 )=a  [juNum:3]  name( 0 )=x\r\n[juNum:4]\r\nname( 0 )=b [juNum:2] k=y\r\n");
}

TEST_F(Profile, SectionReadAnswersEveryKeyAsTheSingleKeyReadDoes) {
  std::string chinese600;
  for (int i = 0; i < 600; ++i) chinese600 += "你";
  // The file holds the awkward cases together: a key given twice, a line without "=" before one of
  // the same name, a single closing quote, a value over the limit and a second copy of the
  // section.
  PutDisk(Utf8ToGbk("[Hand]\n  Name =  张三  \nname=second copy of the key\nbare\nbare=after a bare line\n"
                    "q=\"quoted \"\nlong=" + chinese600 + "\n[hand]\nlater=in another copy\n[other]\nx=1\n"));
  const ProfileSection section = GetPrivateProfileSection(" HAND ", file_);
  // The single read is the yardstick, so the two paths may not drift apart, whether a key exists
  // or not.
  for (const char* key : {"name", "NAME", "bare", "q", "long", "later", "x", "missing"}) {
    EXPECT_EQ(section.Value(key), Get("hand", key)) << key;
    EXPECT_EQ(section.Value(key, "dflt  "), Get("hand", key, "dflt  ")) << key;
  }
  EXPECT_EQ(section.Value("name"), "张三");
  // The first line with the name decides, even though it has no "=", so the later "bare=" is not
  // reached.
  EXPECT_EQ(section.Value("bare", "none"), "none");
  // 600 characters are 1200 bytes in GBK and are cut to 511, as in a single read.
  EXPECT_EQ(section.Value("long").size(), 511 * std::string("你").size());
  EXPECT_EQ(GetPrivateProfileSection("none", file_).Value("name", "d"), "d");
  EXPECT_EQ(GetPrivateProfileSection("hand", dir_ + "/missing.yq").Value("name"), "");
}

TEST_F(Profile, SectionWriteReplacesTheSectionWholeAndKeepsEveryOtherByte) {
  const std::string head = "; kept\r\n[juNum:1]\r\nname( 0 )=a\r\ngarbage line\r\n\r\n";
  const std::string middle = "[juNum:2]\r\nname( 0 )=old\r\ncount( 0 )=3\r\ncount( 0 )( 2 )=stale\r\n\r\n";
  // The bytes FF FE 81 are no valid GBK, so decoding and encoding the whole file would change
  // them. The tail also holds a second juNum:2 and ends without a line break.
  const std::string tail = "[juNum:3]\r\n\xFF\xFE\x81=\r\n[juNum:2]\r\ncount( 0 )( 1 )=second copy\r\n[x]";
  PutDisk(head + middle + tail);
  ASSERT_TRUE(WritePrivateProfileSection("JUNUM:2", {{"name( 0 )", "新"}, {"count( 0 )", "1"}}, file_));
  // The header keeps the spelling in the file, the blank line after the section stays, and the
  // second copy of juNum:2 is gone while [x] remains.
  EXPECT_EQ(Disk(), head + "[juNum:2]\r\nname( 0 )=" + Utf8ToGbk("新") + "\r\ncount( 0 )=1\r\n\r\n" +
                        "[juNum:3]\r\n\xFF\xFE\x81=\r\n[x]");
  EXPECT_EQ(Get("juNum:2", "count( 0 )( 2 )", "gone"), "gone");
  // Had just the first copy been replaced, its old twin would still hold this key.
  EXPECT_EQ(Get("juNum:2", "count( 0 )( 1 )", "gone"), "gone");
  EXPECT_EQ(Get("juNum:2", "name( 0 )"), "新");

  // A new section goes at the end; the last line gets the file's own line ending first.
  ASSERT_TRUE(WritePrivateProfileSection("juNum:4", {{"k", "v"}}, file_));
  EXPECT_TRUE(Disk().ends_with("\r\n[juNum:3]\r\n\xFF\xFE\x81=\r\n[x]\r\n[juNum:4]\r\nk=v\r\n")) << Disk();
  EXPECT_EQ(Entries(), std::vector<std::string>{"info.yq"});
  // An empty list leaves the header alone.
  ASSERT_TRUE(WritePrivateProfileSection("juNum:4", {}, file_));
  EXPECT_EQ(Get("juNum:4", "k", "gone"), "gone");
}

TEST_F(Profile, SectionWriteFailsQuietlyAndNeverReplacesAFileItCannotRead) {
  // A folder in the file's place cannot be read as a file.
  ASSERT_EQ(::mkdir(file_.c_str(), 0700), 0);
  // A file that cannot be read must not pass for an empty one, or the new section alone would take
  // its place.
  EXPECT_FALSE(WritePrivateProfileSection("s", {{"k", "v"}}, file_));
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(GetPrivateProfileSection("s", file_).Value("k", "d"), "d");
  ::rmdir(file_.c_str());
  EXPECT_FALSE(WritePrivateProfileSection("s", {{"k", "v"}}, dir_ + "/no/such/info.yq"));
  // The folder was removed above, so whatever is listed here would come from the failed writes.
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace kavo
