// The per-user runtime folder that holds the previous-instance lock and the window sockets. Other
// programs of the same user rely on its name and on the rules for trusting it: a folder we did not
// make for ourselves (another owner, or open to group or others) could let someone else stand in
// for us, so it is refused. Header-only, so every facility can use the one rule without a link
// dependency.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace kavo {

// $KAVO_RUNTIME_DIR, else $XDG_RUNTIME_DIR/kavo, else /tmp/kavo-<uid> (an empty variable counts as
// unset), without trailing slashes. Only the name: nothing is created or checked.
inline std::string RuntimeDirPath() {
  const auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  std::string dir = env("KAVO_RUNTIME_DIR");
  if (dir.empty()) {
    const std::string xdg = env("XDG_RUNTIME_DIR");
    dir = xdg.empty() ? "/tmp/kavo-" + std::to_string(::geteuid()) : xdg + "/kavo";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// The folder at path, created with mode 0700 when missing (its parent must exist). Empty when it
// cannot be made, is not a real folder (a symbolic link is refused: it could be pointed elsewhere
// after the check), belongs to another user or grants any access to group or others.
inline std::optional<std::string> PrivateDir(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) {
    // A strict umask may have taken the owner's own bits; the folder must stay usable by us.
    ::chmod(path.c_str(), 0700);
  } else if (errno != EEXIST) {
    return std::nullopt;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return std::nullopt;
  return path;
}

// The runtime folder, ready for use, or empty when it is refused.
inline std::optional<std::string> RuntimeDir() { return PrivateDir(RuntimeDirPath()); }

}  // namespace kavo
