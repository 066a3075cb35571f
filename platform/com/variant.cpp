#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kavo::com {

namespace {

[[noreturn]] void Mismatch(const char* what) { ThrowRuntimeError(VbError::TypeMismatch, what); }

template <typename T>
T RoundedInRange(double value) {
  // nearbyint rounds halves to even in the default rounding mode, as the run time's CInt does.
  double r = std::nearbyint(value);
  if (!(r >= std::numeric_limits<T>::min() && r <= std::numeric_limits<T>::max()))
    ThrowRuntimeError(VbError::Overflow, "overflow");
  return static_cast<T>(r);
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string FormatDouble(double v) {
  if (v == 0) return "0";  // never "-0"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string s = buf;
  // The run time writes no trailing zeros of a fraction and an exponent as E+16 / E-05.
  auto e = s.find('E');
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  std::string exp = e == std::string::npos ? "" : s.substr(e);
  if (mant.find('.') != std::string::npos) {
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
  }
  if (!exp.empty()) {
    // %G gives E+16 and E-05 already; make sure two digits at least.
    char sign = exp[1];
    std::string digits = exp.substr(2);
    while (digits.size() > 2 && digits.front() == '0') digits.erase(0, 1);
    if (digits.size() < 2) digits.insert(0, "0");
    exp = std::string("E") + sign + digits;
  }
  return mant + exp;
}

// The value each element of a new array starts with.
Variant ZeroOf(VarType type) {
  switch (type) {
    case VarType::Bool: return Variant(false);
    case VarType::Int16: return Variant(std::int16_t{0});
    case VarType::Int32: return Variant(std::int32_t{0});
    case VarType::Double: return Variant(0.0);
    case VarType::String: return Variant("");
    default: return Variant();
  }
}

}  // namespace

double ParseNumber(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
    if (ec != std::errc() || p != s.data() + s.size() || v > 0xFFFFFFFFull) Mismatch("not a number");
    // Up to four digits the text is a 16-bit number, up to eight a 32-bit one, both signed.
    if (s.size() - 2 <= 4) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) Mismatch("not a number");
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != s.data() + s.size()) Mismatch("not a number");
  return v;
}

// ---- SafeArray -------------------------------------------------------------------------------

SafeArray::SafeArray() = default;
SafeArray::SafeArray(const SafeArray&) = default;
SafeArray::SafeArray(SafeArray&&) noexcept = default;
SafeArray& SafeArray::operator=(const SafeArray&) = default;
SafeArray& SafeArray::operator=(SafeArray&&) noexcept = default;
SafeArray::~SafeArray() = default;

SafeArray::SafeArray(VarType element, std::vector<Bound> dims) : element_(element), dims_(std::move(dims)) {
  std::size_t n = dims_.empty() ? 0 : 1;
  for (const Bound& b : dims_) {
    if (b.count < 0) ThrowRuntimeError(VbError::SubscriptOutOfRange, "negative array size");
    n *= static_cast<std::size_t>(b.count);
  }
  items_.assign(n, ZeroOf(element_));
}

SafeArray SafeArray::OfLongs(std::span<const std::int32_t> values, std::int32_t lower) {
  SafeArray a(VarType::Int32, {Bound{lower, static_cast<std::int32_t>(values.size())}});
  for (std::size_t i = 0; i < values.size(); ++i) a.items_[i] = Variant(values[i]);
  return a;
}

SafeArray SafeArray::OfDoubles(std::span<const double> values, std::int32_t lower) {
  SafeArray a(VarType::Double, {Bound{lower, static_cast<std::int32_t>(values.size())}});
  for (std::size_t i = 0; i < values.size(); ++i) a.items_[i] = Variant(values[i]);
  return a;
}

SafeArray SafeArray::OfStrings(std::span<const std::string> values, std::int32_t lower) {
  SafeArray a(VarType::String, {Bound{lower, static_cast<std::int32_t>(values.size())}});
  for (std::size_t i = 0; i < values.size(); ++i) a.items_[i] = Variant(values[i]);
  return a;
}

std::int32_t SafeArray::LBound(int dim) const { return kavo::At(dims_, dim - 1).lower; }
std::int32_t SafeArray::UBound(int dim) const {
  const Bound& b = kavo::At(dims_, dim - 1);
  return b.lower + b.count - 1;
}
std::size_t SafeArray::size() const { return items_.size(); }

std::size_t SafeArray::Offset(std::initializer_list<std::int32_t> index) const {
  if (index.size() != dims_.size())
    ThrowRuntimeError(VbError::SubscriptOutOfRange, "wrong number of dimensions");
  std::size_t offset = 0;
  std::size_t d = 0;
  for (std::int32_t i : index) {
    const Bound& b = dims_[d++];
    std::int64_t k = static_cast<std::int64_t>(i) - b.lower;
    if (k < 0 || k >= b.count) ThrowRuntimeError(VbError::SubscriptOutOfRange, "subscript out of range");
    offset = offset * static_cast<std::size_t>(b.count) + static_cast<std::size_t>(k);
  }
  return offset;
}

Variant& SafeArray::At(std::initializer_list<std::int32_t> index) { return items_[Offset(index)]; }
const Variant& SafeArray::At(std::initializer_list<std::int32_t> index) const { return items_[Offset(index)]; }
std::span<Variant> SafeArray::Elements() { return items_; }
std::span<const Variant> SafeArray::Elements() const { return items_; }

bool operator==(const SafeArray& a, const SafeArray& b) {
  return a.element_ == b.element_ && a.dims_ == b.dims_ && a.items_ == b.items_;
}

// ---- Variant ---------------------------------------------------------------------------------

double Variant::ToDouble() const {
  switch (Type()) {
    case VarType::Empty: return 0;
    case VarType::Bool: return std::get<bool>(v_) ? -1 : 0;
    case VarType::Int16: return std::get<std::int16_t>(v_);
    case VarType::Int32: return std::get<std::int32_t>(v_);
    case VarType::Double: return std::get<double>(v_);
    case VarType::String: return ParseNumber(std::get<std::string>(v_));
    default: Mismatch("not a number");
  }
}

bool Variant::ToBool() const {
  if (const std::string* s = AsString()) {
    std::string_view t = Trim(*s);
    auto same = [&](std::string_view w) {
      if (t.size() != w.size()) return false;
      for (std::size_t i = 0; i < t.size(); ++i)
        if ((t[i] | 0x20) != (w[i] | 0x20)) return false;
      return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
  }
  if (Type() == VarType::Bool) return std::get<bool>(v_);
  return ToDouble() != 0;
}

std::int16_t Variant::ToInt16() const { return RoundedInRange<std::int16_t>(ToDouble()); }
std::int32_t Variant::ToInt32() const { return RoundedInRange<std::int32_t>(ToDouble()); }

std::string Variant::ToString() const {
  switch (Type()) {
    case VarType::Empty: return "";
    case VarType::Bool: return std::get<bool>(v_) ? "True" : "False";
    case VarType::Int16: return std::to_string(std::get<std::int16_t>(v_));
    case VarType::Int32: return std::to_string(std::get<std::int32_t>(v_));
    case VarType::Double: return FormatDouble(std::get<double>(v_));
    case VarType::String: return std::get<std::string>(v_);
    default: Mismatch("not a text");
  }
}

std::int32_t Variant::UBound(int dim) const {
  if (const Bytes* b = AsBytes()) {
    if (dim != 1) ThrowRuntimeError(VbError::SubscriptOutOfRange, "byte arrays have one dimension");
    return static_cast<std::int32_t>(b->size()) - 1;
  }
  if (const SafeArray* a = AsArray()) return a->UBound(dim);
  Mismatch("not an array");
}

std::vector<std::int32_t> Variant::ToLongs() const {
  std::vector<std::int32_t> out;
  if (const Bytes* b = AsBytes()) {
    out.assign(b->begin(), b->end());
    return out;
  }
  const SafeArray* a = AsArray();
  if (!a || a->Dimensions() > 1) Mismatch("not a one-dimensional array");
  for (const Variant& v : a->Elements()) out.push_back(v.ToInt32());
  return out;
}

}  // namespace kavo::com
