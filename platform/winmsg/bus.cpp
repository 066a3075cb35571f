/*
 * Carries window messages over Unix sockets, one connection per message: the sender connects,
 * writes a record and, for a send, reads the answer on the same connection. Bus first looks for
 * the target among its own listening windows and hands the message over directly, queued for a
 * post, dispatched at once for a send. Other targets go through the free functions.
 */
#include "platform/winmsg/bus.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/winmsg/record.h"
#include "platform/winmsg/runtime_dir.h"
#include "platform/winmsg/socket_io.h"
#include "platform/winmsg/socket_name.h"
#include "platform/winmsg/window.h"

namespace kavo::winmsg {
namespace {

// Connects and writes one record; the connection stays open for an answer.
Connection Deliver(const WindowHandle& to, const Record& r, std::int64_t deadlineMs) {
  Connection c = ConnectUnix(to.socketPath, kConnectLimitMs);
  if (c.result != ConnectResult::Connected) return c;
  if (!WriteAll(c.fd.Get(), EncodeRecord(r), deadlineMs)) {
    // A failed write is reported like a failed connection, so the caller has one result to test.
    c.fd.Reset();
    c.result = ConnectResult::Failed;
  }
  return c;
}

}  // namespace

std::optional<WindowHandle> FindWindow(std::string_view title) {
  auto dir = RuntimeDir();
  if (!dir) return std::nullopt;
  const std::string path = SocketPathFor(*dir, title);
  // The file's identity is taken before the probe, so that the removal below can spare a new
  // socket put at the same path meanwhile.
  auto before = FileIdOf(path);
  if (!before) return std::nullopt;
  Connection probe = ConnectUnix(path, 0);
  switch (probe.result) {
    case ConnectResult::Connected:
    case ConnectResult::Busy:  // alive, only slow to take connections
      return WindowHandle{path};
    // A refused connection means that the socket file is there but nobody listens on it, so the
    // leftover is removed.
    case ConnectResult::Refused:
      RemoveIfSame(path, *before);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

bool PostMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  Connection c = Deliver(to, Record{Delivery::Post, msg, wParam, lParam}, DeadlineAfter(kConnectLimitMs));
  // True means that the record was written, not that the window has handled it.
  return c.result == ConnectResult::Connected;
}

std::optional<std::int64_t> SendMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam,
                                        std::uint64_t lParam, int limitMs) {
  // One deadline covers both the write and the answer, so time spent connecting or writing
  // shortens the wait for the answer.
  const std::int64_t deadline = DeadlineAfter(limitMs);
  Connection c = ConnectUnix(to.socketPath, kConnectLimitMs);
  if (c.result != ConnectResult::Connected) return std::nullopt;
  auto listener = PeerOf(c.fd.Get());
  // The caller would be waiting for an answer that its own process has to give, so this ends
  // before anything is written.
  if (listener && listener->pid == ::getpid()) return std::nullopt;
  if (!WriteAll(c.fd.Get(), EncodeRecord(Record{Delivery::Send, msg, wParam, lParam}), deadline))
    return std::nullopt;
  std::array<std::uint8_t, kAnswerSize> answer{};
  // A partial answer counts as none; an answer of 0 is still a value, distinct from nullopt.
  if (ReadUpTo(c.fd.Get(), answer, deadline) != answer.size()) return std::nullopt;
  return DecodeAnswer(answer);
}

std::optional<WindowHandle> Bus::FindWindow(std::string_view title) const { return winmsg::FindWindow(title); }

bool Bus::PostMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  if (Window* w = LocalWindow(to)) {
    w->QueuePost(msg, wParam, lParam);
    return true;
  }
  return winmsg::PostMessage(to, msg, wParam, lParam);
}

std::optional<std::int64_t> Bus::SendMessage(const WindowHandle& to, std::uint32_t msg, std::uint64_t wParam,
                                             std::uint64_t lParam) {
  // The handler's result comes straight back, and sendLimitMs_ does not apply to this call.
  if (Window* w = LocalWindow(to)) return w->Dispatch(msg, wParam, lParam);
  return winmsg::SendMessage(to, msg, wParam, lParam, sendLimitMs_);
}

Window* Bus::LocalWindow(const WindowHandle& h) const {
  // A window that is not listening is passed over even if its path matches, and the message then
  // takes the socket route.
  for (Window* w : windows_)
    if (w->Listening() && w->boundPath_ == h.socketPath) return w;
  return nullptr;
}

}  // namespace kavo::winmsg
