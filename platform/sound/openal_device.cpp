#include "platform/sound/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/sound/libraries.h"
#include "platform/sound/wave_file.h"

namespace kavo::sound {
namespace {

// The library's calls, once a device of it exists (so the library is open).
const OpenAlCalls& Al() { return *OpenAl(); }

// Whether the device may be paused while silent. Not OpenAL Soft's wave writer: its file is
// written on from the header's place after a pause, so a resumed writer spoils its own file.
bool CanRest(ALCdevice* device) {
  const ALCchar* name = Al().alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (name && std::string_view(name) == "Wave File Writer") return false;
  return Al().alcIsExtensionPresent(device, "ALC_SOFT_pause_device") &&
         Al().alcIsExtensionPresent(device, "ALC_EXT_thread_local_context");
}

}  // namespace

struct OpenAlDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The default device and its context, made beside the program's start-up: finding the sound
  // server (or finding there is none) and readying a context's mixer take a good part of a
  // start-up's milliseconds. The thread fills in the handles; Open waits for it.
  std::future<void> opening;

  // Pausing while silent, when the library offers it: the device's pause and resume, and a
  // context of the watcher thread's own, so it reads the source whatever context the program's
  // thread has made current.
  LPALCDEVICEPAUSESOFT pause = nullptr;
  LPALCDEVICERESUMESOFT resume = nullptr;
  PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
  // Guards the voice's state between the program's thread and the watcher.
  mutable std::mutex lock;
  std::condition_variable changed;
  std::thread watcher;
  bool paused = false;
  bool ending = false;
  // Counts the plays and stops, so the watcher sees a change it slept through.
  unsigned changes = 0;

  // Opens the default device and, where it may rest, pauses it until the first sound (so that the
  // context made next starts no mixer). False without a device.
  bool OpenDevice() {
    if (const OpenAlCalls* al = OpenAl()) device = al->alcOpenDevice(nullptr);
    if (!device) return false;
    if (CanRest(device)) {
      pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(Al().alcGetProcAddress(device, "alcDevicePauseSOFT"));
      resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(Al().alcGetProcAddress(device, "alcDeviceResumeSOFT"));
      setThreadContext =
          reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(Al().alcGetProcAddress(device, "alcSetThreadContext"));
      if (pause && resume && setThreadContext) {
        std::lock_guard<std::mutex> hold(lock);
        pause(device);
        paused = true;
      } else {
        pause = nullptr;
      }
    }
    return true;
  }
};

class OpenAlBuffer final : public Buffer {
 public:
  OpenAlBuffer(OpenAlDevice& device, ALuint buffer, long frames, int rate)
      : device_(device), buffer_(buffer), frames_(frames), rate_(rate) {}
  ~OpenAlBuffer() override {
    if (!device_.MakeCurrent()) return;
    std::lock_guard<std::mutex> hold(device_.al_->lock);
    if (Attached()) {
      Al().alSourceStop(device_.source_);
      Al().alSourcei(device_.source_, AL_BUFFER, 0);
      device_.attached_ = nullptr;
      device_.Changed();
    }
    Al().alDeleteBuffers(1, &buffer_);
  }
  OpenAlBuffer(const OpenAlBuffer&) = delete;
  OpenAlBuffer& operator=(const OpenAlBuffer&) = delete;

  bool Play(bool loop) override {
    if (!device_.MakeCurrent()) return false;
    std::lock_guard<std::mutex> hold(device_.al_->lock);
    device_.Wake();
    Al().alGetError();
    const ALuint source = device_.source_;
    if (!Attached()) {
      Al().alSourceStop(source);
      Al().alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer_));
      device_.attached_ = this;
    }
    Al().alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Al().alSourcef(source, AL_GAIN, static_cast<ALfloat>(gain_));
    Al().alSourcePlay(source);
    device_.looping_ = loop;
    device_.Changed();
    return Al().alGetError() == AL_NO_ERROR;
  }

  bool Stop() override {
    return OnSource([this](ALuint source) {
      Al().alSourceStop(source);
      device_.Changed();
    });
  }
  bool Rewind() override { return OnSource([](ALuint source) { Al().alSourceRewind(source); }); }

  bool SetVolume(long hundredthsOfDb) override {
    if (hundredthsOfDb < kMinVolume || hundredthsOfDb > kMaxVolume) return false;
    gain_ = GainOf(hundredthsOfDb);
    const auto gain = static_cast<ALfloat>(gain_);
    return OnSource([gain](ALuint source) { Al().alSourcef(source, AL_GAIN, gain); });
  }

 private:
  bool Attached() const { return device_.attached_ == this; }
  // One call on the source while this buffer holds it; a buffer that does not is quiet already.
  template <typename Op>
  bool OnSource(Op op) {
    if (!Attached()) return true;
    if (!device_.MakeCurrent()) return false;
    std::lock_guard<std::mutex> hold(device_.al_->lock);
    Al().alGetError();
    op(device_.source_);
    return Al().alGetError() == AL_NO_ERROR;
  }

  friend class OpenAlDevice;
  OpenAlDevice& device_;
  ALuint buffer_;
  const long frames_;
  const int rate_;
  double gain_ = 1.0;
};

OpenAlDevice::OpenAlDevice(std::chrono::milliseconds quietBeforePause)
    : al_(std::make_unique<Handles>()), quiet_(quietBeforePause) {
  al_->opening = std::async(std::launch::async, [h = al_.get()] {
    if (!h->OpenDevice()) return;
    // A device plays files: their decoder is opened here too, not at the first sound.
    Sndfile();
    h->context = Al().alcCreateContext(h->device, nullptr);
  });
}

OpenAlDevice::~OpenAlDevice() {
  if (al_->opening.valid()) al_->opening.get();
  if (al_->watcher.joinable()) {
    {
      std::lock_guard<std::mutex> hold(al_->lock);
      al_->ending = true;
    }
    al_->changed.notify_all();
    al_->watcher.join();
  }
  if (al_->context) {
    if (MakeCurrent() && haveSource_) Al().alDeleteSources(1, &source_);
    Al().alcMakeContextCurrent(nullptr);
    Al().alcDestroyContext(al_->context);
  }
  if (al_->device) Al().alcCloseDevice(al_->device);
}

bool OpenAlDevice::Open() {
  if (al_->opening.valid()) {
    // The opening thread's answer stands: on a machine without sound, a second search would only
    // cost the start-up as much again.
    al_->opening.get();
    return al_->device != nullptr;
  }
  return al_->device || al_->OpenDevice();
}

bool OpenAlDevice::CreateContext() {
  // Not before Open: until then the opening thread may still be filling in the handles.
  if (al_->opening.valid() || !al_->device) return false;
  if (!al_->context) al_->context = Al().alcCreateContext(al_->device, nullptr);
  if (!al_->context || !MakeCurrent()) return false;
  if (haveSource_) return true;
  Al().alGetError();
  Al().alGenSources(1, &source_);
  if (Al().alGetError() != AL_NO_ERROR) return false;
  haveSource_ = true;
  // At the listener's own place, so nothing of the 3-D model changes the sound.
  Al().alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  Al().alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  Al().alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  if (Al().alGetError() != AL_NO_ERROR) return false;
  if (al_->pause) al_->watcher = std::thread([this] { Watch(); });
  return true;
}

std::unique_ptr<Buffer> OpenAlDevice::CreateBufferFromFile(const std::string& path) {
  if (!haveSource_ || !MakeCurrent()) return nullptr;
  std::optional<Wave> wave = LoadWave(path);
  if (!wave) return nullptr;
  const std::size_t bytes = wave->samples.size() * sizeof(std::int16_t);
  if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) return nullptr;
  Al().alGetError();
  ALuint buffer = 0;
  Al().alGenBuffers(1, &buffer);
  if (Al().alGetError() != AL_NO_ERROR) return nullptr;
  const ALenum format = wave->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  Al().alBufferData(buffer, format, wave->samples.data(), static_cast<ALsizei>(bytes), wave->rate);
  if (Al().alGetError() != AL_NO_ERROR) {
    Al().alDeleteBuffers(1, &buffer);
    return nullptr;
  }
  return std::make_unique<OpenAlBuffer>(*this, buffer, wave->Frames(), wave->rate);
}

bool OpenAlDevice::Resting() const {
  std::lock_guard<std::mutex> hold(al_->lock);
  return al_->paused;
}

void OpenAlDevice::Wake() {
  if (!al_->paused) return;
  al_->resume(al_->device);
  al_->paused = false;
}

void OpenAlDevice::Changed() {
  ++al_->changes;
  al_->changed.notify_all();
}

void OpenAlDevice::Watch() {
  using Clock = std::chrono::steady_clock;
  // Read again this soon at the least, should the mixer lag behind the sound's end.
  constexpr std::chrono::milliseconds kRecheck{20};
  al_->setThreadContext(al_->context);
  std::unique_lock<std::mutex> hold(al_->lock);
  while (!al_->ending) {
    const unsigned seen = al_->changes;
    const auto changedSince = [&] { return al_->ending || al_->changes != seen; };
    if (al_->paused) {
      al_->changed.wait(hold, changedSince);
      continue;
    }
    ALint state = AL_STOPPED;
    Al().alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
      if (looping_ || !attached_) {
        // A loop plays on until it is stopped or replaced.
        al_->changed.wait(hold, changedSince);
        continue;
      }
      ALint offset = 0;
      Al().alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
      const long left = attached_->frames_ - offset;
      const auto untilEnd = std::chrono::milliseconds(left > 0 ? left * 1000 / attached_->rate_ : 0);
      al_->changed.wait_until(hold, Clock::now() + std::max(untilEnd, kRecheck), changedSince);
      continue;
    }
    // Silent: the device rests once the voice has stayed so for the quiet time.
    if (al_->changed.wait_until(hold, Clock::now() + quiet_, changedSince)) continue;
    al_->pause(al_->device);
    al_->paused = true;
  }
  al_->setThreadContext(nullptr);
}

bool OpenAlDevice::MakeCurrent() const {
  ALCcontext* context = al_->context;
  return context && (Al().alcGetCurrentContext() == context || Al().alcMakeContextCurrent(context) == ALC_TRUE);
}

}  // namespace kavo::sound
