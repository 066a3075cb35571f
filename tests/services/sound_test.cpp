// The one sound buffer on the recording device: what each sequence of the client's sound calls
// leaves the device playing, what it logged, and when the voice setting goes off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/client.h"
#include "services/sound.h"
#include "tests/support/client_fixture.h"
#include "tests/support/wave_files.h"

namespace kavo {
namespace {

using sound::RecordingDevice;
using testing::ClientFixture;

// Three files the cases name by letter: an effect A, another effect B, a loop L; M is missing.
struct Files {
  // Full paths, made anew for each case; no file is ever written at M.
  std::string A, B, L, M;
};

struct Case {
  const char* what;
  // Copied to the device before InitSound, so it can make start-up itself fail. Failures wanted
  // later are switched on inside run.
  RecordingDevice::Failures failAtStart;
  // Runs after InitSound, so each log begins with the lines of the start-up.
  std::function<void(Client&, RecordingDevice&, const Files&)> run;
  // The device's log after InitSound, with the letters standing for the files.
  std::vector<std::string> log;
  // What plays at the end: a letter, whether looped, its volume.
  std::optional<std::tuple<char, bool, long>> playing;
  // All three sound settings start on. Only the voice setting may differ at the end; music and
  // effects must stay on in every case.
  bool voiceOn;
  std::optional<char> buffer;  // the file the client's buffer holds
};

// Turns "load A" into "load " and the path of A. Only the given line is scanned, not the paths put
// in, so capitals inside a path are left alone. The log words must therefore be free of the
// capitals A, B, L and M.
std::string Expand(const std::string& line, const Files& f) {
  std::string out;
  for (const char ch : line) {
    switch (ch) {
      case 'A': out += f.A; break;
      case 'B': out += f.B; break;
      case 'L': out += f.L; break;
      case 'M': out += f.M; break;
      default: out += ch;
    }
  }
  return out;
}

TEST(Sound, OneBufferForEverySound) {
  const Case cases[] = {
      {"two plays in a row: only the second is heard",
       {},
       [](Client& c, RecordingDevice&, const Files& f) {
         PlaySound(c, f.A, false, 0);
         // The last argument is 2 here and 0 above, yet the log shows both plays alike.
         PlaySound(c, f.B, false, 2);
       },
       {"open", "context", "load A", "play A once", "stop A", "drop A", "load B", "play B once"},
       std::tuple{'B', false, 0L},
       true,
       'B'},
      {"an effect over the background loop ends the loop",
       {},
       [](Client& c, RecordingDevice&, const Files& f) {
         PlaySound(c, f.L, true, 0);
         // The device gets the setting less 3000, in hundredths of a decibel: 3000 arrives as 0,
         // full volume, and 0 as -3000.
         SetSoundVolume(c, 3000);
         PlaySound(c, f.A, false, 1);
         SetSoundVolume(c, 3000);
       },
       {"open", "context", "load L", "play L looped", "volume L 0", "stop L", "drop L", "load A", "play A once",
        "volume A 0"},
       std::tuple{'A', false, 0L},
       true,
       'A'},
      {"a missing file: silence, an empty buffer, the settings kept; volume and stop do nothing",
       {},
       [](Client& c, RecordingDevice&, const Files& f) {
         PlaySound(c, f.A, false, 0);
         // A is stopped and dropped before M is tried, so the refusal leaves no buffer to fall
         // back on.
         PlaySound(c, f.M, false, 0);
         SetSoundVolume(c, 3000);
         StopSound(c);
       },
       {"open", "context", "load A", "play A once", "stop A", "drop A", "refuse M"},
       std::nullopt,
       true,
       std::nullopt},
      {"no device at start-up: the voices off, and no sound ever",
       {.open = true},
       [](Client& c, RecordingDevice&, const Files& f) {
         // After the failed open none of these three calls reaches the device; the log ends at
         // "open failed".
         PlaySound(c, f.A, false, 0);
         SetSoundVolume(c, 3000);
         StopSound(c);
       },
       {"open failed"},
       std::nullopt,
       false,
       std::nullopt},
      {"a device without its context: the voices off, and every file refused",
       {.context = true},
       [](Client& c, RecordingDevice&, const Files& f) { PlaySound(c, f.A, false, 0); },
       {"open", "context failed", "refuse A"},
       std::nullopt,
       false,
       std::nullopt},
      {"volume 3001 and -1 change nothing; 0 is 30 dB down",
       {},
       [](Client& c, RecordingDevice&, const Files& f) {
         PlaySound(c, f.A, false, 0);
         // One past each end of the range 0 to 3000; neither value leaves a line in the log.
         SetSoundVolume(c, 3001);
         SetSoundVolume(c, -1);
         SetSoundVolume(c, 0);
       },
       {"open", "context", "load A", "play A once", "volume A -3000"},
       std::tuple{'A', false, -3000L},
       true,
       'A'},
      {"a stopped loop stays loaded and rewound; StopMusic does nothing",
       {},
       [](Client& c, RecordingDevice&, const Files& f) {
         PlaySound(c, f.L, true, 0);
         StopSound(c);
         // StopMusic adds nothing to the log, and the loop stays in the buffer.
         StopMusic(c);
       },
       {"open", "context", "load L", "play L looped", "stop L", "rewind L"},
       std::nullopt,
       true,
       'L'},
      {"the next play replaces a stopped buffer",
       {},
       [](Client& c, RecordingDevice&, const Files& f) {
         PlaySound(c, f.L, true, 0);
         StopSound(c);
         // PlaySound stops the old buffer before dropping it even if it is already stopped, hence
         // the second "stop L".
         PlaySound(c, f.A, false, 0);
       },
       {"open", "context", "load L", "play L looped", "stop L", "rewind L", "stop L", "drop L", "load A",
        "play A once"},
       std::tuple{'A', false, 0L},
       true,
       'A'},
      {"a failing stop in PlaySound: the voices off, the old buffer kept, nothing new loaded",
       {},
       [](Client& c, RecordingDevice& d, const Files& f) {
         PlaySound(c, f.L, true, 0);
         // Set only now, so that the loop starts normally and the failure hits the stop inside the
         // next PlaySound. That call gives up there: no drop and no load follow, and the loop
         // plays on.
         d.fail.stop = true;
         PlaySound(c, f.A, false, 0);
       },
       {"open", "context", "load L", "play L looped", "stop L failed"},
       std::tuple{'L', true, 0L},
       false,
       'L'},
      {"a failing StopSound: the voices off, not rewound",
       {},
       [](Client& c, RecordingDevice& d, const Files& f) {
         PlaySound(c, f.L, true, 0);
         // The rewind comes after the stop, so a failing stop means there is no "rewind L" in the
         // log.
         d.fail.stop = true;
         StopSound(c);
       },
       {"open", "context", "load L", "play L looped", "stop L failed"},
       std::tuple{'L', true, 0L},
       false,
       'L'},
      {"a failing volume: the voices off; the next play still replaces the buffer",
       {},
       [](Client& c, RecordingDevice& d, const Files& f) {
         PlaySound(c, f.A, false, 0);
         d.fail.volume = true;
         SetSoundVolume(c, 3000);
         // B is loaded and played normally, but the voice setting does not come back on with it.
         PlaySound(c, f.B, false, 0);
       },
       {"open", "context", "load A", "play A once", "volume A 0 failed", "stop A", "drop A", "load B",
        "play B once"},
       std::tuple{'B', false, 0L},
       false,
       'B'},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new fixture for each case, so no log, buffer or setting carries over from the one before.
    ClientFixture fx;
    Client& c = fx.c();
    const std::string dir = fx.runtime.path() + "/sounds/";
    const Files files{dir + "a.wav", dir + "b.wav", dir + "loop.wav", dir + "missing.wav"};
    testing::WriteWave(files.A, testing::Tone(1000, 880));
    testing::WriteWave(files.B, testing::Tone(1000, 660));
    testing::WriteWave(files.L, testing::Tone(22050, 220));
    c.settings.g_bMusicOn = c.settings.g_bEffectsOn = c.settings.g_bVoiceOn = true;
    // Has to come before InitSound, which is where the device is opened.
    fx.sound.fail = k.failAtStart;
    InitSound(c);
    k.run(c, fx.sound, files);

    std::vector<std::string> expected;
    for (const std::string& line : k.log) expected.push_back(Expand(line, files));
    EXPECT_EQ(fx.sound.log, expected);
    if (k.playing) {
      const auto [file, loop, volume] = *k.playing;
      EXPECT_EQ(fx.sound.playing, (RecordingDevice::Sounding{Expand(std::string(1, file), files), loop, volume}));
    } else {
      EXPECT_FALSE(fx.sound.playing);
    }
    EXPECT_EQ(c.settings.g_bVoiceOn, k.voiceOn);
    EXPECT_TRUE(c.settings.g_bMusicOn && c.settings.g_bEffectsOn);
    EXPECT_EQ(c.sound.g_SoundBuffer != nullptr, k.buffer.has_value());
    // Counts the device's live buffers: one that was replaced but never released would make it 2.
    EXPECT_EQ(fx.sound.buffers, k.buffer ? 1 : 0);
    if (k.buffer) {
      // The buffer kept is the last one loaded.
      const auto last = std::find_if(fx.sound.log.rbegin(), fx.sound.log.rend(),
                                     [](const std::string& line) { return line.starts_with("load "); });
      // The search runs from the end of the log, and this check must pass before the iterator is
      // read. "refuse" lines do not match, so a refused file never counts as loaded.
      ASSERT_NE(last, fx.sound.log.rend());
      EXPECT_EQ(*last, "load " + Expand(std::string(1, *k.buffer), files));
    }
  }
}

}  // namespace
}  // namespace kavo
