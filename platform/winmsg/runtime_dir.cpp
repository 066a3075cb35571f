#include "platform/winmsg/runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kavo::winmsg {
namespace {

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string ChosenPath() {
  std::string dir = EnvOrEmpty("KAVO_RUNTIME_DIR");
  if (dir.empty()) {
    std::string xdg = EnvOrEmpty("XDG_RUNTIME_DIR");
    dir = xdg.empty() ? "/tmp/kavo-" + std::to_string(::geteuid()) : xdg + "/kavo";
  }
  // "dir/" and "dir" are one folder; keep socket paths free of doubled slashes.
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

std::optional<std::string> RuntimeDir() {
  const std::string dir = ChosenPath();
  if (::mkdir(dir.c_str(), 0700) == 0) {
    // A strict umask may have taken the owner's own bits; the folder must stay usable by us.
    ::chmod(dir.c_str(), 0700);
  } else if (errno != EEXIST) {
    return std::nullopt;
  }
  // lstat, not stat: a link could be pointed elsewhere after we checked its target.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISDIR(st.st_mode)) return std::nullopt;
  if (st.st_uid != ::geteuid()) return std::nullopt;
  if ((st.st_mode & 077) != 0) return std::nullopt;
  return dir;
}

}  // namespace kavo::winmsg
