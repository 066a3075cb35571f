// The socket control of the table window: one TCP client connection with the control's properties,
// methods, state numbers and events. The system's code sees only this interface, so the real
// connection (TcpSocket) and the tests' stand-in (FakeSocket) agree on everything the system can
// tell apart: which call is allowed in which state, how received bytes wait until GetData takes
// them, and that a handler may close, reconnect or destroy the socket inside any event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/errors.h"

namespace kavo {

// The control's State numbers; the system compares them as plain numbers (State 7 = connected).
enum SocketState : int {
  kSocketClosed = 0,
  kSocketOpen = 1,
  kSocketListening = 2,
  kSocketConnectionPending = 3,
  kSocketResolvingHost = 4,
  kSocketHostResolved = 5,
  kSocketConnecting = 6,
  kSocketConnected = 7,
  kSocketClosing = 8,  // the peer closed its side
  kSocketError = 9,
};

// Numbers carried by the Error event: the socket error codes the control reports.
enum SocketErrorNumber : int {
  kSocketErrAddressNotAvailable = 10049,
  kSocketErrNetworkUnreachable = 10051,
  kSocketErrConnectionAborted = 10053,
  kSocketErrConnectionReset = 10054,
  kSocketErrNoBufferSpace = 10055,
  kSocketErrTimedOut = 10060,
  kSocketErrConnectionRefused = 10061,
  kSocketErrHostUnreachable = 10065,
  kSocketErrHostNotFound = 11001,
  kSocketErrHostNotFoundTryAgain = 11002,
};

// Run-time errors raised by calls made in the wrong state, with the control's numbers, so that an
// error path that skips a failing step behaves as it would with the control.
inline constexpr VbError kVbSocketWrongState = static_cast<VbError>(40006);       // SendData
inline constexpr VbError kVbSocketInvalidOperation = static_cast<VbError>(40020);  // Connect

class Socket {
 public:
  Socket();
  virtual ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  const std::string& RemoteHost() const { return remoteHost_; }
  void SetRemoteHost(std::string host) { remoteHost_ = std::move(host); }
  int RemotePort() const { return remotePort_; }
  void SetRemotePort(int port) { remotePort_ = port; }

  SocketState State() const { return state_; }
  // Bytes that arrived and are still waiting for GetData.
  long BytesReceived() const { return static_cast<long>(received_.size()); }

  // Starts connecting to RemoteHost:RemotePort and returns at once; the outcome is the Connect or
  // the Error event. Only allowed while closed (State 0): otherwise RuntimeError 40020, as the
  // control does, so a caller that did not close first sees the same error.
  void Connect();
  void Connect(std::string host, int port);

  // Queues bytes for sending and returns at once; they leave in order as the connection takes them.
  // Only allowed while connected (State 7): otherwise RuntimeError 40006.
  void SendData(std::span<const std::uint8_t> bytes);
  void SendData(std::string_view bytes);

  // Takes up to maxLen (all when negative) of the bytes that arrived, oldest first, into data
  // (replacing its contents); returns how many. Bytes not taken wait for the next call.
  long GetData(std::vector<std::uint8_t>& data, long maxLen = -1);

  // Closes at once: State 0, unread bytes dropped, no event raised. Bytes given to SendData still
  // waiting are handed to the network stack as far as it takes them at once (which, short of
  // megabytes queued behind a stalled peer, is all of them). Allowed in every state.
  void Close();

  // Raised from the loop, never from inside a call the system made.
  std::function<void()> OnConnect;
  // bytesTotal: the bytes now waiting for GetData (those of this arrival when earlier ones were
  // taken).
  std::function<void(long bytesTotal)> OnDataArrival;
  std::function<void()> OnClose;
  std::function<void(int number, std::string description)> OnError;

 protected:
  // The transport's part. StartConnect sets State 4 or 6 and begins; Transmit takes bytes that
  // SendData accepted; Release drops the connection quietly (Close, and the derived destructor).
  virtual void StartConnect() = 0;
  virtual void Transmit(std::span<const std::uint8_t> bytes) = 0;
  virtual void Release() = 0;

  void SetState(SocketState state) { state_ = state; }

  // A handler may close, reconnect or destroy the socket. Whoever raised an event takes an Epoch
  // first and touches the socket afterwards only while it is still Current().
  class Epoch {
   public:
    bool Current() const;

   private:
    friend class Socket;
    std::weak_ptr<const std::uint64_t> generation_;
    std::uint64_t value_ = 0;
  };
  Epoch CurrentEpoch() const;

  // Each sets the state the event stands for, then calls the handler.
  void RaiseConnect();
  void RaiseDataArrival(std::span<const std::uint8_t> bytes);
  void RaiseClose();
  void RaiseError(int number, std::string description);

 private:
  std::string remoteHost_;
  int remotePort_ = 0;
  SocketState state_ = kSocketClosed;
  std::vector<std::uint8_t> received_;
  // Advanced by every Connect and Close; an Epoch compares against it. Shared so that an Epoch can
  // tell a destroyed socket from a live one without touching it.
  std::shared_ptr<std::uint64_t> generation_;
};

}  // namespace kavo
