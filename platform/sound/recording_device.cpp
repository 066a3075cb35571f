/*
 * Turns each sound call into a log line and a little state on the device. The device must be
 * opened and then given a context before it hands out buffers. Each buffer keeps a reference to
 * the device and writes to its log, its count and its one voice, so the device must outlive its
 * buffers. The voice belongs to the buffer that played last.
 */
#include "platform/sound/recording_device.h"

#include "platform/sound/wave_file.h"

namespace kavo::sound {

class RecordingBuffer final : public Buffer {
 public:
  RecordingBuffer(RecordingDevice& device, std::string path) : device_(device), path_(std::move(path)) {
    ++device_.buffers;
  }
  ~RecordingBuffer() override {
    device_.log.push_back("drop " + path_);
    if (Attached()) {
      device_.attached_ = nullptr;
      device_.playing.reset();
    }
    --device_.buffers;
  }
  RecordingBuffer(const RecordingBuffer&) = delete;
  RecordingBuffer& operator=(const RecordingBuffer&) = delete;

  bool Play(bool loop) override {
    device_.log.push_back("play " + path_ + (loop ? " looped" : " once"));
    device_.attached_ = this;
    device_.playing = RecordingDevice::Sounding{path_, loop, volume_};
    return true;
  }
  bool Stop() override {
    if (device_.fail.stop) {
      device_.log.push_back("stop " + path_ + " failed");
      return false;
    }
    device_.log.push_back("stop " + path_);
    // A buffer that lost the voice to a later Play still logs and succeeds here, but must not
    // silence the newer sound.
    if (Attached()) device_.playing.reset();
    return true;
  }
  bool Rewind() override {
    device_.log.push_back("rewind " + path_);
    return true;
  }
  bool SetVolume(long hundredthsOfDb) override {
    const std::string line = "volume " + path_ + " " + std::to_string(hundredthsOfDb);
    if (device_.fail.volume || hundredthsOfDb < kMinVolume || hundredthsOfDb > kMaxVolume) {
      device_.log.push_back(line + " failed");
      return false;
    }
    device_.log.push_back(line);
    volume_ = hundredthsOfDb;
    // Stop empties playing but leaves the buffer attached, so both are checked; the level kept in
    // volume_ serves the next Play.
    if (Attached() && device_.playing) device_.playing->volume = volume_;
    return true;
  }

 private:
  bool Attached() const { return device_.attached_ == this; }

  RecordingDevice& device_;
  std::string path_;
  long volume_ = kMaxVolume;
};

bool RecordingDevice::Open() {
  if (fail.open) {
    log.push_back("open failed");
    return false;
  }
  log.push_back("open");
  open_ = true;
  return true;
}

bool RecordingDevice::CreateContext() {
  if (fail.context || !open_) {
    log.push_back("context failed");
    return false;
  }
  log.push_back("context");
  context_ = true;
  return true;
}

std::unique_ptr<Buffer> RecordingDevice::CreateBufferFromFile(const std::string& path) {
  // The decoded samples are dropped at once: the file is read only to learn whether it loads.
  if (!context_ || !LoadWave(path)) {
    log.push_back("refuse " + path);
    return nullptr;
  }
  log.push_back("load " + path);
  return std::make_unique<RecordingBuffer>(*this, path);
}

}  // namespace kavo::sound
