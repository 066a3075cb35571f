/*
 * Runs one libcurl transfer at a time on the loop's thread. Start prepares the handles and hands
 * them over; libcurl then asks through SocketCallback and TimerCallback for descriptors and a
 * timeout, which become loop watches and timer_. When one of these fires, Drive passes it to
 * libcurl, WriteCallback gathers the body, and Finish looks for the end of the transfer. Success,
 * failure and stall all release the transfer through Cancel before the done handler runs.
 */
#include "platform/net/http_fetch.h"

// The calls go through pointers looked up at the first fetch, so curl_easy_setopt must stay a
// plain function here, not the type-checking macro.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>

namespace kavo {
namespace {

// libcurl is opened at the first fetch, not with the program: it brings some thirty libraries
// (TLS, Kerberos, LDAP, SSH...) whose loading and set-up would cost every start-up several
// milliseconds, and most tables never fetch anything.
struct CurlLibrary {
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_setopt) multi_setopt = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_socket_action) multi_socket_action = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  bool loaded = false;
};

// Stores null when the name is missing. The chain of && in CurlCalls then stops, so a library
// lacking one call counts as not loaded.
template <typename F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Null when the library (or one of its calls) cannot be had: every fetch then fails to start.
const CurlLibrary* CurlCalls() {
  // Initialised once, so a failed load is remembered and not tried again while the program runs.
  // The library handle is not closed, which keeps the stored pointers valid.
  static const CurlLibrary library = [] {
    CurlLibrary l;
    void* so = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!so) return l;
    l.loaded = Find(so, "curl_multi_init", l.multi_init) && Find(so, "curl_multi_cleanup", l.multi_cleanup) &&
               Find(so, "curl_multi_setopt", l.multi_setopt) && Find(so, "curl_multi_add_handle", l.multi_add_handle) &&
               Find(so, "curl_multi_remove_handle", l.multi_remove_handle) &&
               Find(so, "curl_multi_socket_action", l.multi_socket_action) &&
               Find(so, "curl_multi_info_read", l.multi_info_read) && Find(so, "curl_easy_init", l.easy_init) &&
               Find(so, "curl_easy_cleanup", l.easy_cleanup) && Find(so, "curl_easy_setopt", l.easy_setopt);
    return l;
  }();
  return library.loaded ? &library : nullptr;
}

}  // namespace

struct HttpFetch::Curl {
  const CurlLibrary& lib;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  // The order matters to libcurl: the easy handle leaves the multi handle before either is cleaned
  // up. The null checks cover a Start that got only one of the two.
  ~Curl() {
    if (multi && easy) lib.multi_remove_handle(multi, easy);
    if (easy) lib.easy_cleanup(easy);
    if (multi) lib.multi_cleanup(multi);
  }
};

bool HttpFetch::AllowedAddress(const std::string& address) {
  std::string head = address.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

HttpFetch::HttpFetch(Loop& loop) : HttpFetch(loop, Limits{}) {}

HttpFetch::HttpFetch(Loop& loop, Limits limits) : loop_(loop), limits_(limits), timer_(loop), stall_(loop) {
  timer_.OnTimer = [this] {
    // Timer repeats, while libcurl asks for a single timeout. It is disabled before Drive because
    // libcurl may set a new timeout during that call, which disabling afterwards would lose.
    timer_.SetEnabled(false);
    Drive(CURL_SOCKET_TIMEOUT, 0);
  };
  stall_.OnTimer = [this] { Fail(); };
}

HttpFetch::~HttpFetch() { Cancel(); }

bool HttpFetch::Start(const std::string& address, Progress progress, Done done) {
  // Comes before the checks, so even a refused address ends the download in progress, without
  // calling its done handler.
  Cancel();
  if (!AllowedAddress(address)) return false;
  const CurlLibrary* lib = CurlCalls();
  if (!lib) return false;
  auto curl = std::make_unique<Curl>(Curl{*lib});
  curl->multi = lib->multi_init();
  curl->easy = lib->easy_init();
  if (!curl->multi || !curl->easy) return false;
  CURL* e = curl->easy;
  bool ok = lib->easy_setopt(e, CURLOPT_URL, address.c_str()) == CURLE_OK;
  // Only the web's two schemes, also where a redirect points; every certificate is checked.
  ok = ok && lib->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && lib->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  lib->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  lib->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  lib->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // A status of 400 or above ends as an error instead of delivering the error page as the body.
  lib->easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  lib->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Turns away a body whose announced size is over the limit; WriteCallback catches one whose size
  // was not known beforehand.
  lib->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
  lib->easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpFetch::WriteCallback);
  lib->easy_setopt(e, CURLOPT_WRITEDATA, this);
  lib->multi_setopt(curl->multi, CURLMOPT_SOCKETFUNCTION, &HttpFetch::SocketCallback);
  lib->multi_setopt(curl->multi, CURLMOPT_SOCKETDATA, this);
  lib->multi_setopt(curl->multi, CURLMOPT_TIMERFUNCTION, &HttpFetch::TimerCallback);
  lib->multi_setopt(curl->multi, CURLMOPT_TIMERDATA, this);
  if (!ok) return false;
  body_.clear();
  tooLarge_ = false;
  progress_ = std::move(progress);
  done_ = std::move(done);
  curl_ = std::move(curl);
  running_ = true;
  stall_.SetInterval(limits_.stallMs);
  stall_.SetEnabled(true);
  // libcurl may call SocketCallback and TimerCallback from here on, so curl_ and the other fields
  // are set first.
  if (curl_->lib.multi_add_handle(curl_->multi, curl_->easy) != CURLM_OK) {
    Cancel();
    return false;
  }
  return true;
}

void HttpFetch::Cancel() {
  timer_.SetEnabled(false);
  stall_.SetEnabled(false);
  // The watches go before the handles. If libcurl reports a socket's removal during clean-up,
  // OnSocket finds no entry and does nothing.
  for (const auto& [fd, watch] : watches_) loop_.UnwatchFd(watch);
  watches_.clear();
  curl_.reset();
  running_ = false;
  progress_ = nullptr;
  done_ = nullptr;
}

std::size_t HttpFetch::WriteCallback(char* data, std::size_t size, std::size_t count, void* self) {
  auto* fetch = static_cast<HttpFetch*>(self);
  const std::size_t n = size * count;
  // The inner min keeps the unsigned subtraction from wrapping. With a limit of 100 and 90 bytes
  // held, 10 more are accepted and 11 are refused.
  if (n > fetch->limits_.maxBytes - std::min(fetch->body_.size(), fetch->limits_.maxBytes)) {
    fetch->tooLarge_ = true;
    return 0;  // aborts the transfer
  }
  fetch->body_.insert(fetch->body_.end(), data, data + n);
  fetch->stall_.SetEnabled(true);  // counts again from this byte
  if (fetch->progress_) fetch->progress_(fetch->body_.size());
  return n;
}

int HttpFetch::SocketCallback(void*, int fd, int what, void* self, void*) {
  return static_cast<HttpFetch*>(self)->OnSocket(fd, what);
}

int HttpFetch::TimerCallback(void*, long timeoutMs, void* self) { return static_cast<HttpFetch*>(self)->OnTimer(timeoutMs); }

int HttpFetch::OnSocket(int fd, int what) {
  auto found = watches_.find(fd);
  if (what == CURL_POLL_REMOVE) {
    if (found != watches_.end()) {
      loop_.UnwatchFd(found->second);
      watches_.erase(found);
    }
    return 0;
  }
  short events = 0;
  if (what & CURL_POLL_IN) events |= kFdRead;
  if (what & CURL_POLL_OUT) events |= kFdWrite;
  // libcurl calls again for a known descriptor when its direction changes, so the existing watch
  // is altered rather than a second one added.
  if (found != watches_.end()) {
    loop_.SetFdEvents(found->second, events);
  } else {
    watches_[fd] = loop_.WatchFd(fd, events, [this, fd](short revents) {
      int actions = 0;
      if (revents & kFdRead) actions |= CURL_CSELECT_IN;
      if (revents & kFdWrite) actions |= CURL_CSELECT_OUT;
      if (revents & (kFdError | kFdHangUp)) actions |= CURL_CSELECT_ERR;
      Drive(fd, actions);
    });
  }
  return 0;
}

int HttpFetch::OnTimer(long timeoutMs) {
  // A negative timeout is libcurl's request to drop the timer.
  if (timeoutMs < 0) {
    timer_.SetEnabled(false);
  } else if (timeoutMs == 0) {
    // libcurl may not be re-entered from this callback: act on the next turn of the loop.
    timer_.SetEnabled(false);
    // Remembered so that the posted task does nothing if the transfer was cancelled or replaced by
    // one with another multi handle before it runs. The weak pointer is tested first, since this
    // may be gone by then.
    CURLM* multi = curl_ ? curl_->multi : nullptr;
    loop_.Post([this, multi, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.expired() && curl_ && curl_->multi == multi) Drive(CURL_SOCKET_TIMEOUT, 0);
    });
  } else {
    // The cap makes the long fit in an int. Firing early is harmless, as libcurl then sets a new
    // timeout.
    timer_.SetInterval(static_cast<int>(std::min<long>(timeoutMs, 1 << 30)));
    timer_.SetEnabled(true);
  }
  return 0;
}

void HttpFetch::Fail() {
  // Taken out first because Cancel clears done_. The call comes last, so the handler may start
  // another download.
  Done done = std::move(done_);
  Cancel();
  if (done) done(false, {});
}

void HttpFetch::Drive(int fd, int actions) {
  if (!curl_) return;
  int running = 0;
  curl_->lib.multi_socket_action(curl_->multi, fd, actions, &running);
  // The done handler may run in here and destroy this object, so nothing follows it.
  Finish();
}

void HttpFetch::Finish() {
  if (!curl_) return;
  int left = 0;
  while (CURLMsg* message = curl_->lib.multi_info_read(curl_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Worked out before Cancel, which frees the handles that message belongs to.
    const bool ok = message->data.result == CURLE_OK && !tooLarge_;
    std::vector<std::uint8_t> body = ok ? std::move(body_) : std::vector<std::uint8_t>{};
    Done done = std::move(done_);
    Cancel();
    // Last: the handler may start another download on this object.
    if (done) done(ok, std::move(body));
    // There is one easy handle, so one finished message ends the transfer; curl_ may already be
    // null or a new download's.
    return;
  }
}

}  // namespace kavo
