#include "platform/com/server.h"

#include <dlfcn.h>

#include <string>

#include "platform/com/plugin_abi.h"

namespace kavo::com {
namespace {

std::string ServerKey(std::string_view progid) { return std::string(progid) + "\\InprocServer32"; }

// The library at an absolute path, loaded once and never unloaded; nullptr with dlerror's text.
void* LoadLibrary(const std::string& path, std::string& why) {
  if (path.empty() || path.front() != '/') {
    why = "not an absolute path: " + path;
    return nullptr;
  }
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = ::dlerror();
    why = e ? e : "cannot load " + path;
  }
  return handle;
}

template <typename F>
F Symbol(void* handle, const char* name) {
  return reinterpret_cast<F>(::dlsym(handle, name));
}

}  // namespace

bool RegisterServer(const registry::Registry& reg, const std::string& path, std::string* why) {
  std::string reason;
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  void* handle = LoadLibrary(path, reason);
  if (!handle) return fail(reason);
  auto progids = Symbol<ProgIdsFunction>(handle, kProgIdsSymbol);
  const char* const* ids = progids ? progids() : nullptr;
  if (!ids || !ids[0]) return fail(path + ": no ProgIDs");
  for (const char* const* id = ids; *id; ++id) {
    auto key = reg.CreateKey(registry::RootKey::ClassesRoot, ServerKey(*id));
    if (!key) return fail(key.failure().Text());
    if (auto set = key->SetString("", path); !set) return fail(set.failure().Text());
  }
  return true;
}

ObjectRef CreateObject(const registry::Registry& reg, std::string_view progid) {
  const std::string name(progid);
  auto key = reg.OpenKey(registry::RootKey::ClassesRoot, ServerKey(progid));
  if (!key) ThrowRuntimeError(kVbCannotCreate, name + " is not registered");
  auto path = key->QueryString("");
  if (!path) ThrowRuntimeError(kVbCannotCreate, name + " has no server: " + path.failure().Text());
  std::string reason;
  void* handle = LoadLibrary(*path, reason);
  if (!handle) ThrowRuntimeError(kVbCannotCreate, name + ": " + reason);
  auto create = Symbol<CreateFunction>(handle, kCreateSymbol);
  if (!create) ThrowRuntimeError(kVbCannotCreate, *path + " exports no " + kCreateSymbol);
  Object* object = nullptr;
  try {
    object = create(name.c_str());
  } catch (...) {
    ThrowRuntimeError(kVbCannotCreate, name + ": the library failed to make the object");
  }
  if (!object) ThrowRuntimeError(kVbCannotCreate, *path + " does not make " + name);
  return ObjectRef::Adopt(object);
}

}  // namespace kavo::com
