// A socket for unit tests of the system's code: no network, the test plays the other side. It
// keeps the rules of the real control (allowed calls per state, GetData, events), records what the
// system sent, and raises each event the moment the test drives it, as the loop would have.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/socket.h"

namespace kavo {

class FakeSocket final : public Socket {
 public:
  struct ConnectCall {
    std::string host;
    int port;
  };

  FakeSocket() = default;
  ~FakeSocket() override = default;

  // What the system did.
  const std::vector<ConnectCall>& Connects() const { return connects_; }
  // Every byte given to SendData, in order, and the same cut as the calls were.
  const std::vector<std::uint8_t>& Sent() const { return sent_; }
  const std::vector<std::vector<std::uint8_t>>& SendCalls() const { return sendCalls_; }
  void ClearSent();
  int CloseCalls() const { return closeCalls_; }

  // The other side. Each raises its event at once; driving it in a state where the real connection
  // could not do so is a fault of the test and throws std::logic_error.
  void AcceptConnect();  // connecting → 7, Connect
  void Fail(int number = kSocketErrConnectionRefused,
            std::string description = "Connection refused");  // connecting or connected → 9, Error
  void Deliver(std::span<const std::uint8_t> bytes);  // connected: DataArrival
  void Deliver(std::string_view bytes);
  void PeerClose();  // connected → 8, Close

 private:
  void StartConnect() override;
  void Transmit(std::span<const std::uint8_t> bytes) override;
  void Release() override { ++closeCalls_; }
  void Require(bool allowed, const char* what) const;

  std::vector<ConnectCall> connects_;
  std::vector<std::uint8_t> sent_;
  std::vector<std::vector<std::uint8_t>> sendCalls_;
  int closeCalls_ = 0;
};

}  // namespace kavo
