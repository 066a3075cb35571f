/*
 * Resolves a host with getaddrinfo, either on the calling thread for numeric addresses or on a
 * detached worker for names. Start returns an object shared with the worker, whose Finish stores
 * the answer under the mutex and then signals the eventfd. The loop's side waits for that
 * descriptor and calls Take.
 */
#include "platform/net/host_lookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace kavo::net {

namespace {

std::vector<SocketAddress> CopyAddresses(const addrinfo* list) {
  std::vector<SocketAddress> out;
  for (const addrinfo* ai = list; ai; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET && ai->ai_family != AF_INET6) continue;
    // Keeps the memcpy below within the fixed-size storage.
    if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
    SocketAddress a;
    std::memcpy(&a.storage, ai->ai_addr, ai->ai_addrlen);
    a.length = ai->ai_addrlen;
    out.push_back(a);
  }
  return out;
}

HostLookup::Answer Resolve(const std::string& host, int port, int extraFlags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_NUMERICSERV | extraFlags;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  HostLookup::Answer answer;
  answer.error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (answer.error == 0) {
    answer.addresses = CopyAddresses(list);
    ::freeaddrinfo(list);
    // With this, error 0 means there is at least one address.
    if (answer.addresses.empty()) answer.error = EAI_NONAME;
  }
  return answer;
}

}  // namespace

std::optional<std::vector<SocketAddress>> NumericAddresses(const std::string& host, int port) {
  // AI_NUMERICHOST never asks a name server, so this is safe on the UI thread.
  HostLookup::Answer answer = Resolve(host, port, AI_NUMERICHOST);
  if (answer.error != 0) return std::nullopt;
  return std::move(answer.addresses);
}

// The counter starts at 0, so the descriptor is not readable until Finish writes. Being
// non-blocking, it lets Take return at once even if called early.
HostLookup::HostLookup() : readyFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

HostLookup::~HostLookup() {
  if (readyFd_ >= 0) ::close(readyFd_);
}

std::shared_ptr<HostLookup> HostLookup::Start(const std::string& host, int port) {
  auto lookup = std::make_shared<HostLookup>();
  if (lookup->readyFd_ < 0) return nullptr;
  try {
    // Detached: getaddrinfo cannot be interrupted, and nobody may have to wait for it. The thread
    // holds its own reference, so the eventfd stays open until it has written to it.
    std::thread([lookup, host, port] { lookup->Finish(Resolve(host, port, 0)); }).detach();
  } catch (const std::system_error&) {
    // Without a worker the failure still arrives the usual way: the descriptor is already readable
    // when Start returns, and Take yields EAI_AGAIN.
    Answer failed;
    failed.error = EAI_AGAIN;
    lookup->Finish(std::move(failed));
  }
  return lookup;
}

// The answer is stored before the write, so whoever wakes on the descriptor finds it complete.
void HostLookup::Finish(Answer answer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
  }
  const std::uint64_t one = 1;
  while (::write(readyFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// Reading sets the counter back to 0; otherwise poll would keep reporting the descriptor as
// readable. The answer is moved out, so a second call no longer gets the addresses.
HostLookup::Answer HostLookup::Take() {
  std::uint64_t count = 0;
  while (::read(readyFd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return std::move(answer_);
}

}  // namespace kavo::net
