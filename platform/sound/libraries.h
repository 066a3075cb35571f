// OpenAL Soft and libsndfile, opened when first needed rather than with the program: with the
// codecs libsndfile brings (FLAC, Vorbis, Opus, MP3...) and OpenAL's own (ALSA, sndio) they are a
// dozen libraries whose loading every start-up would wait for before its first line ran. OpenAL
// is opened on the device's opening thread; libsndfile there too once a device is found (a table
// without one never decodes a sound).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

namespace kavo::sound {

// The calls of OpenAL the device makes, by their own names.
struct OpenAlCalls {
  decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
  decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
  decltype(&::alcCreateContext) alcCreateContext = nullptr;
  decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
  decltype(&::alcGetCurrentContext) alcGetCurrentContext = nullptr;
  decltype(&::alcIsExtensionPresent) alcIsExtensionPresent = nullptr;
  decltype(&::alcGetProcAddress) alcGetProcAddress = nullptr;
  decltype(&::alcGetString) alcGetString = nullptr;
  decltype(&::alGetError) alGetError = nullptr;
  decltype(&::alGenSources) alGenSources = nullptr;
  decltype(&::alDeleteSources) alDeleteSources = nullptr;
  decltype(&::alSourcei) alSourcei = nullptr;
  decltype(&::alSourcef) alSourcef = nullptr;
  decltype(&::alSource3f) alSource3f = nullptr;
  decltype(&::alGetSourcei) alGetSourcei = nullptr;
  decltype(&::alSourcePlay) alSourcePlay = nullptr;
  decltype(&::alSourceStop) alSourceStop = nullptr;
  decltype(&::alSourceRewind) alSourceRewind = nullptr;
  decltype(&::alGenBuffers) alGenBuffers = nullptr;
  decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
  decltype(&::alBufferData) alBufferData = nullptr;
};

// The calls of libsndfile the decoder makes.
struct SndfileCalls {
  decltype(&::sf_open) sf_open = nullptr;
  decltype(&::sf_close) sf_close = nullptr;
  decltype(&::sf_readf_short) sf_readf_short = nullptr;
};

// Opened at the first call (from any thread; later calls wait for the first); null when the
// library or one of its calls cannot be had, and then there is no sound.
const OpenAlCalls* OpenAl();
const SndfileCalls* Sndfile();

}  // namespace kavo::sound
