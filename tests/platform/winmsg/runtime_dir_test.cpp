/*
 * Checks how the folder for the windows' sockets is chosen, created and vetted. RuntimeDir()
 * follows the environment on every call, makes a missing folder with mode 0700, and gives nothing
 * when the path is not a real folder of this user's, closed to others. Finding a window and
 * listening as one both depend on that answer, as the last test shows by changing the mode under a
 * live window.
 */
#include "platform/winmsg/runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/loop/loop.h"
#include "platform/winmsg/bus.h"
#include "platform/winmsg/window.h"
#include "tests/platform/winmsg/winmsg_fixture.h"

namespace kavo::winmsg {
namespace {

using RuntimeDirTest = WinmsgTest;

// lstat does not follow a link, so a link cannot pass with its target's mode. The mask keeps the
// set-id and sticky bits too, so a comparison with 0700 is exact.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(RuntimeDirTest, PicksTheFolderByVariableInOrder) {
  const std::string uidFolder = "/tmp/kavo-" + std::to_string(::geteuid());
  struct Case {
    const char* kavo;
    const char* xdg;
    std::string expected;
  };
  // An empty variable counts as unset, a trailing slash is dropped, and the XDG folder, which is
  // shared with other programs, gets a subfolder.
  const Case cases[] = {
      {"<dir>/own", "<dir>/xdg", "<dir>/own"},
      {"<dir>/own/", nullptr, "<dir>/own"},
      {"", "<dir>/xdg", "<dir>/xdg/kavo"},
      {nullptr, "<dir>/xdg", "<dir>/xdg/kavo"},
      {nullptr, "", uidFolder},
      {nullptr, nullptr, uidFolder},
  };
  // The XDG folder itself has to be there; just the "kavo" inside it is left for RuntimeDir() to
  // make.
  ASSERT_EQ(::mkdir((dir_ + "/xdg").c_str(), 0700), 0);
  auto expand = [&](std::string s) {
    if (s.rfind("<dir>", 0) == 0) s.replace(0, 5, dir_);
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Both folders go before each case, so the mode checked below is that of a newly made one.
    // Removing a path that does not exist is no error.
    std::filesystem::remove(dir_ + "/own");
    std::filesystem::remove(dir_ + "/xdg/kavo");
    if (c.kavo) ::setenv("KAVO_RUNTIME_DIR", expand(c.kavo).c_str(), 1); else ::unsetenv("KAVO_RUNTIME_DIR");
    if (c.xdg) ::setenv("XDG_RUNTIME_DIR", expand(c.xdg).c_str(), 1); else ::unsetenv("XDG_RUNTIME_DIR");
    auto got = RuntimeDir();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, expand(c.expected));
    EXPECT_EQ(ModeOf(*got), 0700u);
  }
}

TEST_F(RuntimeDirTest, CreatesAMissingFolderWithMode0700WhateverTheUmask) {
  // The last mask takes the owner's write bit: mkdir with 0700 under 0277 leaves 0500, so the mode
  // has to be set again after the folder is made.
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE(mask);
    const std::string folder = dir_ + "/made";
    std::filesystem::remove(folder);
    ::setenv("KAVO_RUNTIME_DIR", folder.c_str(), 1);
    // The umask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    const mode_t old = ::umask(mask);
    auto got = RuntimeDir();
    ::umask(old);
    ASSERT_EQ(got, folder);
    EXPECT_EQ(ModeOf(folder), 0700u);
  }
}

TEST_F(RuntimeDirTest, RefusesAFolderOthersCouldUseOrThatIsNotOurs) {
  const std::string folder = dir_ + "/f";
  ::setenv("KAVO_RUNTIME_DIR", folder.c_str(), 1);
  struct Case {
    const char* what;
    std::function<void()> make;
    bool accepted;
  };
  // The modes are set with chmod because the umask would take bits from mkdir's. The case of
  // another user's folder calls chown, which needs root rights.
  const Case cases[] = {
      {"ours, 0700", [&] { ::mkdir(folder.c_str(), 0700); }, true},
      {"open to all", [&] { ::mkdir(folder.c_str(), 0700); ::chmod(folder.c_str(), 0777); }, false},
      {"readable by group", [&] { ::mkdir(folder.c_str(), 0700); ::chmod(folder.c_str(), 0750); }, false},
      {"searchable by others", [&] { ::mkdir(folder.c_str(), 0700); ::chmod(folder.c_str(), 0701); }, false},
      {"another user's", [&] { ::mkdir(folder.c_str(), 0700); ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0); }, false},
      {"a link to a good folder", [&] {
         ::mkdir((dir_ + "/target").c_str(), 0700);
         ::symlink((dir_ + "/target").c_str(), folder.c_str());
       }, false},
      {"a plain file", [&] { std::ofstream(folder) << "x"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a link itself and not its target, so each case starts with nothing at the path.
    std::filesystem::remove(folder);
    c.make();
    auto got = RuntimeDir();
    EXPECT_EQ(got.has_value(), c.accepted);
  }
}

TEST_F(RuntimeDirTest, ARefusedFolderHidesWindowsAndKeepsNewOnesFromListening) {
  PollLoop loop;
  Window lobby(loop, "Lobby");
  ASSERT_TRUE(FindWindow("Lobby").has_value());

  ::chmod(dir_.c_str(), 0777);
  EXPECT_FALSE(FindWindow("Lobby").has_value());
  EXPECT_TRUE(Exists(PathOf("Lobby"))) << "refusing the folder must not touch its files";
  // A window made while the folder is refused still exists as an object, but has no socket there
  // and cannot be found by title.
  Window late(loop, "Late");
  EXPECT_FALSE(late.Listening());
  EXPECT_FALSE(Exists(PathOf("Late")));

  ::chmod(dir_.c_str(), 0700);
  // Restoring the mode is enough: the refusal was not remembered, and the lobby's socket stayed in
  // place throughout.
  EXPECT_TRUE(FindWindow("Lobby").has_value());
}

}  // namespace
}  // namespace kavo::winmsg
