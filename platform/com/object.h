// An object called by method name, as the client drives its props plug-in: every call names the
// method, passes its arguments by reference (the callee may write any of them back) and gets one
// result. A plug-in library creates its objects and frees each one in Release; the client holds an
// object through an ObjectRef, its object variable.
#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/com/object_ref.h"
#include "platform/com/variant.h"

namespace kavo::com {

// "Object doesn't support this property or method" and "Object variable not set".
inline constexpr VbError kVbNoSuchMethod = static_cast<VbError>(438);

class Object {
 public:
  // A method of the object can reach the caller only by RuntimeError: its own number stays, and
  // anything else it throws arrives as 440 (ObjectRef::Call).
  // Runs the named method. Names compare without regard to case, as the object model has it
  // (SameMethodName). args are the caller's own variables: what the method writes into them the
  // caller reads back. result receives the return value (left Empty for none). A method the
  // object does not have raises RuntimeError 438; the method may raise RuntimeError itself.
  virtual void Invoke(std::string_view method, std::vector<Variant>& args, Variant& result) = 0;
  // The caller lets go. An object of a plug-in library frees itself here; an object of this
  // process is freed by its ObjectRef right after.
  virtual void Release() = 0;

 protected:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
};

// ASCII letters compare equal in either case.
bool SameMethodName(std::string_view a, std::string_view b);

}  // namespace kavo::com
