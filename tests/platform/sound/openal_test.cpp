// The real library: OpenAL Soft plays into its wave writer's file, in real time, and the test reads
// what a speaker would have got.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/openal_device.h"
#include "tests/support/wave_files.h"
#include "tests/support/wave_writer.h"

namespace kavo::sound {
namespace {

using namespace std::chrono_literals;

// Each TEST_F opens a device of its own, writes and plays files through it, and then calls
// Output() once, which closes the device for good. A buffer still alive by then has to be moved
// into buffers_ first, so that it goes before the device that made it.
class OpenAlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input files go next to the writer's output, in the folder that main makes before the
    // tests and removes after them, so the fixture has nothing to clean up.
    dir_ = std::filesystem::path(testing::g_waveWriterFile).parent_path().string();
    device_ = std::make_unique<OpenAlDevice>();
    ASSERT_TRUE(device_->Open());
    ASSERT_TRUE(device_->CreateContext());
  }

  std::unique_ptr<Buffer> Load(const std::string& name, const std::vector<std::int16_t>& samples) {
    const std::string path = dir_ + "/" + name;
    testing::WriteWave(path, samples);
    return device_->CreateBufferFromFile(path);
  }

  // Closes the device, which finishes the writer's file, and reads it.
  std::vector<float> Output() {
    // The order matters: the buffers belong to the device's context, so they are dropped while it
    // still exists.
    buffers_.clear();
    device_.reset();
    int channels = 0, rate = 0;
    std::vector<float> out = testing::ReadSamples(testing::g_waveWriterFile, &channels, &rate);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, testing::kTestRate);
    return out;
  }

  // Gives out.size() when the whole output is silent, so a caller must check the index before
  // using it.
  static std::size_t FirstSound(const std::vector<float>& out) {
    std::size_t i = 0;
    while (i < out.size() && out[i] == 0.0f) ++i;
    return i;
  }
  // Where the file's first sample lies in the output (a tone starts with one silent sample).
  static std::size_t Start(const std::vector<float>& out) {
    const std::size_t i = FirstSound(out);
    // With the first non-zero sample at 513 the file began at 512. A wholly silent output gives
    // its last index, so the length checks in the tests fail instead of comparing silence.
    return i > 0 ? i - 1 : 0;
  }

  // A 16-bit value divided by a power of two is exact in a float (16384 gives 0.5, -32768 gives
  // -1), which is why the tests can compare with ASSERT_EQ.
  static float AsFloat(std::int16_t s) { return static_cast<float>(s) / 32768.0f; }

  std::string dir_;
  std::unique_ptr<OpenAlDevice> device_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

TEST_F(OpenAlTest, ATonesSamplesReachTheOutputUnchanged) {
  const auto tone = testing::Tone(4410, 440);  // 0.2 s
  auto buffer = Load("tone.wav", tone);
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->Play(false));
  // The output advances in real time, so the wait must cover the 0.2 s tone, the start-up delay
  // and some silence after it.
  std::this_thread::sleep_for(400ms);
  buffers_.push_back(std::move(buffer));
  const std::vector<float> out = Output();
  const std::size_t start = Start(out);
  // The 100 extra samples make sure that the silence loop at the end has something to look at.
  ASSERT_GE(out.size(), start + tone.size() + 100);
  for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_EQ(out[start + i], AsFloat(tone[i])) << i;
  // Played once: silence after its end.
  for (std::size_t i = start + tone.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST_F(OpenAlTest, ALoopRepeatsPastItsLength) {
  const auto tone = testing::Tone(2205, 300);  // 0.1 s, a whole number of periods
  auto buffer = Load("loop.wav", tone);
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->Play(true));
  // Three rounds take 0.3 s; the rest of the wait is room for the start.
  std::this_thread::sleep_for(450ms);
  buffers_.push_back(std::move(buffer));
  const std::vector<float> out = Output();
  const std::size_t start = Start(out);
  ASSERT_GE(out.size(), start + 3 * tone.size());
  // Sample 2205 is compared with tone[0] again, so a gap or a doubled sample where the rounds meet
  // would shift what follows and fail here.
  for (std::size_t i = 0; i < 3 * tone.size(); ++i) ASSERT_EQ(out[start + i], AsFloat(tone[i % tone.size()])) << i;
}

TEST_F(OpenAlTest, VolumeZeroIsThirtyDecibelsDown) {
  const auto tone = testing::Tone(11025, 440, 30000);  // 0.5 s
  auto buffer = Load("quiet.wav", tone);
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->SetVolume(-3000));
  // Volumes outside -10000 to 0 are refused and must leave the earlier -3000 in force, since the
  // gain is measured after these two calls.
  EXPECT_FALSE(buffer->SetVolume(1));
  EXPECT_FALSE(buffer->SetVolume(-10001));
  ASSERT_TRUE(buffer->Play(false));
  std::this_thread::sleep_for(700ms);
  buffers_.push_back(std::move(buffer));
  const std::vector<float> out = Output();
  const std::size_t start = Start(out);
  ASSERT_GE(out.size(), start + tone.size());
  // -3000 hundredths are -30 dB, and 10^(-30/20) = 10^-1.5, about 0.0316.
  const double gain = std::pow(10.0, -1.5);
  // Scaling rounds, so unlike the test at full volume this one allows a small difference.
  for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(out[start + i], AsFloat(tone[i]) * gain, 1e-6) << i;
}

TEST_F(OpenAlTest, SilenceAfterStop) {
  // One second of sound, played as a loop, would fill the whole wait if Stop() did nothing.
  auto buffer = Load("long.wav", testing::Tone(22050, 440));
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->Play(true));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(buffer->Stop());
  // Rewinding moves the position only; it must not start the sound again, and the 300 ms that
  // follow would show it.
  ASSERT_TRUE(buffer->Rewind());
  std::this_thread::sleep_for(300ms);
  buffers_.push_back(std::move(buffer));
  const std::vector<float> out = Output();
  const std::size_t start = FirstSound(out);
  ASSERT_LT(start, out.size());
  // The sound lasted about the 0.2 s until the stop, and not the whole second of the file.
  std::size_t last = out.size();
  while (last > 0 && out[last - 1] == 0.0f) --last;
  // last is one past the final non-zero sample, so the difference is the sounding length: under
  // 11025 samples, half a second. The next check wants at least 2205 samples, 0.1 s, of silence
  // behind it.
  EXPECT_LT(last - start, 22050u / 2);
  EXPECT_GE(out.size() - last, 22050u / 10);
}

TEST_F(OpenAlTest, ABufferThatPlaysTakesTheOneVoiceOver) {
  auto first = Load("first.wav", testing::Tone(22050, 440));
  auto second = Load("second.wav", testing::Tone(2205, 660));
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->Play(true));
  std::this_thread::sleep_for(100ms);
  // The first buffer is not stopped by the test: playing the second must silence its loop by
  // itself.
  ASSERT_TRUE(second->Play(false));
  std::this_thread::sleep_for(300ms);
  buffers_.push_back(std::move(first));
  buffers_.push_back(std::move(second));
  const std::vector<float> out = Output();
  // Silence after the short second sound: the loop did not go on underneath it.
  std::size_t last = out.size();
  while (last > 0 && out[last - 1] == 0.0f) --last;
  // The second sound lasts 0.1 s of the 0.3 s wait, which leaves about 0.2 s of silence; 0.1 s is
  // asked for, to allow for delays.
  EXPECT_GE(out.size() - last, 22050u / 10);
}

// The steps must come in the order Open(), CreateContext(), CreateBufferFromFile(), and each is
// refused before its turn. The fixture is not used because it has already opened its device.
TEST(OpenAlDevice, NothingLoadsBeforeTheContextOrFromABadFile) {
  OpenAlDevice device;
  const std::string dir = std::filesystem::path(testing::g_waveWriterFile).parent_path().string();
  testing::WriteWave(dir + "/ok.wav", testing::Tone(100, 440));
  EXPECT_FALSE(device.CreateBufferFromFile(dir + "/ok.wav"));
  EXPECT_FALSE(device.CreateContext());
  ASSERT_TRUE(device.Open());
  EXPECT_FALSE(device.CreateBufferFromFile(dir + "/ok.wav"));
  ASSERT_TRUE(device.CreateContext());
  // The file refused twice above loads now, so the refusals came from the device's state and not
  // from the file.
  EXPECT_TRUE(device.CreateBufferFromFile(dir + "/ok.wav"));
  EXPECT_FALSE(device.CreateBufferFromFile(dir + "/missing.wav"));
}

}  // namespace
}  // namespace kavo::sound
