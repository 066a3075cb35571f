// A call reported to the seam probe as the tests write it down: "PlaySound(path,false,0)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavo::testing {

inline std::string CallText(std::string_view name, const std::vector<std::string>& args) {
  std::string call(name);
  call += "(";
  for (std::size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
  return call + ")";
}

}  // namespace kavo::testing
