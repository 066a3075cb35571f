// kavo_soundgen <shared folder> <espeak-ng>: makes every sound file the client plays, below the
// shared folder (music/, pk/, voices/, kalun/), and a manifest of what it wrote. Any sound that
// cannot be made fails the build, so a build never ships a silent set by accident.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/soundgen/sounds.h"

int main(int argc, char** argv) {
  using namespace kavo::soundgen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: kavo_soundgen <shared folder> <espeak-ng>\n");
    return 2;
  }
  const std::string root = argv[1];
  std::filesystem::create_directories(root);
  std::vector<Sound> all = Effects();
  for (Sound& s : Music()) all.push_back(std::move(s));
  for (Sound& s : Voices(argv[2], root)) all.push_back(std::move(s));

  std::ofstream manifest(root + "/manifest.txt.part");
  for (const Sound& s : all) {
    const Signal signal = s.make();
    if (signal.empty() || !WriteWave(root + "/" + s.file, signal)) {
      std::fprintf(stderr, "kavo_soundgen: could not make %s\n", s.file.c_str());
      return 1;
    }
    manifest << s.file << "\n";
  }
  manifest.close();
  std::filesystem::rename(root + "/manifest.txt.part", root + "/manifest.txt");
  return 0;
}
