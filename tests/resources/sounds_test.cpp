// The sound files the build makes for the client: every file the client plays is there, one
// channel of 16-bit samples at 22050 Hz, audible, within its length, never at full scale, without
// a click at its ends; the loop joins its end to its start and sits below the effects; and a
// second run of the generator writes the same bytes.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sound/wave_file.h"

extern char** environ;

namespace kavo {
namespace {

const std::string kDir = KAVO_SOUND_DIR;

enum class Kind { kEffect, kLoop, kVoice };

struct Expected {
  std::string file;
  Kind kind;
  double minSeconds, maxSeconds;
};

std::vector<Expected> Table() {
  std::vector<Expected> t = {
      {"music/majiang.wav", Kind::kLoop, 10, 20},  {"music/tishi.wav", Kind::kEffect, 0.01, 0.15},
      {"voices/sys010.wav", Kind::kEffect, 0.02, 0.3}, {"pk/sys020.wav", Kind::kEffect, 0.02, 0.3},
      {"pk/sys030.wav", Kind::kEffect, 0.02, 0.3}, {"pk/sys080.wav", Kind::kEffect, 0.1, 1.0},
      {"pk/sys110.wav", Kind::kEffect, 0.1, 1.0},  {"pk/sys150.wav", Kind::kEffect, 0.3, 2.0},
      {"pk/sys121.wav", Kind::kEffect, 0.3, 2.0},  {"kalun/sys070.wav", Kind::kEffect, 0.02, 0.4},
      {"kalun/sys040.wav", Kind::kEffect, 0.2, 1.5}, {"kalun/sys050.wav", Kind::kEffect, 0.2, 1.5},
      {"kalun/sys060.wav", Kind::kEffect, 0.2, 1.5},
  };
  for (const char* sex : {"0", "1"}) {
    for (int n = 1; n <= 9; ++n) {
      const std::string number = "0" + std::to_string(n);
      // The calls of special plays end before the play's second sound, 500 ms later.
      const bool call = number == "04" || number == "05" || number == "07";
      t.push_back({"kalun/v0001" + std::string(sex) + "0" + number + ".wav", Kind::kVoice, 0.15, call ? 0.5 : 3.0});
    }
  }
  return t;
}

struct Look {
  int channels = 0, rate = 0, format = 0;
  std::vector<float> samples;
  float Peak() const {
    float p = 0;
    for (const float v : samples) p = std::max(p, std::fabs(v));
    return p;
  }
  double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

Look Read(const std::string& path) {
  Look look;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return look;
  look.channels = info.channels;
  look.rate = info.samplerate;
  look.format = info.format;
  look.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  look.samples.resize(static_cast<std::size_t>(sf_read_float(f, look.samples.data(), static_cast<sf_count_t>(look.samples.size()))));
  sf_close(f);
  return look;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Sounds, EveryFileTheClientPlaysIsThereAudibleAndWithinItsLength) {
  float quietestEffect = 1;
  float loopPeak = 1;
  for (const Expected& e : Table()) {
    SCOPED_TRACE(e.file);
    const std::string path = kDir + "/" + e.file;
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(sound::LoadWave(path)) << "the client's own decoder takes it";
    const Look look = Read(path);
    EXPECT_EQ(look.channels, 1);
    EXPECT_EQ(look.rate, 22050);
    EXPECT_EQ(look.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_FALSE(look.samples.empty());
    EXPECT_GE(look.Seconds(), e.minSeconds);
    EXPECT_LE(look.Seconds(), e.maxSeconds);
    const float peak = look.Peak();
    EXPECT_GT(peak, 0.1f) << "audible";
    EXPECT_LE(peak, 0.9f) << "never near clipping";
    if (e.kind == Kind::kLoop) {
      loopPeak = peak;
      // The end runs into the start like any two neighbouring samples.
      float step = 0;
      for (std::size_t i = 1; i < look.samples.size(); ++i)
        step = std::max(step, std::fabs(look.samples[i] - look.samples[i - 1]));
      EXPECT_LE(std::fabs(look.samples.front() - look.samples.back()), step);
    } else {
      EXPECT_LE(std::fabs(look.samples.front()), 0.01f) << "no click at the start";
      EXPECT_LE(std::fabs(look.samples.back()), 0.01f) << "no click at the end";
      if (e.kind == Kind::kEffect && e.file != "music/tishi.wav") quietestEffect = std::min(quietestEffect, peak);
    }
  }
  EXPECT_LT(loopPeak, quietestEffect) << "the loop sits below the effects";
  // Named by the client's table of music files but never played: not made.
  for (const char* name : {"dapai", "qupai", "xipai", "zhise"})
    EXPECT_FALSE(std::filesystem::exists(kDir + "/music/" + name + ".wav")) << name;
}

TEST(Sounds, TheVoicesOfTheTwoSexesDiffer) {
  for (int n = 1; n <= 9; ++n) {
    const std::string number = "0" + std::to_string(n);
    EXPECT_NE(Bytes(kDir + "/kalun/v00010" + "0" + number + ".wav"), Bytes(kDir + "/kalun/v00011" + "0" + number + ".wav"))
        << number;
  }
}

TEST(Sounds, ASecondRunWritesTheSameBytes) {
  char tmpl[] = "/tmp/kavo-sounds-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::vector<std::string> args = {KAVO_SOUNDGEN, dir, KAVO_ESPEAK_NG};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, KAVO_SOUNDGEN, nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(entry.path(), kDir).string();
    EXPECT_EQ(Bytes(entry.path().string()), Bytes(dir + "/" + rel)) << rel;
    ++files;
  }
  EXPECT_EQ(files, 32);  // 31 sounds and the manifest
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavo
