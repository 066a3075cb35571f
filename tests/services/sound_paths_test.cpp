// The sound files' paths: the program folder with the design's literals, and a seat's voice file,
// which only letters and digits from a record can name.
#include <gtest/gtest.h>

#include <string>

#include "core/client.h"
#include "core/user_record.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

using testing::ClientFixture;

// Checks the paths as plain strings, without playing a sound or needing the files to exist.
// InitSoundFiles fills the table and the voice folder from the program folder, so SetAppPath has
// to come before it. VoiceFileName then joins that folder with the pieces of a user's record, or
// gives an empty string when a piece holds anything but letters and digits.
TEST(SoundPaths, MusicFilesAndVoiceFolderBesideTheProgramFolder) {
  ClientFixture f;
  f.process.SetAppPath("/opt/kavo/app");
  InitSoundFiles(f.c());
  const Settings& s = f.c().settings;
  const char* names[] = {"majiang", "dapai", "qupai", "xipai", "zhise", "tishi"};
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(s.g_sSoundFiles[i], "/opt/kavo/app/../common/music/" + std::string(names[i - 1]) + ".wav");
  EXPECT_EQ(s.g_sSoundFiles[0], "");
  for (int i = 7; i <= 100; ++i) EXPECT_EQ(s.g_sSoundFiles[i], "") << i;
  EXPECT_EQ(s.g_sVoicePath, "/opt/kavo/app/../common/kalun/");
  // Backslashes become slashes, while the ".." stays in the path unresolved.
  EXPECT_EQ(ProgramFile(f.c(), "\\..\\common\\pk\\sys020.wav"), "/opt/kavo/app/../common/pk/sys020.wav");
}

TEST(SoundPaths, VoiceFileOfASeatedUser) {
  ClientFixture f;
  f.process.SetAppPath("/opt/kavo/app");
  InitSoundFiles(f.c());
  UserRecord u;
  u.voicePart1 = "00";
  u.voicePart2 = "01";
  u.sex = 1;
  u.voiceDigit = 0;
  // The name is "v", then "00", "01", sex 1, digit 0 and "05".
  EXPECT_EQ(VoiceFileName(f.c(), u, "05"), "/opt/kavo/app/../common/kalun/v00011005.wav");
  EXPECT_EQ(VoiceFileName(f.c(), u, ChatVoiceNumber('0', 5)), "/opt/kavo/app/../common/kalun/v00011005.wav");
  EXPECT_EQ(VoiceFileName(f.c(), u, ChatVoiceNumber('A', 12)), "/opt/kavo/app/../common/kalun/v000110A12.wav");
  u.sex = 200;
  u.voiceDigit = 17;
  // Neither number is padded or cut: 200 and 17 go in whole, between "01" and "07".
  EXPECT_EQ(VoiceFileName(f.c(), u, "07"), "/opt/kavo/app/../common/kalun/v00012001707.wav");
}

TEST(SoundPaths, RecordPiecesOtherThanLettersAndDigitsNameNoFile) {
  struct Case {
    std::string part1, part2, number;
  };
  // Each row spoils one piece and leaves the others valid. The number is checked like the two
  // parts, since its first character can be any byte.
  const Case cases[] = {
      {"..", "01", "05"},
      {"00", "a/b", "05"},
      {"00", "a\\b", "05"},
      {"a.b", "01", "05"},
      {"00", "01", ChatVoiceNumber(0x00, 5)},
      {"00", "01", ChatVoiceNumber(0xB0, 5)},
      {"00", "01", ChatVoiceNumber('/', 5)},
      {"\xc4\xe3", "01", "05"},  // a GBK character
      {"00", "0 1", "05"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.part1 + "|" + k.part2 + "|" + k.number);
    EXPECT_EQ(VoiceFileName("/v/", k.part1, k.part2, 0, 0, k.number), "");
  }
  // Empty pieces stay inside the folder and are kept.
  EXPECT_EQ(VoiceFileName("/v/", "", "", 0, 0, "05"), "/v/v0005.wav");
  // Letters of both cases pass, and the numbers 0 and 1 follow the parts in the order given.
  EXPECT_EQ(VoiceFileName("/v/", "Ab", "9z", 0, 1, "05"), "/v/vAb9z0105.wav");
}

}  // namespace
}  // namespace kavo
