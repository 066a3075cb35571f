// Entry points whose behaviour is not built yet report each call here, with its arguments as
// text, so that a test can see that a caller reached them at the right moment and in order, and
// can stand in for what the missing piece would do. The program leaves it unset; an entry point
// that gets its real behaviour stops reporting.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

struct SeamProbe {
  std::function<void(std::string_view name, const std::vector<std::string>& args)> onCall;

  template <typename... Args>
  void Called(std::string_view name, const Args&... args) const {
    if (onCall) onCall(name, std::vector<std::string>{Text(args)...});
  }

 private:
  static std::string Text(const std::string& s) { return s; }
  static std::string Text(const char* s) { return s; }
  static std::string Text(bool b) { return b ? "true" : "false"; }
  template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>)
  static std::string Text(T v) {
    return std::to_string(v);
  }
  static std::string Text(double v) {
    std::string s = std::to_string(v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  }
};

}  // namespace kavo
