// A small HTTP/1.1 server on loopback for the download tests: each path a test names gets a
// status, extra headers and a body, optionally sent in pieces with a pause between them, and the
// server records the paths it was asked for. Each connection runs on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo::peers {

struct HttpReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
  // The body goes in pieces of this size (0: at once), with `gap` between them.
  std::size_t piece = 0;
  std::chrono::milliseconds gap{0};
};

class HttpPeer {
 public:
  // Listens on 127.0.0.1 at an ephemeral port; throws std::runtime_error when it cannot.
  HttpPeer();
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  // Set before the client asks; a path without a reply is answered 404.
  void Serve(const std::string& path, HttpReply reply);
  std::uint16_t Port() const { return port_; }
  std::string Url(const std::string& path) const;
  std::vector<std::string> Requests() const;

 private:
  void AcceptLoop();
  void Answer(int fd);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, HttpReply> replies_;
  std::vector<std::string> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace kavo::peers
