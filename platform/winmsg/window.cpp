#include "platform/winmsg/window.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/winmsg/bus.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/runtime_dir.h"
#include "platform/winmsg/socket_name.h"

namespace kavo::winmsg {
namespace {

// A window that is flooded with connections keeps serving; the excess is closed unread.
constexpr std::size_t kMaxPendingConnections = 64;
constexpr int kAcceptRetryMs = 100;

bool IsCommand(std::uint64_t wParam, std::uint64_t command) {
  // The four low bits of a system command belong to the system; a window tests the rest.
  return (wParam & ~std::uint64_t{0xF}) == command;
}

}  // namespace

struct Window::Connection {
  UniqueFd fd;
  int watch = 0;
  std::array<std::uint8_t, kRecordSize> bytes{};
  std::size_t got = 0;
  std::unique_ptr<Timer> limit;
};

std::int64_t CallWindowProc(const WndProcFn& prev, Window& w, std::uint32_t msg, std::uint64_t wParam,
                            std::uint64_t lParam) {
  if (!prev) return Window::DefWindowProc(w, msg, wParam, lParam);
  return prev(w, msg, wParam, lParam);
}

Window::Window(Loop& loop, std::string title)
    : loop_(&loop), title_(std::move(title)), proc_(&Window::DefWindowProc), self_(std::make_shared<Window*>(this)) {
  Listen();
}

Window::Window(Bus& bus, std::string title) : Window(bus.loop(), std::move(title)) {
  bus_ = &bus;
  bus_->windows_.push_back(this);
}

Window::~Window() {
  self_.reset();
  if (bus_) std::erase(bus_->windows_, this);
  StopListening();
  for (auto& [id, c] : connections_) loop_->UnwatchFd(c->watch);
  connections_.clear();
}

void Window::SetTitle(std::string title) {
  if (title == title_ && Listening()) return;
  title_ = std::move(title);
  StopListening();
  Listen();
}

std::optional<WindowHandle> Window::Handle() const {
  if (!Listening()) return std::nullopt;
  return WindowHandle{boundPath_};
}

WndProcFn Window::SetWndProc(WndProcFn proc) {
  if (!proc) proc = &Window::DefWindowProc;
  return std::exchange(proc_, std::move(proc));
}

std::int64_t Window::Dispatch(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  return Run(Delivery::Send, msg, wParam, lParam);
}

std::int64_t Window::DefWindowProc(Window& w, std::uint32_t msg, std::uint64_t wParam, std::uint64_t) {
  if (msg == WM_SYSCOMMAND && w.OnSysCommandState) {
    if (IsCommand(wParam, SC_RESTORE)) {
      auto hook = w.OnSysCommandState;  // the hook may replace itself
      hook(false);
    } else if (IsCommand(wParam, SC_MINIMIZE)) {
      auto hook = w.OnSysCommandState;
      hook(true);
    }
  }
  return 0;
}

std::int64_t Window::Run(Delivery how, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  // The procedure may replace itself, pump the loop (nesting further messages) or even destroy the
  // window, so it runs from a copy and the window is touched afterwards only if it still exists.
  WndProcFn proc = proc_;
  std::weak_ptr<Window*> alive = self_;
  const Delivery saved = std::exchange(delivery_, how);
  struct Restore {
    Window* w;
    std::weak_ptr<Window*>& alive;
    Delivery saved;
    ~Restore() {
      if (!alive.expired()) w->delivery_ = saved;
    }
  } restore{this, alive, saved};
  return CallWindowProc(proc, *this, msg, wParam, lParam);
}

void Window::QueuePost(std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  std::weak_ptr<Window*> weak = self_;
  loop_->Post([weak, msg, wParam, lParam] {
    if (auto w = weak.lock()) (*w)->Run(Delivery::Post, msg, wParam, lParam);
  });
}

void Window::Listen() {
  if (title_.empty()) return;
  auto dir = RuntimeDir();
  if (!dir) return;
  const std::string path = SocketPathFor(*dir, title_);
  listen_ = ListenUnix(path, &boundId_);
  if (!listen_.Valid()) return;
  boundPath_ = path;
  WatchListener();
}

void Window::WatchListener() {
  listenWatch_ = loop_->WatchFd(listen_.Get(), kFdRead, [this](short) { AcceptAll(); });
}

void Window::StopListening() {
  if (!listen_.Valid()) return;
  if (listenWatch_) loop_->UnwatchFd(listenWatch_);
  listenWatch_ = 0;
  if (acceptRetry_) acceptRetry_->SetEnabled(false);
  // Remove the name before closing, so nobody finds a file that refuses them in between.
  RemoveIfSame(boundPath_, boundId_);
  listen_.Reset();
  boundPath_.clear();
}

void Window::AcceptAll() {
  for (;;) {
    int raw = ::accept4(listen_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (raw < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) PauseAccepting();
      return;
    }
    UniqueFd fd(raw);
    // Only our own user's programs may talk to our windows.
    auto peer = PeerOf(fd.Get());
    if (!peer || peer->uid != ::geteuid()) continue;
    if (connections_.size() >= kMaxPendingConnections) continue;

    const int id = nextConnection_++;
    auto c = std::make_unique<Connection>();
    c->fd = std::move(fd);
    c->watch = loop_->WatchFd(c->fd.Get(), kFdRead, [this, id](short) { OnReadable(id); });
    c->limit = std::make_unique<Timer>(*loop_);
    c->limit->OnTimer = [this, id] { Drop(id); };
    c->limit->SetInterval(kReadLimitMs);
    c->limit->SetEnabled(true);
    connections_[id] = std::move(c);
  }
}

void Window::PauseAccepting() {
  // Out of descriptors: the waiting connection keeps the socket readable, and retrying at once
  // would spin the loop. Try again a little later.
  // (Unwatched rather than muted: a loop whose every watch is muted would not wait at all.)
  loop_->UnwatchFd(listenWatch_);
  listenWatch_ = 0;
  if (!acceptRetry_) {
    acceptRetry_ = std::make_unique<Timer>(*loop_);
    acceptRetry_->SetInterval(kAcceptRetryMs);
    acceptRetry_->OnTimer = [this] {
      acceptRetry_->SetEnabled(false);
      if (listen_.Valid() && listenWatch_ == 0) WatchListener();
    };
  }
  acceptRetry_->SetEnabled(true);
}

void Window::Drop(int id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  loop_->UnwatchFd(it->second->watch);
  connections_.erase(it);
}

void Window::OnReadable(int id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  while (c.got < c.bytes.size()) {
    ssize_t n = ::recv(c.fd.Get(), c.bytes.data() + c.got, c.bytes.size() - c.got, 0);
    if (n > 0) {
      c.got += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more to come, within the limit
    Drop(id);  // closed early or failed: a short record is dropped
    return;
  }
  std::unique_ptr<Connection> done = std::move(it->second);
  connections_.erase(it);
  loop_->UnwatchFd(done->watch);
  done->limit.reset();
  auto record = DecodeRecord(done->bytes);
  if (!record) return;
  Deliver(*record, std::move(done->fd));
}

void Window::Deliver(const Record& r, UniqueFd answerTo) {
  if (r.kind == Delivery::Post) {
    answerTo.Reset();
    QueuePost(r.msg, r.wParam, r.lParam);
    return;
  }
  const std::int64_t result = Run(Delivery::Send, r.msg, r.wParam, r.lParam);
  // From here on the window may be gone; only the connection is used. A sender that gave up is no
  // error of ours.
  WriteAll(answerTo.Get(), EncodeAnswer(result), DeadlineAfter(kReadLimitMs));
}

}  // namespace kavo::winmsg
