/*
 * Loads two sound libraries at run time and fills a table of function pointers for each. Both
 * accessors work alike: a static initializer opens the library, looks up each call by name through
 * Find, and keeps either the full table or null. That answer stands for the rest of the run, so a
 * failed load is not tried again.
 */
#include "platform/sound/libraries.h"

#include <dlfcn.h>

namespace kavo::sound {
namespace {

template <typename F>
bool Find(void* library, const char* name, F& function) {
  // F is deduced from the table's field, so the cast takes its signature from the library's own
  // header.
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const OpenAlCalls* OpenAl() {
  static const OpenAlCalls* const calls = []() -> const OpenAlCalls* {
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails the open instead
    // of a later call. The handle is never closed, which keeps the pointers in the table valid.
    void* so = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!so) return nullptr;
    static OpenAlCalls c;
    const bool found =
        Find(so, "alcOpenDevice", c.alcOpenDevice) && Find(so, "alcCloseDevice", c.alcCloseDevice) &&
        Find(so, "alcCreateContext", c.alcCreateContext) && Find(so, "alcDestroyContext", c.alcDestroyContext) &&
        Find(so, "alcMakeContextCurrent", c.alcMakeContextCurrent) &&
        Find(so, "alcGetCurrentContext", c.alcGetCurrentContext) &&
        Find(so, "alcIsExtensionPresent", c.alcIsExtensionPresent) &&
        Find(so, "alcGetProcAddress", c.alcGetProcAddress) && Find(so, "alcGetString", c.alcGetString) &&
        Find(so, "alGetError", c.alGetError) && Find(so, "alGenSources", c.alGenSources) &&
        Find(so, "alDeleteSources", c.alDeleteSources) && Find(so, "alSourcei", c.alSourcei) &&
        Find(so, "alSourcef", c.alSourcef) && Find(so, "alSource3f", c.alSource3f) &&
        Find(so, "alGetSourcei", c.alGetSourcei) && Find(so, "alSourcePlay", c.alSourcePlay) &&
        Find(so, "alSourceStop", c.alSourceStop) && Find(so, "alSourceRewind", c.alSourceRewind) &&
        Find(so, "alGenBuffers", c.alGenBuffers) && Find(so, "alDeleteBuffers", c.alDeleteBuffers) &&
        Find(so, "alBufferData", c.alBufferData);
    // A partly filled table is never handed out, so callers need to test only the table pointer.
    return found ? &c : nullptr;
  }();
  return calls;
}

const SndfileCalls* Sndfile() {
  static const SndfileCalls* const calls = []() -> const SndfileCalls* {
    void* so = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!so) return nullptr;
    static SndfileCalls c;
    const bool found = Find(so, "sf_open", c.sf_open) && Find(so, "sf_close", c.sf_close) &&
                       Find(so, "sf_readf_short", c.sf_readf_short);
    return found ? &c : nullptr;
  }();
  return calls;
}

}  // namespace kavo::sound
