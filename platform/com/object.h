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

#include "platform/com/variant.h"

namespace kavo::com {

// "Object doesn't support this property or method" and "Object variable not set".
inline constexpr VbError kVbNoSuchMethod = static_cast<VbError>(438);

class Object {
 public:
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

// An object variable: empty (Nothing) or holding one object. Copies share the object; Release runs
// once the last copy lets go, which is never in the middle of a call made through one of them.
class ObjectRef {
 public:
  ObjectRef() = default;
  // An object of this process (tests, in-process stand-ins).
  template <typename T>
    requires std::derived_from<T, Object>
  static ObjectRef Local(std::unique_ptr<T> object) {
    ObjectRef r;
    r.object_ = std::shared_ptr<Object>(object.release(), [](Object* o) {
      o->Release();
      std::default_delete<T>{}(static_cast<T*>(o));
    });
    return r;
  }
  // An object made by a plug-in library's create function; it frees itself in Release.
  static ObjectRef Adopt(Object* object);

  explicit operator bool() const { return object_ != nullptr; }
  Object* get() const { return object_.get(); }
  // Set to Nothing.
  void Reset() { object_.reset(); }

  // Calls the method with the caller's variables; a call through an empty reference raises
  // RuntimeError 91.
  Variant Call(std::string_view method, std::vector<Variant>& args) const;
  // Calls with values whose written-back contents nobody reads.
  Variant Call(std::string_view method, std::initializer_list<Variant> args = {}) const;

 private:
  std::shared_ptr<Object> object_;
};

}  // namespace kavo::com
