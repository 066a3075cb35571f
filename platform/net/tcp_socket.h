// The real socket control: a non-blocking TCP client watched on the loop. Nothing here ever waits:
// a numeric address starts connecting inside Connect, a name is looked up on a worker thread first,
// SendData queues what the connection cannot take yet and sends it as the socket becomes writable,
// and every readable turn of the loop is one read and one DataArrival with what the kernel gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/net/host_lookup.h"
#include "platform/net/socket.h"

namespace kavo {

class TcpSocket final : public Socket {
 public:
  explicit TcpSocket(Loop& loop);
  ~TcpSocket() override;

 private:
  void StartConnect() override;
  void Transmit(std::span<const std::uint8_t> bytes) override;
  void Release() override;

  void OnLookupReady();
  // Tries the remaining candidate addresses in order; when none is left the Error event follows.
  void ConnectNextCandidate();
  void OnSocketReady(short revents);
  void FinishConnect();
  void ReadOnce();
  // Sends what is queued until the kernel takes no more; returns the errno of a failed send, or 0.
  int Flush();
  void WatchWrites(bool on);
  void CloseDescriptor();
  // The Error event on a later turn of the loop, for failures found inside a call of the system.
  void FailLater(int number, std::string description);

  Loop& loop_;
  int fd_ = -1;
  int watch_ = 0;
  std::shared_ptr<net::HostLookup> lookup_;
  int lookupWatch_ = 0;
  std::vector<net::SocketAddress> candidates_;
  std::size_t nextCandidate_ = 0;
  int lastConnectErrno_ = 0;
  std::vector<std::uint8_t> outgoing_;
  std::size_t outgoingSent_ = 0;
  std::vector<std::uint8_t> readBuffer_;
};

}  // namespace kavo
