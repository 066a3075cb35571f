// OpenAL Soft reads its configuration once per process, so this main writes one before any test
// runs: the wave writer only, into a file of this run's own folder, in a format that keeps a
// played file's samples exactly (one channel at the files' rate, floats, no limiter, no dither).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/wave_writer.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  char tmpl[] = "/tmp/kavo-openal-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  kavo::testing::g_waveWriterFile = dir + "/out.wav";
  kavo::testing::WriteWaveWriterConfig(dir + "/alsoft.conf", kavo::testing::g_waveWriterFile);
  ::setenv("ALSOFT_CONF", (dir + "/alsoft.conf").c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(dir);
  return result;
}
