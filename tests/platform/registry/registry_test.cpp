/*
 * Runs the file-backed registry against real files in a temporary folder and compares the stored
 * bytes wherever the layout matters. Each fixture test starts with its own empty base folder; keys
 * come from CreateKey or OpenKey, values pass through the Key they return, and Slurp and Spit
 * reach the same file from outside. Failures are told apart by kind: Refused for input or a closed
 * key, NotFound for something absent, System for trouble with the file system. The folder lookup
 * is tested apart from the fixture, since it changes the process environment.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kavo::registry {
namespace {

// The middle part is not ASCII, so tests using this key also carry multi-byte UTF-8 through the
// key headers and the path matching.
constexpr std::string_view kKavoKey = "SOFTWARE\\砚湖数码\\Kavo";

// Binary mode keeps line endings as they are stored. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are there for the next call, but the parent folder must exist already.
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the name may be
    // copied to base_ only afterwards.
    std::string pattern = ::testing::TempDir() + "kavo-registry-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    // Not made yet: the registry makes its own folder.
    registry_ = Registry(base_ + "/config/kavo/registry");
  }
  void TearDown() override {
    // With an error_code, remove_all reports trouble there instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  std::string base_;
  // Holds an empty folder path only until SetUp assigns the real one, which is not known before
  // mkdtemp has run.
  Registry registry_{std::string()};
  std::string Machine() const { return registry_.FilePath(RootKey::LocalMachine); }
};

TEST_F(RegistryTest, CreatesTheFolderAndWritesKeysAndValuesInTheFileShapeOtherProgramsRead) {
  // The trailing slash has to be dropped, or the file path expected below would contain a double
  // one.
  registry_ = Registry(base_ + "/config/kavo/registry/");
  Result<Key> key = registry_.CreateKey(RootKey::LocalMachine, kKavoKey);
  ASSERT_TRUE(key) << key.failure().Text();
  EXPECT_TRUE(key->SetString("pathname", "/opt/games/kavo"));
  EXPECT_TRUE(key->SetString("exec", "kavo"));
  // An empty name means the key's default value, stored under the spelling "@".
  EXPECT_TRUE(key->SetString("", "default text"));
  key->Close();

  EXPECT_EQ(Machine(), base_ + "/config/kavo/registry/HKEY_LOCAL_MACHINE.reg");
  EXPECT_EQ(Slurp(Machine()),
            "[SOFTWARE\\砚湖数码\\Kavo]\n"
            "pathname=/opt/games/kavo\n"
            "exec=kavo\n"
            "@=default text\n");
  // Both the registry folder and a parent made on the way to it must be open to their owner alone.
  struct stat st {};
  ASSERT_EQ(::stat(registry_.Folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((base_ + "/config").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Paths and names match without regard to ASCII case; the other root has a file of its own.
  Result<Key> again = registry_.OpenKey(RootKey::LocalMachine, "software\\砚湖数码\\KAVO");
  ASSERT_TRUE(again) << again.failure().Text();
  EXPECT_EQ(*again->QueryString("PathName"), "/opt/games/kavo");
  EXPECT_EQ(*again->QueryString(""), "default text");
  // The other spelling has to reach the existing "exec" value, as the query after it shows.
  EXPECT_TRUE(again->SetString("EXEC", "kavo2"));
  EXPECT_EQ(*again->QueryString("exec"), "kavo2");
  EXPECT_EQ(registry_.OpenKey(RootKey::ClassesRoot, kKavoKey).failure().kind, Failure::Kind::NotFound);
}

TEST_F(RegistryTest, ValuesReadBackExactlyAsWritten) {
  Result<Key> key = registry_.CreateKey(RootKey::ClassesRoot, "Vantor.Gadrel\\InprocServer32");
  ASSERT_TRUE(key);
  // These values imitate the file's own syntax. Everything after the first "=" belongs to the
  // value, without trimming or unquoting, so "a=b=c" and outer blanks survive. All are written
  // under one name, so each write also replaces the value before it.
  const std::vector<std::string> values{
      "", "  blanks around  ", "\"quoted\"", "a=b=c", "[not a key]", "; not a comment", "@", "\t", "砚湖 数码",
  };
  for (const std::string& value : values) {
    ASSERT_TRUE(key->SetString("v", value)) << value;
    Result<std::string> back = key->QueryString("v");
    ASSERT_TRUE(back) << value;
    EXPECT_EQ(*back, value);
  }
}

TEST_F(RegistryTest, RefusesTextTheFileCannotHoldAndLeavesTheFileByteForByte) {
  Result<Key> key = registry_.CreateKey(RootKey::LocalMachine, kKavoKey);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->SetString("pathname", "/opt/kavo"));
  const std::string before = Slurp(Machine());

  struct Case {
    std::string path, name, value;
  };
  // The length is given because a string built from the bare literal would end at the NUL, leaving
  // just "a".
  const std::string nul("a\0b", 3);
  // The name "[x" and the value "y]" look harmless apart, but together they would make the line
  // "[x=y]", which has the shape of a key header. The check therefore has to consider the finished
  // line, not just its halves.
  const std::vector<Case> cases{
      {"SOFTWARE\\a]b", "n", "v"},        // "]" in a key path
      {"SOFTWARE\\a\nb", "n", "v"},       //
      {"SOFTWARE\\a\rb", "n", "v"},       //
      {"SOFTWARE\\" + nul, "n", "v"},     //
      {"SOFTWARE\\\xFF", "n", "v"},        // not UTF-8
      {std::string(kKavoKey), "a=b", "v"},  // "=" in a value name
      {std::string(kKavoKey), "@", "v"},    // the default value's spelling
      {std::string(kKavoKey), "[x", "y]"},  // would read back as a key
      {std::string(kKavoKey), "n\n[evil]", "v"},
      {std::string(kKavoKey), nul, "v"},
      {std::string(kKavoKey), "caf\xE9", "v"},
      {std::string(kKavoKey), "n", "line\n[evil]\nx=y"},
      {std::string(kKavoKey), "n", "cr\rhere"},
      {std::string(kKavoKey), "n", nul},
      {std::string(kKavoKey), "n", "\xE7\xA0"},  // a cut character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.path + "|" + c.name + "|" + c.value));
    Result<Key> created = registry_.CreateKey(RootKey::LocalMachine, c.path);
    // A bad path is turned away by CreateKey and OpenKey alike, as Refused rather than NotFound.
    // Rows with the good path go on to SetString, where the name or the value is at fault.
    if (c.path != kKavoKey) {
      ASSERT_FALSE(created);
      EXPECT_EQ(created.failure().kind, Failure::Kind::Refused);
      EXPECT_EQ(registry_.OpenKey(RootKey::LocalMachine, c.path).failure().kind, Failure::Kind::Refused);
      continue;
    }
    ASSERT_TRUE(created);
    const Status set = created->SetString(c.name, c.value);
    ASSERT_FALSE(set);
    EXPECT_EQ(set.failure().kind, Failure::Kind::Refused);
    EXPECT_EQ(set.failure().where, Machine());
    EXPECT_EQ(Slurp(Machine()), before);
  }
  // Covers the bad-path rows too, which leave the loop body before its own comparison.
  EXPECT_EQ(Slurp(Machine()), before);
  // A line break let through in a name or value would have planted an "[evil]" header, and this
  // key would then open.
  EXPECT_EQ(registry_.OpenKey(RootKey::LocalMachine, "evil").failure().kind, Failure::Kind::NotFound);
}

TEST_F(RegistryTest, AFileWrittenByHandIsReadAndEverythingElseInItSurvivesAWriteInItsOwnLineEndings) {
  // Another root is used so that the folder appears while the file for LocalMachine is still left
  // to be written by hand.
  ASSERT_TRUE(registry_.CreateKey(RootKey::ClassesRoot, "x"));  // makes the folder
  // The byte order mark stands directly before the first header, so "Software\Other" is found only
  // if the mark is skipped on reading.
  const std::string handWritten =
      "\xEF\xBB\xBF[Software\\Other]\r\n"
      "; a note someone left\r\n"
      "Name = spaced value \r\n"
      "\r\n"
      "[SOFTWARE\\砚湖数码\\Kavo]\r\n"
      "pathname=/old/place\r\n"
      "keep=this\r\n"
      "\r\n"
      "[Software\\Third]\r\n"
      "@=third default";  // no line end at the end
  Spit(Machine(), handWritten);

  Result<Key> other = registry_.OpenKey(RootKey::LocalMachine, "SOFTWARE\\OTHER");
  ASSERT_TRUE(other) << other.failure().Text();
  // Blanks on either side of "=" are part of the name and of the value, which is why "Name"
  // without its blank is not found.
  EXPECT_EQ(*other->QueryString("Name "), " spaced value ");
  EXPECT_EQ(other->QueryString("Name").failure().kind, Failure::Kind::NotFound);
  Result<Key> third = registry_.OpenKey(RootKey::LocalMachine, "Software\\Third");
  ASSERT_TRUE(third);
  EXPECT_EQ(*third->QueryString(""), "third default");

  Result<Key> kavo = registry_.CreateKey(RootKey::LocalMachine, kKavoKey);
  ASSERT_TRUE(kavo);
  ASSERT_TRUE(kavo->SetString("pathname", "/new/place"));
  ASSERT_TRUE(kavo->SetString("exec", "kavo"));
  // This key was opened before the writes through the other one. Its write must build on the file
  // as it is now, or the new "pathname" and "exec" would be lost.
  ASSERT_TRUE(third->SetString("added", "1"));
  ASSERT_TRUE(registry_.CreateKey(RootKey::LocalMachine, "Software\\Fourth"));
  // A changed value keeps its line, and a new one goes after the last value of its key, ahead of
  // the blank line. The missing final line end is supplied before "added", and a new key is set
  // off by a blank line. All of it uses CRLF like the rest of the file.
  EXPECT_EQ(Slurp(Machine()),
            "\xEF\xBB\xBF[Software\\Other]\r\n"
            "; a note someone left\r\n"
            "Name = spaced value \r\n"
            "\r\n"
            "[SOFTWARE\\砚湖数码\\Kavo]\r\n"
            "pathname=/new/place\r\n"
            "keep=this\r\n"
            "exec=kavo\r\n"
            "\r\n"
            "[Software\\Third]\r\n"
            "@=third default\r\n"
            "added=1\r\n"
            "\r\n"
            "[Software\\Fourth]\r\n");
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoValue) {
  ASSERT_TRUE(registry_.CreateKey(RootKey::LocalMachine, kKavoKey));
  // Many rounds make the two processes overlap. A write based on a stale read would drop the
  // other's value and bring the final count below 300.
  constexpr int kWrites = 150;
  std::vector<pid_t> children;
  for (const char* prefix : {"a", "b"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // A failed assertion in the child would be recorded only in the child's copy of memory, so it
    // counts failures and reports them through its exit status. _exit keeps it from running the
    // parent's exit handlers and from returning into the test framework.
    if (pid == 0) {
      int failed = 0;
      // Each write opens the key anew, as separate programs would.
      for (int i = 0; i < kWrites; ++i) {
        Result<Key> key = registry_.CreateKey(RootKey::LocalMachine, kKavoKey);
        // The value follows from the index, so the parent can check content as well as presence:
        // "a3" must hold 21.
        if (!key || !key->SetString(prefix + std::to_string(i), std::to_string(i * 7))) ++failed;
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Both children must have ended before the values are counted.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Result<Key> key = registry_.OpenKey(RootKey::LocalMachine, kKavoKey);
  ASSERT_TRUE(key);
  int found = 0;
  for (const char* prefix : {"a", "b"})
    for (int i = 0; i < kWrites; ++i) {
      Result<std::string> value = key->QueryString(prefix + std::to_string(i));
      if (value && *value == std::to_string(i * 7)) ++found;
    }
  EXPECT_EQ(found, 2 * kWrites);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(registry_.Folder())) {
    const std::string name = entry.path().filename().string();
    // The lock file may stay; the one file counted is the registry file of the root that was used.
    if (name != ".lock") ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, AFolderThatCannotBeMadeFailsWithItsPathAndTheSystemsReason) {
  // A plain file in place of a parent folder makes the creation fail even for root, whom missing
  // permissions would not stop.
  Spit(base_ + "/plain-file", "not a folder");
  Registry blocked(base_ + "/plain-file/registry");
  Result<Key> key = blocked.CreateKey(RootKey::LocalMachine, kKavoKey);
  ASSERT_FALSE(key);
  EXPECT_EQ(key.failure().kind, Failure::Kind::System);
  EXPECT_NE(key.failure().Text().find(base_ + "/plain-file/registry"), std::string::npos) << key.failure().Text();
  EXPECT_NE(key.failure().Text().find("Not a directory"), std::string::npos) << key.failure().Text();
  EXPECT_EQ(Slurp(base_ + "/plain-file"), "not a folder");
  // No folder at all (no home to put it in) is never the file system's root.
  EXPECT_EQ(Registry(std::string()).CreateKey(RootKey::LocalMachine, kKavoKey).failure().kind, Failure::Kind::System);
  EXPECT_EQ(Registry(std::string()).OpenKey(RootKey::LocalMachine, kKavoKey).failure().kind, Failure::Kind::System);

  // A key opened while the folder worked cannot write once it is gone either.
  Result<Key> open = registry_.CreateKey(RootKey::LocalMachine, kKavoKey);
  ASSERT_TRUE(open);
  // The folder is swapped for a file under an open key. The write has to fail and must leave the
  // file in its way untouched.
  std::filesystem::remove_all(base_ + "/config");
  Spit(base_ + "/config", "now a file");
  const Status set = open->SetString("pathname", "/x");
  ASSERT_FALSE(set);
  EXPECT_EQ(set.failure().kind, Failure::Kind::System);
  EXPECT_EQ(Slurp(base_ + "/config"), "now a file");
}

TEST_F(RegistryTest, MissingKeysValuesAndClosedKeysFail) {
  EXPECT_EQ(registry_.OpenKey(RootKey::LocalMachine, kKavoKey).failure().kind, Failure::Kind::NotFound);
  EXPECT_FALSE(std::filesystem::exists(registry_.Folder()));  // opening creates nothing
  Result<Key> key = registry_.CreateKey(RootKey::LocalMachine, kKavoKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->QueryString("pathname").failure().kind, Failure::Kind::NotFound);
  key->Close();
  EXPECT_FALSE(key->IsOpen());
  // A closed key answers Refused, which sets it apart from the NotFound of an open key lacking the
  // value.
  EXPECT_EQ(key->SetString("pathname", "/x").failure().kind, Failure::Kind::Refused);
  EXPECT_EQ(key->QueryString("pathname").failure().kind, Failure::Kind::Refused);
  // Creating a key writes its header at once, even with no values, and the refused write after
  // Close adds nothing.
  EXPECT_EQ(Slurp(Machine()), "[SOFTWARE\\砚湖数码\\Kavo]\n");
}

TEST(RegistryFolder, TakenFromTheEnvironmentInOrder) {
  struct Case {
    const char* registryDir;
    const char* configHome;
    const char* home;
    std::string folder;
  };
  // An empty variable counts as unset: the second row passes over it to the configuration folder,
  // the fourth to the home folder. Only the first variable names the registry folder itself, less
  // a trailing slash; the others get a subfolder appended.
  const std::vector<Case> cases{
      {"/r/dir/", "/c", "/h", "/r/dir"},
      {"", "/c", "/h", "/c/kavo/registry"},
      {nullptr, nullptr, "/h", "/h/.config/kavo/registry"},
      {nullptr, "", "/h", "/h/.config/kavo/registry"},
  };
  // The optional keeps "unset" apart from "set but empty", so both can be restored exactly. The
  // text is copied because later setenv calls may invalidate what getenv returned.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : {"KAVO_REGISTRY_DIR", "XDG_CONFIG_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  // Null means unset here; setenv itself needs a real string.
  const auto set = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  for (const Case& c : cases) {
    set("KAVO_REGISTRY_DIR", c.registryDir);
    set("XDG_CONFIG_HOME", c.configHome);
    set("HOME", c.home);
    EXPECT_EQ(Registry::FromEnvironment().Folder(), c.folder);
  }
  for (const auto& [name, value] : saved) set(name, value ? value->c_str() : nullptr);
}

}  // namespace
}  // namespace kavo::registry
