/*
 * Checks how the runtime folder is named, created and refused, working on real folders with real
 * modes and owners. It also holds the bodies of TempFolder, which other tests use through the
 * shared header, so they must be linked with this code. Each test changes the environment through
 * a guard or calls PrivateDir with a path directly.
 */
#include "platform/process/runtime_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "env_guard.h"

namespace kavo {

TempFolder::TempFolder() {
  std::string pattern = testing::TempDir() + "kavo-proc-XXXXXX";
  // mkdtemp replaces the X's in place, hence the writable string. On failure path_ stays empty,
  // which the destructor and ProcessTest's SetUp check for.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  // Two levels at most: the folder, its sub-folders and their files.
  const auto clear = [](const std::string& dir, auto& self) -> void {
    // The lambda has no name for itself inside its body, so it is handed in as `self` to recurse.
    if (DIR* d = ::opendir(dir.c_str())) {
      while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string full = dir + "/" + name;
        struct stat st {};
        // lstat keeps a symbolic link from counting as a folder: the link itself is unlinked and
        // its target is not entered. Folders get mode 0700 first, since a test may have left them
        // unreadable.
        if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
          ::chmod(full.c_str(), 0700);
          self(full, self);
          ::rmdir(full.c_str());
        } else {
          ::unlink(full.c_str());
        }
      }
      ::closedir(d);
    }
  };
  clear(path_, clear);
  ::rmdir(path_.c_str());
}

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  // 0 stands for a path that cannot be examined; the mask keeps the set-id and sticky bits, so a
  // stray one fails the comparison.
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(RuntimeDir, NameComesFromTheEnvironmentInOrder) {
  EnvGuard env;
  env.Set("KAVO_RUNTIME_DIR", "/somewhere/kavo-rt/");
  env.Set("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(RuntimeDirPath(), "/somewhere/kavo-rt");
  env.Set("KAVO_RUNTIME_DIR", "");  // empty counts as unset
  EXPECT_EQ(RuntimeDirPath(), "/run/user/1000/kavo");
  env.Set("KAVO_RUNTIME_DIR", std::nullopt);
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(RuntimeDirPath(), "/tmp/kavo-" + std::to_string(::geteuid()));
}

TEST(RuntimeDir, CreatedPrivateWhenMissing) {
  TempFolder tmp;
  EnvGuard env;
  const std::string dir = tmp.path() + "/rt";
  env.Set("KAVO_RUNTIME_DIR", dir);
  // The umask belongs to the whole process, so it is put back before any assertion can leave the
  // test.
  const mode_t old = ::umask(0077);  // even a strict umask leaves the owner's bits
  const auto got = RuntimeDir();
  ::umask(old);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, dir);
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(RuntimeDir(), dir);  // an existing private folder is accepted as it is
}

TEST(RuntimeDir, RefusedWhenOpenToOthersOrNotAFolderOfOurOwn) {
  TempFolder tmp;
  EnvGuard env;
  const std::string dir = tmp.path() + "/rt";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  env.Set("KAVO_RUNTIME_DIR", dir);
  for (mode_t mode : {0777, 0750, 0705, 0701}) {
    ASSERT_EQ(::chmod(dir.c_str(), mode), 0);
    EXPECT_FALSE(RuntimeDir()) << std::oct << mode;
    EXPECT_EQ(ModeOf(dir), mode) << "a refused folder is left as it is";
  }
  ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
  // The same folder passes once its mode is 0700 again, so the mode alone caused the refusals.
  EXPECT_TRUE(RuntimeDir());

  const std::string link = tmp.path() + "/link";
  ASSERT_EQ(::symlink(dir.c_str(), link.c_str()), 0);
  // The link leads to a folder just accepted, so being a link is what gets it refused.
  EXPECT_FALSE(PrivateDir(link));
  EXPECT_FALSE(PrivateDir(tmp.path() + "/no/such/parent"));
  const std::string file = tmp.path() + "/file";
  // close fails on the -1 of a failed creat, so this one check covers both calls.
  ASSERT_EQ(::close(::creat(file.c_str(), 0600)), 0);
  EXPECT_FALSE(PrivateDir(file));
}

TEST(RuntimeDir, RefusedWhenOwnedByAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  TempFolder tmp;
  const std::string dir = tmp.path() + "/theirs";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(PrivateDir(dir));
}

}  // namespace
}  // namespace kavo
