// Turning a host and port into addresses to connect to. A numeric address is read at once; a name
// is looked up on a worker thread, because the system's resolver may wait seconds for a name server
// and the UI thread must not. The worker hands its answer back through an eventfd that the loop
// watches. The socket may be closed or destroyed while the worker still waits: the lookup's state is
// shared with the worker and lives until both have let go, and an answer nobody wants is dropped.
#pragma once

#include <sys/socket.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kavo::net {

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family() const { return storage.ss_family; }
};

// The addresses of a numeric IPv4 or IPv6 host; nothing when host is a name (or not valid).
std::optional<std::vector<SocketAddress>> NumericAddresses(const std::string& host, int port);

class HostLookup {
 public:
  struct Answer {
    std::vector<SocketAddress> addresses;  // in the resolver's order of preference
    int error = 0;                         // a getaddrinfo EAI_ code when the name did not resolve
  };

  // Starts looking host up. ReadyFd() becomes readable once the answer is in.
  static std::shared_ptr<HostLookup> Start(const std::string& host, int port);

  HostLookup();
  ~HostLookup();
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  int ReadyFd() const { return readyFd_; }
  // The answer, once ReadyFd() was readable.
  Answer Take();

 private:
  void Finish(Answer answer);

  int readyFd_ = -1;
  std::mutex mutex_;
  Answer answer_;
};

}  // namespace kavo::net
