#include "platform/process/process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/process/runtime_dir.h"

namespace kavo {
namespace {

std::string FolderOfExecutable() {
  if (auto folder = ExecutableFolder()) return *folder;
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer)) return buffer;
  return ".";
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

std::optional<std::string> ExecutableFolder() {
  // The link's length is not known before it is read: a read that fills the buffer may be cut.
  for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 2) {
    std::string path(size, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), size);
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) == size) continue;
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string::npos) {
      errno = ENOENT;
      return std::nullopt;
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
  }
  errno = ENAMETOOLONG;
  return std::nullopt;
}

Process::Process(std::string name, std::string command, bool endThrows)
    : name_(std::move(name)),
      command_(std::move(command)),
      appPath_(FolderOfExecutable()),
      programFolder_(ExecutableFolder()),
      endThrows_(endThrows) {}

void BlankArgumentMemory(std::span<char* const> argv) {
  for (std::size_t i = 1; i < argv.size(); ++i)
    if (argv[i]) std::memset(argv[i], 0, std::strlen(argv[i]));
}

Process::Process(std::string name, int argc, const char* const* argv)
    : Process(std::move(name), JoinArguments(argc, argv), false) {}

Process Process::ForTests(std::string name) { return Process(std::move(name), std::string(), true); }

Process::~Process() { ReleaseLock(); }

Process::Process(Process&& other) noexcept
    : name_(std::move(other.name_)),
      command_(std::move(other.command_)),
      appPath_(std::move(other.appPath_)),
      programFolder_(std::move(other.programFolder_)),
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
    programFolder_ = std::move(other.programFolder_);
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

void Process::EndNow(int exitCode) {
  if (endThrows_) throw ProgramEnded{exitCode};
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace kavo
