#include "platform/process/process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/process/runtime_dir.h"

namespace kavo {
namespace {

std::string FolderOfExecutable() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path;
  if (n > 0) {
    path.assign(buffer, static_cast<std::size_t>(n));
  } else if (::getcwd(buffer, sizeof buffer)) {
    return buffer;
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string command;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command += ' ';
    command += argv[i];
  }
  return command;
}

}  // namespace

Process::Process(std::string name, std::string command, bool endThrows)
    : name_(std::move(name)), command_(std::move(command)), appPath_(FolderOfExecutable()), endThrows_(endThrows) {}

Process::Process(std::string name, int argc, const char* const* argv)
    : Process(std::move(name), JoinArguments(argc, argv), false) {}

Process Process::ForTests(std::string name) { return Process(std::move(name), std::string(), true); }

Process::~Process() { ReleaseLock(); }

Process::Process(Process&& other) noexcept
    : name_(std::move(other.name_)),
      command_(std::move(other.command_)),
      appPath_(std::move(other.appPath_)),
      endThrows_(other.endThrows_),
      random_(other.random_),
      instanceTested_(other.instanceTested_),
      prevInstance_(other.prevInstance_),
      lockFd_(std::exchange(other.lockFd_, -1)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    ReleaseLock();
    name_ = std::move(other.name_);
    command_ = std::move(other.command_);
    appPath_ = std::move(other.appPath_);
    endThrows_ = other.endThrows_;
    random_ = other.random_;
    instanceTested_ = other.instanceTested_;
    prevInstance_ = other.prevInstance_;
    lockFd_ = std::exchange(other.lockFd_, -1);
  }
  return *this;
}

void Process::ReleaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the flock
  lockFd_ = -1;
}

bool Process::PrevInstance() {
  if (instanceTested_) return prevInstance_;
  instanceTested_ = true;
  const auto dir = RuntimeDir();
  if (!dir) return prevInstance_ = false;
  const std::string path = *dir + "/instance-" + name_ + ".lock";
  // Close-on-exec: a program we start must not inherit the lock and keep it after we end.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return prevInstance_ = false;
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    lockFd_ = fd;
    return prevInstance_ = false;
  }
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  return prevInstance_ = held;
}

void Process::EndNow() {
  if (endThrows_) throw ProgramEnded{0};
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace kavo
