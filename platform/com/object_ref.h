// An object variable: what a variable of an object type holds, and what a Variant carries when an
// object travels as an argument (a plug-in handed itself). Object is defined in object.h.
#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace kavo::com {

class Object;
class Variant;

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
    T* raw = object.release();
    r.object_ = std::shared_ptr<Object>(raw, [raw](Object*) {
      raw->Release();
      std::default_delete<T>{}(raw);
    });
    return r;
  }
  // An object made by a plug-in library's create function; it frees itself in Release.
  static ObjectRef Adopt(Object* object);

  explicit operator bool() const { return object_ != nullptr; }
  // Is: the same object.
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.object_ == b.object_; }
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
