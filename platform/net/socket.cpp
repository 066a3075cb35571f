/*
 * Keeps the state, the unread bytes and the connection generation that every transport shares.
 * Calls from above are checked against the state and passed to StartConnect, Transmit or Release;
 * the transport reports back through the Raise methods, which update the state or buffer before
 * calling the handler. Connect and Close advance the generation, so an Epoch taken earlier stops
 * being current.
 */
#include "platform/net/socket.h"

#include <algorithm>
#include <utility>

namespace kavo {

Socket::Socket() : generation_(std::make_shared<std::uint64_t>(0)) {}

Socket::~Socket() = default;

void Socket::Connect() {
  if (state_ != kSocketClosed)
    ThrowRuntimeError(kVbSocketInvalidOperation, "Invalid operation at current state");
  ++*generation_;
  received_.clear();
  StartConnect();
}

void Socket::Connect(std::string host, int port) {
  SetRemoteHost(std::move(host));
  SetRemotePort(port);
  Connect();
}

void Socket::SendData(std::span<const std::uint8_t> bytes) {
  if (state_ != kSocketConnected)
    ThrowRuntimeError(kVbSocketWrongState,
                      "Wrong protocol or connection state for the requested transaction or request");
  // The state is checked first, so an empty send still throws when not connected.
  if (!bytes.empty()) Transmit(bytes);
}

void Socket::SendData(std::string_view bytes) {
  SendData(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

long Socket::GetData(std::vector<std::uint8_t>& data, long maxLen) {
  std::size_t n = received_.size();
  // With 10 bytes waiting, a maxLen of 4 takes 4 and leaves 6; 0 takes none but still empties
  // data.
  if (maxLen >= 0) n = std::min(n, static_cast<std::size_t>(maxLen));
  data.assign(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
  received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
  return static_cast<long>(n);
}

void Socket::Close() {
  ++*generation_;
  Release();
  received_.clear();
  // Set after Release, so the socket ends closed whatever state the transport left.
  state_ = kSocketClosed;
}

bool Socket::Epoch::Current() const {
  // The lock fails once the socket is destroyed. Otherwise, an Epoch taken at generation 4 is
  // stale as soon as Close makes it 5.
  auto generation = generation_.lock();
  return generation && *generation == value_;
}

Socket::Epoch Socket::CurrentEpoch() const {
  Epoch epoch;
  epoch.generation_ = generation_;
  epoch.value_ = *generation_;
  return epoch;
}

// The handler is copied before the call: it may assign a new handler or destroy the socket, and the
// function being run must outlive both.

void Socket::RaiseConnect() {
  state_ = kSocketConnected;
  auto handler = OnConnect;
  if (handler) handler();
}

void Socket::RaiseDataArrival(std::span<const std::uint8_t> bytes) {
  received_.insert(received_.end(), bytes.begin(), bytes.end());
  auto handler = OnDataArrival;
  // Passes the whole waiting count: 3 unread bytes and 5 new ones give 8.
  if (handler) handler(BytesReceived());
}

void Socket::RaiseClose() {
  // Unread bytes stay available to GetData, and Connect throws until Close returns the state to 0.
  state_ = kSocketClosing;
  auto handler = OnClose;
  if (handler) handler();
}

void Socket::RaiseError(int number, std::string description) {
  state_ = kSocketError;
  auto handler = OnError;
  if (handler) handler(number, std::move(description));
}

}  // namespace kavo
