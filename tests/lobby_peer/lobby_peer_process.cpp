#include "platform/loop/loop.h"
#include "tests/lobby_peer/lobby_peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace kavo::testpeer {
LobbyPeerProcess::LobbyPeerProcess(const std::string& executable, const std::string& title, int limitMs) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // A test that dies must not leave its lobby running.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(126);
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execl(executable.c_str(), executable.c_str(), title.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (pid_ < 0) {
    ::close(in[1]);
    ::close(out[0]);
    return;
  }
  toChild_ = in[1];
  fromChild_ = out[0];
  ready_ = WaitForLine("ready " + title, nullptr, limitMs);
}

LobbyPeerProcess::~LobbyPeerProcess() {
  if (toChild_ >= 0) ::close(toChild_);
  Reap(2000);
  if (fromChild_ >= 0) ::close(fromChild_);
}

void LobbyPeerProcess::Command(std::string_view line) {
  if (toChild_ < 0) return;
  std::string text(line);
  text += '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(toChild_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::optional<std::string> LobbyPeerProcess::ReadLine(Loop* pump, int limitMs) {
  const std::int64_t deadline = RealMonotonicMs() + limitMs;
  for (;;) {
    if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    if (fromChild_ < 0) return std::nullopt;
    const std::int64_t left = deadline - RealMonotonicMs();
    if (left <= 0) return std::nullopt;
    if (pump) pump->DoEvents();
    pollfd p{fromChild_, POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(pump ? std::min<std::int64_t>(left, 5) : left));
    if (n < 0 && errno != EINTR) return std::nullopt;
    if (n <= 0) continue;
    char buf[4096];
    ssize_t got = ::read(fromChild_, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fromChild_);
      fromChild_ = -1;
      continue;
    }
    buffered_.append(buf, static_cast<std::size_t>(got));
  }
}

bool LobbyPeerProcess::WaitForLine(const std::string& line, Loop* pump, int limitMs) {
  const std::int64_t deadline = RealMonotonicMs() + limitMs;
  for (;;) {
    const std::int64_t left = deadline - RealMonotonicMs();
    if (left <= 0) return false;
    auto got = ReadLine(pump, static_cast<int>(left));
    if (!got) return false;
    if (*got == line) return true;
  }
}

void LobbyPeerProcess::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
  Reap(2000);
}

void LobbyPeerProcess::Reap(int limitMs) {
  if (pid_ <= 0) return;
  const std::int64_t deadline = RealMonotonicMs() + limitMs;
  for (;;) {
    pid_t r = ::waitpid(pid_, nullptr, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) break;
    if (RealMonotonicMs() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      break;
    }
    ::usleep(2000);
  }
  pid_ = -1;
}

}  // namespace kavo::testpeer
