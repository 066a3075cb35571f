// The real library on its null output, which mixes in real time as a sound card's does but
// writes nowhere: the device rests (no mixer runs, nothing wakes) while nothing sounds, and each
// sound wakes it and plays to its end. OpenAL Soft reads its configuration once per process, so
// this binary brings its own main, which chooses the null output before anything opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/sound/openal_device.h"
#include "tests/support/wave_files.h"

namespace kavo::sound {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string g_dir;

// The context switches of all the process's threads over the given time: the mixer of a running
// device wakes every few milliseconds.
long WakeUpsOver(std::chrono::milliseconds span) {
  const auto count = [] {
    long sum = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      std::ifstream status(task.path() / "status");
      std::string key;
      long value = 0;
      while (status >> key)
        if ((key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") && status >> value)
          sum += value;
    }
    return sum;
  };
  const long before = count();
  std::this_thread::sleep_for(span);
  return count() - before;
}

// How long until the device rests, read every 10 ms up to the limit.
Clock::duration UntilResting(const OpenAlDevice& device, Clock::duration limit) {
  const auto start = Clock::now();
  while (!device.Resting() && Clock::now() - start < limit) std::this_thread::sleep_for(10ms);
  return Clock::now() - start;
}

class OpenAlRestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = std::make_unique<OpenAlDevice>(kQuiet);
    ASSERT_TRUE(device_->Open());
    ASSERT_TRUE(device_->CreateContext());
  }
  std::unique_ptr<Buffer> Load(const std::string& name, long frames) {
    const std::string path = g_dir + "/" + name;
    testing::WriteWave(path, testing::Tone(frames, 440));
    return device_->CreateBufferFromFile(path);
  }

  static constexpr auto kQuiet = 100ms;
  std::unique_ptr<OpenAlDevice> device_;
};

TEST_F(OpenAlRestTest, ASoundWakesTheDeviceWhichRestsAgainOnlyAfterItsEnd) {
  EXPECT_TRUE(device_->Resting());
  EXPECT_LT(WakeUpsOver(300ms), 6);
  auto tone = Load("tone.wav", testing::kTestRate * 3 / 10);  // 0.3 s
  ASSERT_TRUE(tone);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(tone->Rewind());
    const auto played = Clock::now();
    ASSERT_TRUE(tone->Play(false));
    EXPECT_FALSE(device_->Resting());
    // The tone ends only when the mixer has played it through, and the quiet time follows.
    EXPECT_LT(UntilResting(*device_, 3s), 3s);
    EXPECT_GE(Clock::now() - played, 300ms + kQuiet);
    EXPECT_LT(WakeUpsOver(300ms), 6);
  }
}

TEST_F(OpenAlRestTest, ALoopKeepsTheDeviceAwakeUntilItStops) {
  auto loop = Load("loop.wav", testing::kTestRate / 10);
  ASSERT_TRUE(loop);
  ASSERT_TRUE(loop->Play(true));
  // The mixer runs while the loop plays, and goes on past the loop's length.
  EXPECT_GT(WakeUpsOver(500ms), 10);
  EXPECT_FALSE(device_->Resting());
  ASSERT_TRUE(loop->Stop());
  EXPECT_LT(UntilResting(*device_, 3s), 3s);
  EXPECT_LT(WakeUpsOver(300ms), 6);
}

// A buffer dropped while it plays leaves the voice silent too.
TEST_F(OpenAlRestTest, DroppingTheSoundingBufferLetsTheDeviceRest) {
  auto loop = Load("dropped.wav", testing::kTestRate / 10);
  ASSERT_TRUE(loop);
  ASSERT_TRUE(loop->Play(true));
  loop.reset();
  EXPECT_LT(UntilResting(*device_, 3s), 3s);
}

}  // namespace
}  // namespace kavo::sound

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  char tmpl[] = "/tmp/kavo-openal-rest-XXXXXX";
  kavo::sound::g_dir = mkdtemp(tmpl);
  std::ofstream(kavo::sound::g_dir + "/alsoft.conf") << "[general]\ndrivers=null\n";
  ::setenv("ALSOFT_CONF", (kavo::sound::g_dir + "/alsoft.conf").c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(kavo::sound::g_dir);
  return result;
}
