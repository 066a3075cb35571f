#include "platform/com/object.h"

#include <exception>
#include <string>

namespace kavo::com {

bool SameMethodName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

ObjectRef ObjectRef::Adopt(Object* object) {
  ObjectRef r;
  if (object) r.object_ = std::shared_ptr<Object>(object, [](Object* o) { o->Release(); });
  return r;
}

Variant ObjectRef::Call(std::string_view method, std::vector<Variant>& args) const {
  // The copy keeps the object alive through the call, even if the call lets go of this reference.
  std::shared_ptr<Object> keep = object_;
  if (!keep) ThrowRuntimeError(VbError::ObjectVariableNotSet, "object variable not set");
  Variant result;
  try {
    keep->Invoke(method, args, result);
  } catch (const RuntimeError&) {
    throw;
  } catch (const std::exception& e) {
    ThrowRuntimeError(VbError::Automation, std::string(method) + ": " + e.what());
  } catch (...) {
    ThrowRuntimeError(VbError::Automation, std::string(method) + " failed");
  }
  return result;
}

Variant ObjectRef::Call(std::string_view method, std::initializer_list<Variant> args) const {
  std::vector<Variant> vars(args);
  return Call(method, vars);
}

}  // namespace kavo::com
