// What a plug-in library exports so that RegisterServer and CreateObject can use it. Built against
// this header and object.h/variant.h of the same build of the client.
#pragma once

#include "platform/com/object.h"

extern "C" {
// The ProgIDs the library serves, ending with nullptr; the strings live as long as the library.
const char* const* kavo_com_progids();
// A new object for progid (the caller releases it with Release), or nullptr for a ProgID the
// library does not serve.
kavo::com::Object* kavo_com_create(const char* progid);
}

namespace kavo::com {
using ProgIdsFunction = const char* const* (*)();
using CreateFunction = Object* (*)(const char*);
inline constexpr const char* kProgIdsSymbol = "kavo_com_progids";
inline constexpr const char* kCreateSymbol = "kavo_com_create";
}  // namespace kavo::com
