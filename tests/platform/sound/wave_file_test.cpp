// Which files the device takes: whole WAV files of one or two channels, read to their real end
// whatever their header says; anything else is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sound/device.h"
#include "platform/sound/wave_file.h"
#include "tests/support/wave_files.h"

namespace kavo::sound {
namespace {

// Each test works in a new folder of its own, so a file name used in one test cannot meet a
// leftover from another.
class WaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the template has to be a writable array.
    char tmpl[] = "/tmp/kavo-wave-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

TEST_F(WaveFileTest, MonoAndStereoLoadWhole) {
  const auto mono = testing::Tone(30000, 440);  // more than one read's chunk
  testing::WriteWave(Path("mono.wav"), mono);
  const auto wave = LoadWave(Path("mono.wav"));
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->channels, 1);
  EXPECT_EQ(wave->rate, testing::kTestRate);
  EXPECT_EQ(wave->samples, mono);

  auto stereo = testing::Tone(9000, 300);
  testing::WriteWave(Path("stereo.wav"), stereo, 2);
  const auto two = LoadWave(Path("stereo.wav"));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->channels, 2);
  // The samples of both channels are interleaved: 9000 values make 4500 frames.
  EXPECT_EQ(two->Frames(), 4500);
  EXPECT_EQ(two->samples, stereo);
}

TEST_F(WaveFileTest, AHeaderThatClaimsMoreThanTheFileHoldsGivesWhatIsThere) {
  const auto tone = testing::Tone(4000, 440);
  testing::WriteWave(Path("cut.wav"), tone);
  // Cut the file after 1000 samples; its header still claims 4000.
  std::filesystem::resize_file(Path("cut.wav"), 44 + 2000);
  const auto wave = LoadWave(Path("cut.wav"));
  ASSERT_TRUE(wave);
  // The 2000 bytes kept after the 44-byte header are 1000 samples of 16 bits. Just these must come
  // back, neither padded to 4000 nor refused.
  EXPECT_EQ(wave->samples, std::vector<std::int16_t>(tone.begin(), tone.begin() + 1000));
}

TEST_F(WaveFileTest, OtherFilesAreRefused) {
  testing::WriteWave(Path("three.wav"), testing::Tone(3000, 440), 3);
  testing::WriteWave(Path("empty.wav"), {});
  testing::WriteWave(Path("sound.aiff"), testing::Tone(3000, 440), 1, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  std::ofstream(Path("text.wav")) << "RIFF but not really a sound file";
  // Each name stands for one reason to refuse: too many channels, no samples, a sound file of
  // another format, a RIFF start with no sound behind it, and a file that was never written.
  for (const char* name : {"three.wav", "empty.wav", "sound.aiff", "text.wav", "missing.wav"}) {
    EXPECT_FALSE(LoadWave(Path(name))) << name;
  }
  // The path exists, so a test for existence alone would let it through.
  EXPECT_FALSE(LoadWave(dir_)) << "a folder";
}

TEST(Gain, HundredthsOfADecibel) {
  EXPECT_DOUBLE_EQ(GainOf(0), 1.0);
  // The gain is 10^(v/2000): -3000 gives 10^-1.5, -600 gives 10^-0.3, about half, and the lowest
  // volume, -10000, gives 10^-5 and not zero.
  EXPECT_NEAR(GainOf(-3000), 0.0316228, 1e-6);
  EXPECT_NEAR(GainOf(-600), 0.501187, 1e-6);
  EXPECT_NEAR(GainOf(-10000), 1e-5, 1e-12);
}

}  // namespace
}  // namespace kavo::sound
