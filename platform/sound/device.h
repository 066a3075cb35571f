// The sound device in place of DirectSound: the default output with one replaceable voice. A
// buffer holds one WAV file, loaded whole; it plays once or looped, stops, rewinds and takes a
// volume in hundredths of a decibel. Every operation says whether it succeeded, because the
// callers switch their voice setting off when the device fails them.
#pragma once

#include <memory>
#include <string>

namespace kavo::sound {

// The quietest volume a buffer takes and full volume, in hundredths of a decibel.
constexpr long kMinVolume = -10000;
constexpr long kMaxVolume = 0;

// The amplitude factor of a volume: 10^(mB / 2000), so −3000 is 30 dB down.
double GainOf(long hundredthsOfDb);

class Buffer {
 public:
  virtual ~Buffer() = default;
  // Starts the sound from its current position, replacing whatever the device's voice played.
  virtual bool Play(bool loop) = 0;
  virtual bool Stop() = 0;
  // The next Play starts at the beginning.
  virtual bool Rewind() = 0;
  // kMinVolume..kMaxVolume; anything else is refused. A new buffer starts at full volume.
  virtual bool SetVolume(long hundredthsOfDb) = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  // Opens the default output device.
  virtual bool Open() = 0;
  // The device's context and its one voice; needed before any buffer can be made.
  virtual bool CreateContext() = 0;
  // A buffer holding the whole of a WAV file of 1 or 2 channels; null when the device is not
  // ready or the file is missing, unreadable, empty or of another kind.
  virtual std::unique_ptr<Buffer> CreateBufferFromFile(const std::string& path) = 0;
};

// No output at all: opening fails, as on a machine without a sound card.
class NoDevice final : public Device {
 public:
  bool Open() override { return false; }
  bool CreateContext() override { return false; }
  std::unique_ptr<Buffer> CreateBufferFromFile(const std::string&) override { return nullptr; }
};

}  // namespace kavo::sound
