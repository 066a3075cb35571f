/*
 * Keeps registry keys and string values in one text file per root key. CreateKey and OpenKey check
 * the path, look the key up in the file and hand out a Key, which goes back to the file for each
 * SetString and QueryString. Writes go through Rewrite, which takes the folder's lock, reads the
 * file, edits the parsed text and replaces the file whole. Reads take no lock and rely on that
 * replacement to see either the old file or the new one.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/ini/atomic_file.h"
#include "platform/registry/registry_text.h"
#include "platform/text/utf8_check.h"

namespace kavo::registry {
namespace {

constexpr const char* kLockFileName = ".lock";

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

Failure SystemFailure(std::string where, int error) {
  return Failure{Failure::Kind::System, std::move(where), std::strerror(error)};
}

Failure Refusal(std::string where, std::string reason) {
  return Failure{Failure::Kind::Refused, std::move(where), std::move(reason)};
}

// What no text of the files may hold: a line break or NUL would start a line of its own, and
// bytes that are not UTF-8 would not read back as the same text.
std::optional<std::string> UnsafeText(std::string_view text) {
  // The length 3 is needed: built from the literal alone, the view would end before the NUL and
  // that character would go unnoticed.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    return "holds a line break or NUL";
  if (!IsValidUtf8(text)) return "is not valid UTF-8";
  return std::nullopt;
}

std::optional<Failure> CheckPath(const std::string& where, std::string_view path) {
  if (auto why = UnsafeText(path)) return Refusal(where, "key path " + *why);
  // "]" would end the key's line early, or make a longer one read as another key.
  if (path.find(']') != std::string_view::npos) return Refusal(where, "key path holds \"]\"");
  return std::nullopt;
}

std::optional<Failure> CheckName(const std::string& where, std::string_view name) {
  if (auto why = UnsafeText(name)) return Refusal(where, "value name " + *why);
  if (name.find('=') != std::string_view::npos) return Refusal(where, "value name holds \"=\"");
  // "@" is how the file spells the default value; a line starting with "[" can read as a key.
  if (name == "@") return Refusal(where, "value name \"@\" is the default value's spelling");
  if (name.starts_with('[')) return Refusal(where, "value name starts with \"[\"");
  return std::nullopt;
}

// Looser than the checks on paths and names: a value may hold "=" or "]" or start with "[", as it
// stands after the name on its line.
std::optional<Failure> CheckValue(const std::string& where, std::string_view value) {
  if (auto why = UnsafeText(value)) return Refusal(where, "value " + *why);
  return std::nullopt;
}

// The folder and the ones above it, each made with mode 0700 when missing.
std::optional<Failure> MakeFolder(const std::string& folder) {
  // The search starts at 1 so that the leading "/" of an absolute path yields no empty part. For
  // "/a/b" the parts are "/a" and then, with end at npos, the whole "/a/b".
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) == 0) {
      // A strict umask may have taken the owner's own bits.
      ::chmod(part.c_str(), 0700);
    } else if (errno != EEXIST) {
      return SystemFailure(part, errno);
    }
    if (end == std::string::npos) break;
  }
  // mkdir reports EEXIST for a plain file too, so the last part must still prove to be a folder.
  // stat follows symbolic links, so a link to a folder will do.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return SystemFailure(folder, errno);
  if (!S_ISDIR(st.st_mode)) return SystemFailure(folder, ENOTDIR);
  return std::nullopt;
}

// The folder's lock file, held while a writer reads, changes and replaces a file.
class FolderLock {
 public:
  // Waits until no one else holds the lock. The lock has a file of its own because one on a data
  // file would stay with the old file once a rename replaced it. Each object opens the file anew
  // and flock belongs to that opening, so two threads of one process exclude each other too.
  explicit FolderLock(const std::string& folder) : path_(folder + "/" + kLockFileName) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      // Saved before close, which may set errno itself.
      error_ = errno;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  std::optional<Failure> failure() const {
    if (fd_ >= 0) return std::nullopt;
    return SystemFailure(path_, error_);
  }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

Result<RegistryText> ReadText(const std::string& file) {
  const std::optional<std::string> bytes = ReadWholeFile(file);
  if (!bytes) return SystemFailure(file, errno);
  return RegistryText::Parse(*bytes);
}

// Reads the file, lets change edit it and puts it back whole, all under the folder's lock.
template <typename Change>
Status Rewrite(const std::string& folder, const std::string& file, Change&& change) {
  if (auto failure = MakeFolder(folder)) return *failure;
  // Comes after MakeFolder, as the lock file lies in the folder.
  FolderLock lock(folder);
  if (auto failure = lock.failure()) return *failure;
  // Read only once the lock is held: an earlier text could lack another writer's change, and
  // writing it back would undo that change.
  Result<RegistryText> text = ReadText(file);
  if (!text) return text.failure();
  change(*text);
  if (!WriteFileAtomically(file, text->Serialize())) return SystemFailure(file, errno);
  return Ok();
}

}  // namespace

// FilePath builds the file names from these, so a changed spelling would leave existing files
// unread.
std::string_view RootKeyName(RootKey root) {
  switch (root) {
    case RootKey::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RootKey::LocalMachine: return "HKEY_LOCAL_MACHINE";
  }
  return "HKEY_LOCAL_MACHINE";
}

std::string Failure::Text() const { return where.empty() ? reason : where + ": " + reason; }

Registry::Registry(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

Registry Registry::FromEnvironment() {
  if (std::string dir = EnvOrEmpty("KAVO_REGISTRY_DIR"); !dir.empty()) return Registry(dir);
  if (std::string config = EnvOrEmpty("XDG_CONFIG_HOME"); !config.empty())
    return Registry(config + "/kavo/registry");
  std::string home = EnvOrEmpty("HOME");
  // Without HOME, the user database is asked for the effective user's home folder.
  if (home.empty())
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.empty()) return Registry(std::string());
  return Registry(home + "/.config/kavo/registry");
}

std::string Registry::FilePath(RootKey root) const {
  return folder_ + "/" + std::string(RootKeyName(root)) + ".reg";
}

Result<Key> Registry::CreateKey(RootKey root, std::string_view path) const {
  // Must come before FilePath is used, which would turn an empty folder into a file directly under
  // "/".
  if (folder_.empty()) return SystemFailure("registry folder", ENOENT);
  const std::string file = FilePath(root);
  if (auto refused = CheckPath(file, path)) return *refused;
  Result<RegistryText> text = ReadText(file);
  if (!text) return text.failure();
  // A key already there costs no lock and no write. When it is missing, AddKey works not on this
  // text but on the one Rewrite reads under the lock, so changes made in between are kept.
  if (!text->HasKey(path)) {
    const Status written = Rewrite(folder_, file, [&](RegistryText& t) { t.AddKey(path); });
    if (!written) return written.failure();
  }
  // The Key takes its own copy of the registry object, so it may outlive this one.
  return Key(*this, root, std::string(path));
}

Result<Key> Registry::OpenKey(RootKey root, std::string_view path) const {
  if (folder_.empty()) return SystemFailure("registry folder", ENOENT);
  const std::string file = FilePath(root);
  if (auto refused = CheckPath(file, path)) return *refused;
  Result<RegistryText> text = ReadText(file);
  if (!text) return text.failure();
  if (!text->HasKey(path)) return Failure{Failure::Kind::NotFound, file, "no key [" + std::string(path) + "]"};
  return Key(*this, root, std::string(path));
}

Status Key::SetString(std::string_view name, std::string_view value) const {
  const std::string file = registry_.FilePath(root_);
  if (!open_) return Refusal(file, "the key is closed");
  // The path needs no check here, as it passed CheckPath when the key was opened.
  if (auto refused = CheckName(file, name)) return *refused;
  if (auto refused = CheckValue(file, value)) return *refused;
  return Rewrite(registry_.Folder(), file, [&](RegistryText& t) { t.SetValue(path_, name, value); });
}

Result<std::string> Key::QueryString(std::string_view name) const {
  const std::string file = registry_.FilePath(root_);
  if (!open_) return Refusal(file, "the key is closed");
  // A name SetString would refuse is reported as Refused, not as NotFound, and before the file is
  // read.
  if (auto refused = CheckName(file, name)) return *refused;
  Result<RegistryText> text = ReadText(file);
  if (!text) return text.failure();
  if (auto value = text->Value(path_, name)) return *value;
  return Failure{Failure::Kind::NotFound, file, "no value \"" + std::string(name) + "\" in [" + path_ + "]"};
}

}  // namespace kavo::registry
