// A sound device for tests: it decodes files as the real one does but plays nothing, and logs
// each operation as a line of text, so that a test reads what a speaker would have heard. Its
// open, context, stop and volume can be made to fail.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sound/device.h"

namespace kavo::sound {

class RecordingDevice final : public Device {
 public:
  // Operations that fail while their flag is set.
  struct Failures {
    bool open = false;
    bool context = false;
    bool stop = false;
    bool volume = false;
  };

  // What the voice plays now: the file, whether looped, its volume.
  struct Sounding {
    std::string path;
    bool loop = false;
    long volume = kMaxVolume;
    bool operator==(const Sounding&) const = default;
  };

  bool Open() override;
  bool CreateContext() override;
  std::unique_ptr<Buffer> CreateBufferFromFile(const std::string& path) override;

  Failures fail;
  // One line per operation: "open", "context", "load <file>", "refuse <file>", "play <file> once",
  // "play <file> looped", "stop <file>", "rewind <file>", "volume <file> <mB>", "drop <file>";
  // a failing operation ends in " failed".
  std::vector<std::string> log;
  // Nothing when no buffer plays (none yet, stopped, or dropped while playing).
  std::optional<Sounding> playing;
  // The number of buffers alive.
  int buffers = 0;

 private:
  friend class RecordingBuffer;
  bool open_ = false;
  bool context_ = false;
  const void* attached_ = nullptr;
};

}  // namespace kavo::sound
