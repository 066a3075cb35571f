/*
 * Checks that a window title maps to a socket file name made of w-, sixteen hex digits and .sock,
 * first as a plain string and then on disk. Both tests walk the same table of titles, so a Window
 * has to bind at the very path that a client can work out from the title alone.
 */
#include "platform/winmsg/socket_name.h"

#include <sys/stat.h>

#include "platform/loop/loop.h"
#include "platform/winmsg/window.h"
#include "tests/platform/winmsg/winmsg_fixture.h"

namespace kavo::winmsg {
namespace {

// Published FNV-1a 64 test vectors, and titles computed independently.
struct Named {
  const char* title;
  const char* hex;
};
constexpr Named kNames[] = {
    {"", "cbf29ce484222325"},
    {"a", "af63dc4c8601ec8c"},
    {"foobar", "85944171f73967e8"},
    {"云杉棋苑", "a543a1e61df6f0da"},
    {"Lobby A", "87d6b653140766b8"},
};

TEST(SocketName, IsFnv1a64OfTheUtf8TitleIn16LowercaseHexDigits) {
  for (const Named& n : kNames) {
    SCOPED_TRACE(n.title);
    EXPECT_EQ(SocketFileName(n.title), std::string("w-") + n.hex + ".sock");
    EXPECT_EQ(SocketPathFor("/run/x", n.title), std::string("/run/x/w-") + n.hex + ".sock");
  }
}

using SocketNameTest = WinmsgTest;

TEST_F(SocketNameTest, AWindowListensAtExactlyThatPath) {
  PollLoop loop;
  for (const Named& n : kNames) {
    if (!*n.title) continue;  // an untitled window publishes nothing
    SCOPED_TRACE(n.title);
    Window w(loop, n.title);
    const std::string path = dir_ + "/w-" + n.hex + ".sock";
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link at this path would not pass for a
    // socket.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
  }
  Window untitled(loop, "");
  EXPECT_FALSE(untitled.Listening());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace kavo::winmsg
