// The seats' voices, spoken by espeak-ng in Mandarin from pinyin with tone numbers (its
// "cmn-latn-pinyin" voice; plain "cmn" would read the pinyin as English). The file names follow
// the voice-name rule: "v" & voicePart1 "00" & voicePart2 "01" & sex & voice digit 0 & number.
// A sex byte of 0 is a woman (espeak's "+f3"), any other a man. Numbers 04, 05 and 07 are the
// calls of special plays, short and quick, so that they end before the play's second sound half
// a second later; the others are everyday table phrases of the quick chat. Silence around the
// speech is cut, and each voice is brought to one level.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/soundgen/sounds.h"

extern char** environ;

namespace kavo::soundgen {
namespace {

struct Phrase {
  const char* number;
  const char* pinyin;  // what espeak-ng says
  bool call;           // a special play's call: spoken quicker and brighter
};

constexpr Phrase kPhrases[] = {
    {"01", "kuai4 dian3 chu1 pai2 ba", false},  // 快点出牌吧
    {"02", "ni3 hao3", false},                  // 你好
    {"03", "he2 zuo4 yu2 kuai4", false},        // 合作愉快
    {"04", "piao4 liang4", true},               // 漂亮
    {"05", "hao3 pai2", true},                  // 好牌
    {"06", "bu4 hao3 yi4 si", false},           // 不好意思
    {"07", "li4 hai4", true},                   // 厉害
    {"08", "xie4 xie4", false},                 // 谢谢
    {"09", "zai4 jian4", false},                // 再见
};

// Runs espeak-ng with a fixed argument list (no shell) and reads what it wrote.
Signal Speak(const std::string& espeak, const std::string& workDir, const Phrase& p, bool woman) {
  const std::string out = workDir + "/espeak-" + p.number + (woman ? "-f" : "-m") + ".wav";
  const std::string voice = std::string("cmn-latn-pinyin") + (woman ? "+f3" : "");
  const std::string speed = p.call ? "220" : "165";
  const std::string pitch = p.call ? "62" : "50";
  std::vector<std::string> args = {espeak, "-v", voice, "-s", speed, "-p", pitch, "-w", out, p.pinyin};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  Signal s;
  const bool read = ReadWave(out, s);
  std::filesystem::remove(out);
  if (!read) return {};
  TrimSilence(s, 0.02, 0.008);
  NormalisePeak(s, 0.7);
  FadeEdges(s, 0.004, 0.015);
  return s;
}

}  // namespace

std::vector<Sound> Voices(const std::string& espeak, const std::string& workDir) {
  std::vector<Sound> voices;
  for (const Phrase& p : kPhrases) {
    for (const int sex : {0, 1}) {
      const std::string file = "kalun/v0001" + std::to_string(sex) + "0" + p.number + ".wav";
      voices.push_back({file, [espeak, workDir, p, sex] { return Speak(espeak, workDir, p, sex == 0); }});
    }
  }
  return voices;
}

}  // namespace kavo::soundgen
