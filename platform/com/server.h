// In-process servers: a plug-in library is registered under its ProgIDs and its objects are created
// by ProgID, in place of regsvr32 and CreateObject. A library is a shared object exporting the two
// functions of plugin_abi.h; registering records each of its ProgIDs as
//   HKEY_CLASSES_ROOT\<ProgID>\InprocServer32, default value = the library's absolute path
// in the registry, and creating looks that up, loads the library and asks it for the object. Both
// load the library into this process (no child process, no shell); a library once loaded stays
// loaded for the life of the process, since objects and pictures it made may outlive every call.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/object.h"
#include "platform/registry/registry.h"

namespace kavo::com {

// "ActiveX component can't create object", "File not found".
inline constexpr VbError kVbCannotCreate = static_cast<VbError>(429);

// Loads the library at path (which must be absolute: nothing is searched, so no library is ever
// taken from the working directory or a search path) and records its ProgIDs. Returns false when it
// cannot be loaded, exports no ProgIDs, or the registry refuses; why goes to *why when given.
bool RegisterServer(const registry::Registry& reg, const std::string& path, std::string* why = nullptr);

// Creates the object registered under progid. Raises RuntimeError 429 when the ProgID is not
// registered, its library cannot be loaded or does not make the object.
ObjectRef CreateObject(const registry::Registry& reg, std::string_view progid);

}  // namespace kavo::com
