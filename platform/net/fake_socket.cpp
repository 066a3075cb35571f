/*
 * Plays the remote side of a connection for tests, with no descriptor or loop involved. Calls made
 * through Socket end in StartConnect, Transmit and Release, which only record them. The test then
 * drives the outcome with AcceptConnect, Deliver, Fail or PeerClose, and each checks the state
 * before raising its event through the base class.
 */
#include "platform/net/fake_socket.h"

#include <stdexcept>
#include <utility>

namespace kavo {

// The recorded connects and the count of closes stay.
void FakeSocket::ClearSent() {
  sent_.clear();
  sendCalls_.clear();
}

void FakeSocket::StartConnect() {
  connects_.push_back({RemoteHost(), RemotePort()});
  SetState(kSocketConnecting);
}

void FakeSocket::Transmit(std::span<const std::uint8_t> bytes) {
  sent_.insert(sent_.end(), bytes.begin(), bytes.end());
  sendCalls_.emplace_back(bytes.begin(), bytes.end());
}

void FakeSocket::Require(bool allowed, const char* what) const {
  if (!allowed)
    throw std::logic_error(std::string("FakeSocket: ") + what + " in state " + std::to_string(State()));
}

void FakeSocket::AcceptConnect() {
  Require(State() == kSocketConnecting || State() == kSocketResolvingHost, "AcceptConnect");
  RaiseConnect();
}

void FakeSocket::Fail(int number, std::string description) {
  // States 4 to 7 pass; closed (0), closing (8) and error (9) throw.
  Require(State() >= kSocketResolvingHost && State() <= kSocketConnected, "Fail");
  RaiseError(number, std::move(description));
}

void FakeSocket::Deliver(std::span<const std::uint8_t> bytes) {
  Require(State() == kSocketConnected, "Deliver");
  RaiseDataArrival(bytes);
}

void FakeSocket::Deliver(std::string_view bytes) {
  Deliver(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void FakeSocket::PeerClose() {
  Require(State() == kSocketConnected, "PeerClose");
  RaiseClose();
}

}  // namespace kavo
