#include "tests/lobby_peer/lobby_peer.h"

#include <cstdio>
#include <utility>

namespace kavo::testpeer {

std::string DescribeMessage(const PeerMessage& m) {
  char line[96];
  std::snprintf(line, sizeof line, "got %s 0x%x 0x%llx 0x%llx", m.how == winmsg::Delivery::Send ? "send" : "post",
                static_cast<unsigned>(m.msg), static_cast<unsigned long long>(m.wParam),
                static_cast<unsigned long long>(m.lParam));
  return line;
}

LobbyPeer::LobbyPeer(winmsg::Bus& bus, std::string title) : bus_(&bus), window_(bus, std::move(title)) {
  window_.OnSysCommandState = [this](bool minimise) { minimised_ = minimise; };
  previous_ = window_.SetWndProc(
      [this](winmsg::Window& w, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
        return Procedure(w, msg, wParam, lParam);
      });
}

std::int64_t LobbyPeer::Procedure(winmsg::Window& w, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  const PeerMessage m{w.CurrentDelivery(), msg, wParam, lParam};
  received_.push_back(m);
  if (OnMessage) OnMessage(m);
  const std::int64_t byDefault = winmsg::CallWindowProc(previous_, w, msg, wParam, lParam);
  return m.how == winmsg::Delivery::Send ? sendResult_ : byDefault;
}

bool LobbyPeer::PostTo(std::string_view title, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
  auto h = bus_->FindWindow(title);
  return h && bus_->PostMessage(*h, msg, wParam, lParam);
}

std::optional<std::int64_t> LobbyPeer::SendTo(std::string_view title, std::uint32_t msg, std::uint64_t wParam,
                                              std::uint64_t lParam) {
  auto h = bus_->FindWindow(title);
  if (!h) return std::nullopt;
  return bus_->SendMessage(*h, msg, wParam, lParam);
}

}  // namespace kavo::testpeer
