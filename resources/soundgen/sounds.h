// The client's sounds: the effects and the background loop, synthesised, and the seats' voices,
// spoken by espeak-ng. Each is a file below the shared sound folder, named as the client asks for
// it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "resources/soundgen/synth.h"

namespace kavo::soundgen {

struct Sound {
  std::string file;  // relative to the shared folder: "pk/sys020.wav"
  std::function<Signal()> make;
};

std::vector<Sound> Effects();
std::vector<Sound> Music();
// espeak is the program's path; a voice that it cannot speak makes an empty signal.
std::vector<Sound> Voices(const std::string& espeak, const std::string& workDir);

}  // namespace kavo::soundgen
