// The shared library around our own plug-in: what RegisterServer and CreateObject look for.
#include <strings.h>

#include "platform/com/plugin_abi.h"
#include "tests/peers/gadrel.h"

namespace {
const char* const kProgIds[] = {"Vantor.Gadrel", nullptr};
}

extern "C" __attribute__((visibility("default"))) const char* const* kavo_com_progids() { return kProgIds; }

extern "C" __attribute__((visibility("default"))) kavo::com::Object* kavo_com_create(const char* progid) {
  // ProgIDs compare without regard to case, as the registry's key paths do.
  if (!progid || ::strcasecmp(progid, kProgIds[0]) != 0) return nullptr;
  return kavo::peers::Gadrel::FromEnvironment();
}
