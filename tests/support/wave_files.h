// WAV files for the sound tests, written and read with libsndfile: tones of known samples, and
// the samples a device wrote, as floats.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavo::testing {

inline constexpr int kTestRate = 22050;

// A sine of freq Hz at amplitude (of 32767), frames long.
inline std::vector<std::int16_t> Tone(long frames, double freq, double amplitude = 16000) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
  for (long i = 0; i < frames; ++i)
    s[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * freq * i / kTestRate)));
  return s;
}

// Writes a 16-bit WAV file (interleaved samples), making its folder.
inline void WriteWave(const std::string& path, const std::vector<std::int16_t>& samples, int channels = 1,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SF_INFO info{};
  info.samplerate = kTestRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error("cannot write " + path);
  sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

// Every sample of a file as floats (−1..1); empty when it cannot be read. The device's writer may
// not have finished the header yet, so the samples are read to the file's real end.
inline std::vector<float> ReadSamples(const std::string& path, int* channels = nullptr, int* rate = nullptr) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  if (channels) *channels = info.channels;
  if (rate) *rate = info.samplerate;
  std::vector<float> out;
  std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    const sf_count_t got = sf_read_float(f, chunk.data(), static_cast<sf_count_t>(chunk.size()));
    if (got <= 0) break;
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
  }
  sf_close(f);
  return out;
}

}  // namespace kavo::testing
