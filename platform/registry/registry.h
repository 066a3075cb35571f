// Keys and string values, in place of the system registry: what the registration tool records
// for the lobby and what plug-in registration records for object creation. Other programs read and
// write the same files, so their place and shape are fixed:
//
//   folder   $KAVO_REGISTRY_DIR, else $XDG_CONFIG_HOME/kavo/registry, else ~/.config/kavo/registry
//            (made with mode 0700 when missing)
//   files    one per root key: HKEY_LOCAL_MACHINE.reg, HKEY_CLASSES_ROOT.reg, UTF-8
//   keys     a "[SOFTWARE\Vendor\Product]" line per key path, its values below it as
//            "name=value" lines; the default value is named "@"
//
// Key paths and value names match without regard to ASCII case; values read back exactly as they
// were written. Every write reads the file, changes the one line it must and puts the whole file
// back by a rename, under the folder's lock file, so concurrent writers lose nothing and every
// other key, value and line of the file survives. Text that could make the file say something its
// writer did not mean (a "]" in a key path; a "=" in a value name, or a name "@" or starting with
// "["; CR, LF or NUL anywhere; bytes that are not UTF-8) is refused and nothing is written.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace kavo::registry {

enum class RootKey { ClassesRoot, LocalMachine };

// "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE".
std::string_view RootKeyName(RootKey root);

// Why a call failed, in words for a log or an error stream.
struct Failure {
  enum class Kind {
    NotFound,  // the key or value does not exist
    Refused,   // a path, name or value the files cannot hold faithfully, or a closed key
    System,    // the folder, file or lock could not be used
  };
  Kind kind = Kind::System;
  std::string where;   // the registry file or folder the call was about
  std::string reason;  // the system's error text, or what was refused
  // "where: reason".
  std::string Text() const;
};

// A value or the failure in its place.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Failure failure) : v_(std::move(failure)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return std::get<0>(v_); }
  const T& operator*() const { return std::get<0>(v_); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  const Failure& failure() const { return std::get<1>(v_); }

 private:
  std::variant<T, Failure> v_;
};

using Status = Result<std::monostate>;
inline Status Ok() { return Status(std::monostate{}); }

class Key;

// The registry in one folder. Holds only the folder's name: nothing is touched until a call.
class Registry {
 public:
  explicit Registry(std::string folder);
  // The folder the environment names (see above); empty when not even a home folder is known, and
  // then every call fails.
  static Registry FromEnvironment();

  const std::string& Folder() const { return folder_; }
  std::string FilePath(RootKey root) const;

  // RegCreateKey: opens the key, creating it (and the folder and the file) when it is missing.
  Result<Key> CreateKey(RootKey root, std::string_view path) const;
  // RegOpenKey: opens an existing key only.
  Result<Key> OpenKey(RootKey root, std::string_view path) const;

 private:
  std::string folder_;
};

// An open key: where it lies, nothing of its contents, so every call reads the file as it is now.
class Key {
 public:
  RootKey Root() const { return root_; }
  const std::string& Path() const { return path_; }
  bool IsOpen() const { return open_; }

  // RegSetValueEx with REG_SZ; an empty name sets the default value. A key that someone removed
  // since it was opened is made again.
  Status SetString(std::string_view name, std::string_view value) const;
  // RegQueryValueEx of a string value.
  Result<std::string> QueryString(std::string_view name) const;
  // RegCloseKey: later calls on this key fail.
  void Close() { open_ = false; }

 private:
  friend class Registry;
  Key(Registry registry, RootKey root, std::string path)
      : registry_(std::move(registry)), root_(root), path_(std::move(path)) {}

  Registry registry_;
  RootKey root_;
  std::string path_;
  bool open_ = true;
};

}  // namespace kavo::registry
