// The configuration of OpenAL Soft's wave writer under which a played file's samples reach the
// writer's file unchanged: one channel at 22050 Hz, 32-bit floats, no output limiter, no dither.
#pragma once

#include <fstream>
#include <string>

namespace kavo::testing {

inline std::string g_waveWriterFile;

inline void WriteWaveWriterConfig(const std::string& configPath, const std::string& outputFile) {
  std::ofstream(configPath) << "[general]\n"
                               "drivers=wave\n"
                               "channels=mono\n"
                               "frequency=22050\n"
                               "sample-type=float32\n"
                               "output-limiter=false\n"
                               "dither=false\n"
                               "[wave]\n"
                               "file="
                            << outputFile << "\n";
}

}  // namespace kavo::testing
