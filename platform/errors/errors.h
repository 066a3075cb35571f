// The run time's errors. The system's code never sees undefined behaviour from bad input: checked
// access and conversions raise RuntimeError, and the error paths of the system catch it (a whole
// handling, or one step that is skipped).
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace kavo {

// VB error numbers that the system may look at.
enum class VbError : int {
  None = 0,
  InvalidCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,
  DivisionByZero = 11,
  TypeMismatch = 13,
  FileNotFound = 53,
  ControlArrayElementExists = 360,
  ControlArrayElementMissing = 340,
  ObjectRequired = 424,
  ObjectVariableNotSet = 91,
  Automation = 440,
};

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(VbError number, const std::string& what) : std::runtime_error(what), number_(number) {}
  VbError number() const { return number_; }

 private:
  VbError number_;
};

[[noreturn]] void ThrowRuntimeError(VbError number, const std::string& what);

// Checked index into anything with size() and operator[]: the one way a byte from outside may pick
// an element.
template <typename Container>
decltype(auto) At(Container& c, long long index) {
  if (index < 0 || static_cast<unsigned long long>(index) >= static_cast<unsigned long long>(c.size()))
    ThrowRuntimeError(VbError::SubscriptOutOfRange,
                      "subscript " + std::to_string(index) + " out of range 0.." + std::to_string(c.size()));
  return c[static_cast<std::size_t>(index)];
}

// "On Error Resume Next" for one step: runs it and swallows a RuntimeError. Returns false when the
// step failed.
bool ResumeNext(const std::function<void()>& step);

}  // namespace kavo
