/*
 * Forks and runs a program with its output going into one pipe, and follows it until it ends. Wait
 * does the central work: it asks for the exit, keeps emptying the pipe meanwhile and stores the
 * code in exit_. Running and Kill rely on that code, so a child already reaped is not waited for
 * or signalled again. The destructor kills what still runs before it closes the pipe.
 */
#include "platform/loop/loop.h"
#include "tests/app/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kavo::testing {
ChildProcess::ChildProcess(const std::string& executable, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // A test that dies must not leave its client running.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the test died between the fork and the prctl, no death signal would come; a changed
    // parent pid reveals that case.
    if (::getppid() != parent) ::_exit(126);
    for (const auto& [name, value] : env) {
      if (value.empty())
        ::unsetenv(name.c_str());
      else
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(executable.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  if (pid_ < 0) {
    ::close(pipeFds[0]);
    return;
  }
  err_ = pipeFds[0];
  ::fcntl(err_, F_SETFL, ::fcntl(err_, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  Kill();
  if (err_ >= 0) ::close(err_);
}

void ChildProcess::Drain() {
  if (err_ < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(err_, buf, sizeof buf);
    if (n > 0) {
      stderr_.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
}

std::optional<int> ChildProcess::Wait(int limitMs) {
  if (exit_ || pid_ <= 0) return exit_;
  const std::int64_t deadline = RealMonotonicMs() + limitMs;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // A child ended by SIGKILL (9) gives 137.
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      Drain();
      return exit_;
    }
    // Emptied on each pass, or a child with much to write would block on a full pipe and never
    // exit.
    Drain();
    const std::int64_t left = deadline - RealMonotonicMs();
    if (left <= 0) return std::nullopt;
    // Slices of at most 20 ms, because an exit is noticed only when waitpid is asked again.
    pollfd p{err_, POLLIN, 0};
    ::poll(&p, err_ >= 0 ? 1 : 0, static_cast<int>(std::min<std::int64_t>(left, 20)));
  }
}

bool ChildProcess::Running() { return pid_ > 0 && !Wait(0); }

const std::string& ChildProcess::Stderr() {
  Drain();
  return stderr_;
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || exit_) return;
  ::kill(pid_, SIGKILL);
  Wait(5000);
}

}  // namespace kavo::testing
