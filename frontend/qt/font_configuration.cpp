#include "frontend/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/process/spare_processor.h"

namespace kavo::qt {
namespace {

struct Reader {
  std::mutex lock;
  std::thread thread;
  // Set once the thread has been joined; the fonts' every use asks, so it is read without the lock.
  std::atomic<bool> done{false};
  // Joined at the program's end should nothing have asked for fonts.
  ~Reader() { Join(); }
  void Join() {
    std::lock_guard<std::mutex> hold(lock);
    if (thread.joinable()) thread.join();
    done = true;
  }
};

Reader& TheReader() {
  static Reader reader;
  return reader;
}

}  // namespace

void ReadFontConfigurationAhead() {
  Reader& r = TheReader();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.thread.joinable() || r.done) return;
  try {
    r.thread = std::thread([] { FcInit(); });
    KeepOffThisProcessor(r.thread);
  } catch (const std::system_error&) {
    // No thread to be had: the font database reads the configuration itself when first asked.
  }
}

void AwaitFontConfiguration() {
  Reader& r = TheReader();
  if (!r.done.load(std::memory_order_acquire)) r.Join();
}

}  // namespace kavo::qt
