/*
 * Decodes a WAV file to 16-bit samples through libsndfile's calls, giving nothing when the library
 * or the file cannot be used.
 */
#include "platform/sound/wave_file.h"

#include <array>
#include <memory>

#include "platform/sound/libraries.h"

namespace kavo::sound {
namespace {

// unique_ptr skips its deleter for a null pointer, so this runs only for a file that did open.
struct CloseFile {
  void operator()(SNDFILE* f) const { Sndfile()->sf_close(f); }
};

constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

std::optional<Wave> LoadWave(const std::string& path) {
  const SndfileCalls* sf = Sndfile();
  if (!sf) return std::nullopt;
  SF_INFO info{};
  std::unique_ptr<SNDFILE, CloseFile> file(sf->sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return std::nullopt;
  const int type = info.format & SF_FORMAT_TYPEMASK;
  if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) return std::nullopt;
  if (info.channels != 1 && info.channels != 2) return std::nullopt;
  if (info.samplerate <= 0) return std::nullopt;

  Wave wave;
  wave.channels = info.channels;
  wave.rate = info.samplerate;
  std::array<std::int16_t, kChunkFrames * 2> chunk{};
  for (;;) {
    // got counts frames, not samples: 4096 stereo frames are 8192 values, exactly what chunk
    // holds, and a short last read appends only what it filled.
    const sf_count_t got = sf->sf_readf_short(file.get(), chunk.data(), kChunkFrames);
    if (got <= 0) break;
    wave.samples.insert(wave.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  if (wave.samples.empty()) return std::nullopt;
  return wave;
}

}  // namespace kavo::sound
