// Finding windows by title and sending them messages, in place of FindWindow, PostMessage and
// SendMessage. The free functions talk to any window through its socket. A Bus is one thread's view:
// it knows the windows made on it, so a SendMessage to one of them calls its procedure directly, as
// the thread that owns a window would, instead of waiting on an answer only it could give.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/window_handle.h"

namespace kavo::winmsg {

class Window;

// The window of that title: its socket exists and takes a connection. A stale socket file (nobody
// listens) is removed and counts as not found, and so does a refused runtime folder.
std::optional<WindowHandle> FindWindow(std::string_view title);
// Delivers the message to the window's queue; false when it could not be handed over.
bool PostMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
// Blocks (nothing is dispatched) until the window's procedure has run and answered, at most limitMs.
// Empty when the window is gone, the time ran out or no answer came: the message was not handled.
// A window of this very process (the one UI thread) cannot answer while we wait, so it is not
// waited for either: use a Bus to reach those.
std::optional<std::int64_t> SendMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam,
                                        std::uint64_t lParam, int limitMs = kSendLimitMs);

class Bus {
 public:
  explicit Bus(Loop& loop) : loop_(&loop) {}
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  Loop& loop() const { return *loop_; }

  std::optional<WindowHandle> FindWindow(std::string_view title) const;
  // To a window of this bus: queued on the loop; to any other: through its socket.
  bool PostMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  // To a window of this bus: its procedure runs now; to any other: through its socket, waiting at
  // most SendLimitMs().
  std::optional<std::int64_t> SendMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam,
                                          std::uint64_t lParam);

  int SendLimitMs() const { return sendLimitMs_; }
  void SetSendLimitMs(int ms) { sendLimitMs_ = ms; }

 private:
  friend class Window;
  Window* LocalWindow(const WindowHandle& h) const;

  Loop* loop_;
  std::vector<Window*> windows_;
  int sendLimitMs_ = kSendLimitMs;
};

}  // namespace kavo::winmsg
