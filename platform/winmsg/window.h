// A top-level window that other programs find by its title and send messages to, in place of a
// Windows top-level window with its window procedure. The procedure can be replaced and chained
// (SetWindowLong(GWL_WNDPROC) / CallWindowProc), because the system subclasses its table window to
// answer the lobby. Everything runs on the loop's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/loop/loop.h"
#include "platform/winmsg/record.h"
#include "platform/winmsg/socket_io.h"
#include "platform/winmsg/window_handle.h"

namespace kavo::winmsg {

class Bus;
class Window;

using WndProcFn = std::function<std::int64_t(Window&, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam)>;

// Runs prev (the default procedure when prev is empty) for window w; what a replacement procedure
// calls for the messages it does not handle itself.
std::int64_t CallWindowProc(const WndProcFn& prev, Window& w, std::uint32_t msg, std::uint64_t wParam,
                            std::uint64_t lParam);

class Window {
 public:
  // Listens on the socket of the title at once (not for an empty title, nor when the runtime folder
  // is refused or a live window of the same title already listens).
  Window(Loop& loop, std::string title);
  // The same, and known to bus: a SendMessage through bus to this window calls its procedure
  // directly instead of waiting on itself. bus must outlive the window.
  Window(Bus& bus, std::string title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Title() const { return title_; }
  // The caption changed: the socket of the old title goes, the new title's is bound.
  void SetTitle(std::string title);
  bool Listening() const { return listen_.Valid(); }
  // This window's own handle while it listens.
  std::optional<WindowHandle> Handle() const;

  // Installs proc and returns the previous procedure; an empty proc puts the default one back.
  WndProcFn SetWndProc(WndProcFn proc);
  // Runs the current procedure now, as a send from this thread.
  std::int64_t Dispatch(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  // How the message being handled arrived; Send outside any handling.
  Delivery CurrentDelivery() const { return delivery_; }

  // The default procedure: WM_SYSCOMMAND with SC_RESTORE or SC_MINIMIZE calls OnSysCommandState;
  // every message gets 0.
  static std::int64_t DefWindowProc(Window& w, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  // Filled by the form that owns the window: restore (false) or minimise (true).
  std::function<void(bool minimise)> OnSysCommandState;

  Loop& loop() const { return *loop_; }

 private:
  friend class Bus;
  struct Connection;

  void Listen();
  void StopListening();
  void WatchListener();
  void AcceptAll();
  void PauseAccepting();
  void OnReadable(int id);
  void Drop(int id);
  void Deliver(const Record& r, UniqueFd answerTo);
  // Queues a posted message to run the procedure from the loop (if the window still exists then).
  void QueuePost(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  std::int64_t Run(Delivery how, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);

  Loop* loop_;
  Bus* bus_ = nullptr;
  std::string title_;
  WndProcFn proc_;
  Delivery delivery_ = Delivery::Send;

  UniqueFd listen_;
  int listenWatch_ = 0;
  std::unique_ptr<Timer> acceptRetry_;
  std::string boundPath_;
  FileId boundId_;
  std::map<int, std::unique_ptr<Connection>> connections_;
  int nextConnection_ = 1;
  // Posted messages hold a weak reference, so a window destroyed before they run is not touched.
  std::shared_ptr<Window*> self_;
};

}  // namespace kavo::winmsg
