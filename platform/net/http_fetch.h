// Downloads one http or https address into memory on the loop, with libcurl's multi interface on
// the loop's descriptor watches and a timer, so the UI thread never waits for the network. The
// safe form: only http and https, for redirects too; certificates are checked; an error status,
// a body over the byte limit or a stall without a byte fails the download.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/loop.h"

namespace kavo {

class HttpFetch {
 public:
  struct Limits {
    std::size_t maxBytes = 64u * 1024 * 1024;
    // Time without a byte (from the start, or since the last byte) after which the download fails.
    int stallMs = 30'000;
  };
  // Bytes arrived (and how many so far).
  using Progress = std::function<void(std::size_t received)>;
  // The end: ok with the whole body, or failed (bytes empty).
  using Done = std::function<void(bool ok, std::vector<std::uint8_t> bytes)>;

  explicit HttpFetch(Loop& loop);
  HttpFetch(Loop& loop, Limits limits);
  ~HttpFetch();
  HttpFetch(const HttpFetch&) = delete;
  HttpFetch& operator=(const HttpFetch&) = delete;

  // Starts the download; false (and nothing opened) for an address that is not http or https, or
  // when it cannot start. `done` is called once, from the loop, never from inside Start.
  bool Start(const std::string& address, Progress progress, Done done);
  // Stops it; `done` is not called.
  void Cancel();
  bool Running() const { return running_; }

  // Whether an address may be fetched at all: http:// or https://, any letter case.
  static bool AllowedAddress(const std::string& address);

 private:
  struct Curl;
  void Drive(int fd, int actions);
  void Finish();
  void Fail();
  int OnSocket(int fd, int what);
  int OnTimer(long timeoutMs);
  static int SocketCallback(void* easy, int fd, int what, void* self, void* socketData);
  static int TimerCallback(void* multi, long timeoutMs, void* self);
  static std::size_t WriteCallback(char* data, std::size_t size, std::size_t count, void* self);

  Loop& loop_;
  Limits limits_;
  std::unique_ptr<Curl> curl_;
  Timer timer_;
  Timer stall_;
  std::map<int, int> watches_;  // fd -> watch id
  std::vector<std::uint8_t> body_;
  bool tooLarge_ = false;
  bool running_ = false;
  Progress progress_;
  Done done_;
  // Posted work checks that the object still lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kavo
