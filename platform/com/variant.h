// The values that travel to and from a plug-in object called by method name: the automation
// variant with the kinds the client and its plug-in exchange (empty, Boolean, 16- and 32-bit
// integers, doubles, strings, byte arrays, arrays with bounds, a picture, an object, and the
// omitted optional argument), and the run time's conversions where a result is read "as an integer".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/com/object_ref.h"
#include "platform/errors/errors.h"
#include "platform/picture/picture.h"

namespace kavo::com {

enum class VarType { Empty, Bool, Int16, Int32, Double, String, Bytes, Array, Picture, Object, Missing };

// A picture handed over by a plug-in: decoded pixels the client can put into an image control.
// Shared, never changed once made; two are equal when they are the same picture.
struct PictureHandle {
  PicturePtr picture;
  friend bool operator==(const PictureHandle&, const PictureHandle&) = default;
};

// An optional argument left out of a call (the run time passes it as "missing").
struct Missing {
  friend bool operator==(const Missing&, const Missing&) = default;
};

using Bytes = std::vector<std::uint8_t>;

class Variant;

// One dimension of an array: its lower bound and its number of elements.
struct Bound {
  std::int32_t lower = 0;
  std::int32_t count = 0;
  friend bool operator==(const Bound&, const Bound&) = default;
};

// An array of elements of one kind with one or more dimensions (a Long array 0 To 4, a String
// array (0 To 1, 0 To 3)). Index checks raise run-time error 9, as the run time does.
class SafeArray {
 public:
  SafeArray();
  SafeArray(VarType element, std::vector<Bound> dims);
  SafeArray(const SafeArray&);
  SafeArray(SafeArray&&) noexcept;
  SafeArray& operator=(const SafeArray&);
  SafeArray& operator=(SafeArray&&) noexcept;
  ~SafeArray();

  // One-dimensional arrays from lower bound `lower`.
  static SafeArray OfLongs(std::span<const std::int32_t> values, std::int32_t lower = 0);
  static SafeArray OfDoubles(std::span<const double> values, std::int32_t lower = 0);
  static SafeArray OfStrings(std::span<const std::string> values, std::int32_t lower = 0);

  VarType ElementType() const { return element_; }
  int Dimensions() const { return static_cast<int>(dims_.size()); }
  // Bounds of dimension `dim`, counted from 1 as LBound and UBound count.
  std::int32_t LBound(int dim = 1) const;
  std::int32_t UBound(int dim = 1) const;
  std::size_t size() const;

  // The element at one index per dimension.
  Variant& At(std::initializer_list<std::int32_t> index);
  const Variant& At(std::initializer_list<std::int32_t> index) const;

  // Elements with the first index varying slowest.
  std::span<Variant> Elements();
  std::span<const Variant> Elements() const;

  friend bool operator==(const SafeArray&, const SafeArray&);

 private:
  std::size_t Offset(std::initializer_list<std::int32_t> index) const;

  VarType element_ = VarType::Empty;
  std::vector<Bound> dims_;
  std::vector<Variant> items_;
};

class Variant {
 public:
  Variant() = default;
  Variant(bool v) : v_(v) {}
  Variant(std::int16_t v) : v_(v) {}
  Variant(std::int32_t v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(Bytes v) : v_(std::move(v)) {}
  Variant(SafeArray v) : v_(std::move(v)) {}
  Variant(PictureHandle v) : v_(std::move(v)) {}
  Variant(ObjectRef v) : v_(std::move(v)) {}
  Variant(Missing v) : v_(v) {}

  VarType Type() const { return static_cast<VarType>(v_.index()); }
  bool IsEmpty() const { return Type() == VarType::Empty; }

  // The run time's conversions. Numbers round halves to even; a result out of range raises
  // Overflow (6); a kind that has no such value (an array, a picture, a text that is no number)
  // raises TypeMismatch (13). Empty converts to 0, False or "".
  bool ToBool() const;
  std::int16_t ToInt16() const;
  std::int32_t ToInt32() const;
  double ToDouble() const;
  std::string ToString() const;

  // The value of one kind, or nullptr when the variant holds another.
  const Bytes* AsBytes() const { return std::get_if<Bytes>(&v_); }
  Bytes* AsBytes() { return std::get_if<Bytes>(&v_); }
  const SafeArray* AsArray() const { return std::get_if<SafeArray>(&v_); }
  SafeArray* AsArray() { return std::get_if<SafeArray>(&v_); }
  const PictureHandle* AsPicture() const { return std::get_if<PictureHandle>(&v_); }
  const ObjectRef* AsObject() const { return std::get_if<ObjectRef>(&v_); }
  bool IsMissing() const { return Type() == VarType::Missing; }
  const std::string* AsString() const { return std::get_if<std::string>(&v_); }

  // UBound of the array the variant holds (a byte array counts from 0); TypeMismatch otherwise.
  std::int32_t UBound(int dim = 1) const;
  // The elements of a one-dimensional array or byte array, each converted to a Long.
  std::vector<std::int32_t> ToLongs() const;

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  std::variant<std::monostate, bool, std::int16_t, std::int32_t, double, std::string, Bytes, SafeArray,
               PictureHandle, ObjectRef, Missing>
      v_;
};

// The text as a number the way the run time reads a numeric text: blanks around it, a sign, digits
// with a fraction and an exponent, or "&H" hexadecimal. TypeMismatch when it is not one.
double ParseNumber(std::string_view text);

}  // namespace kavo::com
