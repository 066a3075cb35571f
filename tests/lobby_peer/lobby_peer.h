// A stand-in for the lobby program that starts the client: it owns a window found by its title,
// records every message that reaches that window, answers sent messages with a chosen result, and
// posts or sends to other windows by title. Tests use it in process or as the separate program
// kavo_lobby_peer, which is what the client meets in real use: another process.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winmsg/bus.h"
#include "platform/winmsg/window.h"

namespace kavo::testpeer {

struct PeerMessage {
  winmsg::Delivery how = winmsg::Delivery::Post;
  std::uint32_t msg = 0;
  std::uint64_t wParam = 0;
  std::uint64_t lParam = 0;
  friend bool operator==(const PeerMessage&, const PeerMessage&) = default;
};

// The line the standalone peer prints for a message: "got post 0x303 0x0 0x0",
// "got send 0x112 0xf120 0x0".
std::string DescribeMessage(const PeerMessage& m);

class LobbyPeer {
 public:
  // The window is made on bus, so the peer can also be reached in process without waiting on itself.
  LobbyPeer(winmsg::Bus& bus, std::string title);
  LobbyPeer(const LobbyPeer&) = delete;
  LobbyPeer& operator=(const LobbyPeer&) = delete;

  winmsg::Window& window() { return window_; }
  winmsg::Bus& bus() { return *bus_; }

  const std::vector<PeerMessage>& Received() const { return received_; }
  void ClearReceived() { received_.clear(); }
  // Every sent message is answered with this (0 at first). Messages still reach the default
  // procedure, so a restore or minimise command changes Minimised().
  void SetSendResult(std::int64_t result) { sendResult_ = result; }
  std::int64_t SendResult() const { return sendResult_; }
  // The state the last SC_MINIMIZE / SC_RESTORE left the window in; not minimised at first.
  bool Minimised() const { return minimised_; }

  // Called after each message is recorded.
  std::function<void(const PeerMessage&)> OnMessage;

  // False when no window has that title or the message could not be handed over.
  bool PostTo(std::string_view title, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);
  // Empty when no window has that title or it did not answer.
  std::optional<std::int64_t> SendTo(std::string_view title, std::uint32_t msg, std::uint64_t wParam,
                                     std::uint64_t lParam);

 private:
  std::int64_t Procedure(winmsg::Window& w, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam);

  winmsg::Bus* bus_;
  winmsg::Window window_;
  winmsg::WndProcFn previous_;
  std::vector<PeerMessage> received_;
  std::int64_t sendResult_ = 0;
  bool minimised_ = false;
};

}  // namespace kavo::testpeer
