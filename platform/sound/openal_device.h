// The device on the default output of OpenAL Soft. One source, relative to the listener and at
// its place, is the one voice: a buffer that plays takes the source over, and the buffer that
// held it goes quiet. Several devices may live in one process (tests make one per client), so
// each makes its own context current before it touches OpenAL.
//
// A device that mixes nothing still wakes its mixer many times a second, so the device is paused
// while its voice is silent: from its opening until the first sound, and again once a sound has
// ended or stopped and the voice stayed silent for a moment (the output's own buffer plays out
// meanwhile). The next sound resumes it. A thread of the device's own waits for the ends. OpenAL
// Soft's wave writer (the tests' output) is never paused: it cannot go on with its file after one.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/sound/device.h"

namespace kavo::sound {

class OpenAlBuffer;

class OpenAlDevice final : public Device {
 public:
  // How long the voice stays silent before the device is paused.
  static constexpr std::chrono::milliseconds kQuietBeforePause{1000};

  // Starts opening the default device and making its context at once, on a thread of its own;
  // Open waits for it, and CreateContext takes the context it made.
  explicit OpenAlDevice(std::chrono::milliseconds quietBeforePause = kQuietBeforePause);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  bool Open() override;
  bool CreateContext() override;
  std::unique_ptr<Buffer> CreateBufferFromFile(const std::string& path) override;

  // Whether the device is paused now (its mixer does not run).
  bool Resting() const;

 private:
  friend class OpenAlBuffer;
  bool MakeCurrent() const;
  // The watcher's loop: pauses the device once the voice has been silent for the quiet time.
  void Watch();
  // Resumes a paused device; called with the handles' lock held, before a sound starts.
  void Wake();
  // Tells the watcher the voice changed; called with the handles' lock held.
  void Changed();

  // OpenAL's device and context, the watcher and its lock, kept out of this header.
  struct Handles;
  std::unique_ptr<Handles> al_;
  const std::chrono::milliseconds quiet_;
  unsigned source_ = 0;
  bool haveSource_ = false;
  // The buffer the source holds, if any, and whether it was last started looped.
  const OpenAlBuffer* attached_ = nullptr;
  bool looping_ = false;
};

}  // namespace kavo::sound
