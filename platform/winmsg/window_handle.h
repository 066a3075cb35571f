// What FindWindow hands out: enough to reach a window, looked up anew by whoever wants to talk to it.
#pragma once

#include <string>

namespace kavo::winmsg {

struct WindowHandle {
  std::string socketPath;
  friend bool operator==(const WindowHandle&, const WindowHandle&) = default;
};

}  // namespace kavo::winmsg
