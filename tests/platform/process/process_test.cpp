/*
 * Exercises the process object: its command line, executable folder, single-instance lock, ending
 * and random numbers. Questions that need a second process, or that end the one asking, run in a
 * forked child whose exit status carries the answer back. The fixture points the runtime folder
 * into a temporary one, so the lock files of these tests stay apart from those of a running
 * program.
 */
#include "platform/process/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <type_traits>

#include "env_guard.h"
#include "platform/errors/errors.h"

namespace kavo {
namespace {

static_assert(!std::is_base_of_v<std::exception, ProgramEnded>);
static_assert(!std::is_base_of_v<RuntimeError, ProgramEnded>);

// Runs f in a forked child and gives its exit status (or -1 when it did not exit normally).
int InChild(const std::function<int()>& f) {
  // _exit skips the destructors of objects copied from the parent, among them the fixture's, which
  // would delete the temporary folder while the parent still uses it. Only the low eight bits of
  // f's result survive, and an expectation failing inside f is not seen by the parent.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(f());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    env_.Set("KAVO_RUNTIME_DIR", tmp_.path() + "/rt");
  }
  // Declared before env_, so it is destroyed after it: the environment is restored first, then the
  // folder goes.
  TempFolder tmp_;
  EnvGuard env_;
};

TEST_F(ProcessTest, CommandIsTheArgumentsJoinedByBlanks) {
  const char* argv[] = {"/opt/kavo/kavo", "acc$key$host$5000$", "Room", "x"};
  // argv[0] is left out, so a count of 1 gives an empty command.
  EXPECT_EQ(Process("kavo", 4, argv).Command(), "acc$key$host$5000$ Room x");
  EXPECT_EQ(Process("kavo", 1, argv).Command(), "");
  EXPECT_FALSE(Process("kavo", 1, argv).EndThrows());
  Process p = Process::ForTests("kavo");
  EXPECT_EQ(p.Command(), "");
  p.SetCommand("a$b$");
  EXPECT_EQ(p.Command(), "a$b$");
}

TEST_F(ProcessTest, AppPathIsTheFolderOfTheExecutable) {
  Process p = Process::ForTests("kavo");
  const std::string path = p.AppPath();
  ASSERT_FALSE(path.empty());
  EXPECT_NE(path.back(), '/');
  struct stat st {};
  // Relies on the test executable being called process_tests.
  EXPECT_EQ(::stat((path + "/process_tests").c_str(), &st), 0) << path;
  p.SetAppPath("/opt/kavo");
  EXPECT_EQ(p.AppPath(), "/opt/kavo");
}

TEST_F(ProcessTest, PrevInstanceIsTrueWhileAnotherProcessHoldsTheLock) {
  // Held by pointer so that the test can end this copy, and with it the lock, at a chosen moment.
  // Asking twice must not make the holder see its own lock as another's.
  auto first = std::make_unique<Process>(Process::ForTests("kavo"));
  EXPECT_FALSE(first->PrevInstance());
  EXPECT_FALSE(first->PrevInstance());
  struct stat st {};
  EXPECT_EQ(::stat((tmp_.path() + "/rt/instance-kavo.lock").c_str(), &st), 0);

  const auto secondSees = [](const char* name) {
    return InChild([name] { return Process::ForTests(name).PrevInstance() ? 1 : 0; });
  };
  EXPECT_EQ(secondSees("kavo"), 1);
  EXPECT_EQ(secondSees("kavoreg"), 0);  // another program's lock is its own
  first.reset();                        // the first copy ends: its lock goes with it
  EXPECT_EQ(secondSees("kavo"), 0);
}

TEST_F(ProcessTest, LockMovesWithTheObject) {
  Process a = Process::ForTests("kavo");
  ASSERT_FALSE(a.PrevInstance());
  Process b = std::move(a);
  EXPECT_EQ(InChild([] { return Process::ForTests("kavo").PrevInstance() ? 1 : 0; }), 1);
  // Assigning over b must let go of the lock it took from a, or the child would still find it
  // held.
  b = Process::ForTests("other");
  EXPECT_EQ(InChild([] { return Process::ForTests("kavo").PrevInstance() ? 1 : 0; }), 0);
}

TEST_F(ProcessTest, PrevInstanceIsFalseWhenTheRuntimeFolderIsRefused) {
  const std::string dir = tmp_.path() + "/open";
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  // A separate chmod is needed, as the umask would strip bits from the mode given to mkdir.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  env_.Set("KAVO_RUNTIME_DIR", dir);
  EXPECT_FALSE(Process::ForTests("kavo").PrevInstance());
  struct stat st {};
  EXPECT_NE(::stat((dir + "/instance-kavo.lock").c_str(), &st), 0) << "nothing is put into a refused folder";
}

TEST_F(ProcessTest, EndNowThrowsProgramEndedPastEveryErrorHandlerInTests) {
  Process p = Process::ForTests("kavo");
  bool handled = false;
  const auto handling = [&] {
    try {
      p.EndNow();
    } catch (const RuntimeError&) {
      handled = true;
    } catch (const std::exception&) {
      handled = true;
    }
  };
  // The exception has to pass both handlers inside the lambda, which works because ProgramEnded
  // derives from neither caught type.
  EXPECT_THROW(handling(), ProgramEnded);
  EXPECT_FALSE(handled);
  EXPECT_THROW(ResumeNext([&] { p.EndNow(); }), ProgramEnded);  // a skipped step does not swallow it
}

TEST_F(ProcessTest, EndNowEndsAtOnceWithoutCleanUp) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int status = InChild([&] {
    ::close(fds[0]);
    // Output to a pipe is fully buffered, so the text sits in the child's memory until something
    // flushes it.
    FILE* out = ::fdopen(fds[1], "w");
    struct Unload {
      FILE* out;
      ~Unload() { std::fputs("unloaded", out); }
    } unload{out};
    std::fputs("ended", out);  // buffered: EndNow must flush it
    const char* argv[] = {"kavo"};
    // Built from argv, so EndNow really ends the process with status 0. A return would show as
    // status 7, and unwinding would add "unloaded" to the pipe.
    Process("kavo", 1, argv).EndNow();
    return 7;
  });
  ::close(fds[1]);
  char buffer[64] = {};
  const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
  ::close(fds[0]);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "ended");
}

TEST_F(ProcessTest, RandomGeneratorIsSeedable) {
  Process a = Process::ForTests("kavo");
  Process b = Process::ForTests("kavo");
  a.Randomize(12345);
  b.Random().SetSeed(a.Random().Seed());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Rnd(), b.Rnd());
}

}  // namespace
}  // namespace kavo
