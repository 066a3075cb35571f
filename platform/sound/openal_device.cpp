#include "platform/sound/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <future>
#include <limits>

#include "platform/sound/wave_file.h"

namespace kavo::sound {

struct OpenAlDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The default device, opened beside the program's start-up: finding the sound server (or
  // finding there is none) takes a good part of a start-up's milliseconds.
  std::future<ALCdevice*> opening;
};

class OpenAlBuffer final : public Buffer {
 public:
  OpenAlBuffer(OpenAlDevice& device, ALuint buffer) : device_(device), buffer_(buffer) {}
  ~OpenAlBuffer() override {
    if (!device_.MakeCurrent()) return;
    if (Attached()) {
      alSourceStop(device_.source_);
      alSourcei(device_.source_, AL_BUFFER, 0);
      device_.attached_ = nullptr;
    }
    alDeleteBuffers(1, &buffer_);
  }
  OpenAlBuffer(const OpenAlBuffer&) = delete;
  OpenAlBuffer& operator=(const OpenAlBuffer&) = delete;

  bool Play(bool loop) override {
    if (!device_.MakeCurrent()) return false;
    alGetError();
    const ALuint source = device_.source_;
    if (!Attached()) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer_));
      device_.attached_ = this;
    }
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, static_cast<ALfloat>(gain_));
    alSourcePlay(source);
    return alGetError() == AL_NO_ERROR;
  }

  bool Stop() override { return OnSource([](ALuint source) { alSourceStop(source); }); }
  bool Rewind() override { return OnSource([](ALuint source) { alSourceRewind(source); }); }

  bool SetVolume(long hundredthsOfDb) override {
    if (hundredthsOfDb < kMinVolume || hundredthsOfDb > kMaxVolume) return false;
    gain_ = GainOf(hundredthsOfDb);
    const auto gain = static_cast<ALfloat>(gain_);
    return OnSource([gain](ALuint source) { alSourcef(source, AL_GAIN, gain); });
  }

 private:
  bool Attached() const { return device_.attached_ == this; }
  // One call on the source while this buffer holds it; a buffer that does not is quiet already.
  template <typename Op>
  bool OnSource(Op op) {
    if (!Attached()) return true;
    if (!device_.MakeCurrent()) return false;
    alGetError();
    op(device_.source_);
    return alGetError() == AL_NO_ERROR;
  }

  OpenAlDevice& device_;
  ALuint buffer_;
  double gain_ = 1.0;
};

OpenAlDevice::OpenAlDevice() : al_(std::make_unique<Handles>()) {
  al_->opening = std::async(std::launch::async, [] { return alcOpenDevice(nullptr); });
}

OpenAlDevice::~OpenAlDevice() {
  if (al_->opening.valid())
    if (ALCdevice* unused = al_->opening.get()) alcCloseDevice(unused);
  if (al_->context) {
    if (MakeCurrent() && haveSource_) alDeleteSources(1, &source_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al_->context);
  }
  if (al_->device) alcCloseDevice(al_->device);
}

bool OpenAlDevice::Open() {
  if (!al_->device && al_->opening.valid()) al_->device = al_->opening.get();
  if (!al_->device) al_->device = alcOpenDevice(nullptr);
  return al_->device != nullptr;
}

bool OpenAlDevice::CreateContext() {
  if (!al_->device) return false;
  if (!al_->context) al_->context = alcCreateContext(al_->device, nullptr);
  if (!al_->context || !MakeCurrent()) return false;
  if (haveSource_) return true;
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) return false;
  haveSource_ = true;
  // At the listener's own place, so nothing of the 3-D model changes the sound.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  return alGetError() == AL_NO_ERROR;
}

std::unique_ptr<Buffer> OpenAlDevice::CreateBufferFromFile(const std::string& path) {
  if (!haveSource_ || !MakeCurrent()) return nullptr;
  std::optional<Wave> wave = LoadWave(path);
  if (!wave) return nullptr;
  const std::size_t bytes = wave->samples.size() * sizeof(std::int16_t);
  if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) return nullptr;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  const ALenum format = wave->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, wave->samples.data(), static_cast<ALsizei>(bytes),
               wave->rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return nullptr;
  }
  return std::make_unique<OpenAlBuffer>(*this, buffer);
}

bool OpenAlDevice::MakeCurrent() const {
  ALCcontext* context = al_->context;
  return context && (alcGetCurrentContext() == context || alcMakeContextCurrent(context) == ALC_TRUE);
}

}  // namespace kavo::sound
