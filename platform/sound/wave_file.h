// Decoding of the WAV files the client plays, shared by the real device and the recording one,
// so that a test device refuses exactly the files the real one refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavo::sound {

struct Wave {
  int channels = 0;  // 1 or 2
  int rate = 0;      // frames per second
  std::vector<std::int16_t> samples;  // interleaved
  long Frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
};

// The whole file, read in chunks to its real end: the length its header claims is never trusted.
// Nothing when the file is missing or unreadable, is not a WAV file, has no frames, or has other
// than 1 or 2 channels.
std::optional<Wave> LoadWave(const std::string& path);

}  // namespace kavo::sound
