#include "frontend/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/process/spare_processor.h"

namespace kavo::qt {
namespace {

// Constant-initialized, so the pre-initializers may use it before any constructor has run.
struct Reader {
  std::mutex lock;
  pthread_t thread{};
  bool reading = false;  // a thread was made and is not joined yet
  // Set once the thread has been joined; the fonts' every use asks, so it is read without the lock.
  std::atomic<bool> done{false};
  // Joined at the program's end should nothing have asked for fonts.
  ~Reader() { Join(); }
  void Join() {
    std::lock_guard<std::mutex> hold(lock);
    if (reading) pthread_join(thread, nullptr);
    reading = false;
    done.store(true, std::memory_order_release);
  }
};

constinit Reader reader;

void* Read(void*) {
  FcInit();
  return nullptr;
}

void Start() {
  std::lock_guard<std::mutex> hold(reader.lock);
  if (reader.reading || reader.done.load(std::memory_order_relaxed)) return;
  // No thread to be had: the font database reads the configuration itself when first asked (or a
  // later call tries again).
  if (pthread_create(&reader.thread, nullptr, &Read, nullptr) != 0) return;
  reader.reading = true;
  KeepOffThisProcessor(reader.thread);
}

}  // namespace

void ReadFontConfigurationAhead() { Start(); }

void ReadFontConfigurationAheadBeforeInitializers(char** environment) {
  // The C library's initializer later stores this same pointer.
  if (environ == nullptr) environ = environment;
  Start();
}

void AwaitFontConfiguration() {
  if (!reader.done.load(std::memory_order_acquire)) reader.Join();
}

}  // namespace kavo::qt
