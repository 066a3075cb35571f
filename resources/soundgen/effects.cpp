// Short, soft effects, each with its own character so that a player tells them apart without
// looking: a flick for a dealt card, a rising and a falling blip for a card raised and lowered,
// a slap for another seat's play, a falling pair for a pass, a bell for the hint, three falling
// notes for the end of a hand and a rising fanfare for a win; the three second sounds of a
// special play are a sparkle, a bright chord and a deep boom. The warning tick lives with the
// music. Peaks stay well below full scale, and every sound fades in and out.
#include <cmath>

#include "resources/soundgen/sounds.h"

namespace kavo::soundgen {
namespace {

// A mellow plucked string and a small bell.
Signal Pluck(double freq, double seconds, double decay) {
  return Strike(freq, seconds, {{1, 1.0, decay}, {2, 0.35, decay * 0.6}, {3, 0.15, decay * 0.4}});
}
Signal Bell(double freq, double seconds, double decay) {
  return Strike(freq, seconds, {{1, 1.0, decay}, {2.76, 0.4, decay * 0.5}, {5.4, 0.2, decay * 0.3}}, 0.001);
}

Signal Finish(Signal s, double peak) {
  NormalisePeak(s, peak);
  FadeEdges(s, 0.001, 0.01);
  return s;
}

Signal CardDealt() {
  Signal s = Silence(0.08);
  MixInto(s, Noise(0.08, 0.012, 1800, 7000, 11), 0);
  MixInto(s, Pluck(190, 0.08, 0.02), 0, 0.25);
  return Finish(s, 0.45);
}

Signal CardRaised() { return Finish(Glide(660, 990, 0.07, 0.03), 0.35); }
Signal CardLowered() { return Finish(Glide(990, 660, 0.07, 0.03), 0.35); }

Signal OtherSeatPlays() {
  Signal s = Silence(0.14);
  MixInto(s, Noise(0.14, 0.022, 700, 5000, 23), 0);
  MixInto(s, Pluck(130, 0.14, 0.04), 0, 0.6);
  return Finish(s, 0.6);
}

Signal Pass() {
  Signal s = Silence(0.5);
  MixInto(s, Pluck(Midi(72), 0.25, 0.08), 0);
  MixInto(s, Pluck(Midi(67), 0.3, 0.1), 0.16);
  return Finish(s, 0.5);
}

Signal Hint() {
  Signal s = Silence(0.4);
  MixInto(s, Bell(Midi(91), 0.4, 0.12), 0);
  return Finish(s, 0.45);
}

Signal HandEnd() {
  Signal s = Silence(1.0);
  const int notes[] = {79, 76, 72};
  for (int i = 0; i < 3; ++i) MixInto(s, Pluck(Midi(notes[i]), 0.64, 0.22), 0.18 * i);
  return Finish(s, 0.55);
}

Signal Win() {
  Signal s = Silence(1.3);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) MixInto(s, Pluck(Midi(notes[i]), 0.8, 0.25), 0.11 * i);
  for (const int n : {72, 76, 79}) MixInto(s, Pluck(Midi(n), 0.85, 0.3), 0.45, 0.5);
  MixInto(s, Bell(Midi(96), 0.8, 0.2), 0.45, 0.3);
  return Finish(s, 0.6);
}

// The second sounds of a special play, 500 ms after the seat's call.
Signal Sparkle() {
  Signal s = Silence(0.75);
  const int notes[] = {84, 86, 88, 91, 93, 96};
  for (int i = 0; i < 6; ++i) MixInto(s, Bell(Midi(notes[i]), 0.35, 0.09), 0.06 * i, 0.8);
  return Finish(s, 0.5);
}

Signal BrightChord() {
  Signal s = Silence(0.85);
  for (const int n : {67, 72}) MixInto(s, Pluck(Midi(n), 0.3, 0.1), 0, 0.7);
  for (const int n : {72, 76, 79, 84}) MixInto(s, Pluck(Midi(n), 0.7, 0.25), 0.14, 0.6);
  return Finish(s, 0.6);
}

Signal Boom() {
  Signal s = Silence(0.85);
  MixInto(s, Glide(110, 48, 0.85, 0.22, 0.004), 0);
  MixInto(s, Noise(0.5, 0.08, 60, 900, 47, 0.004), 0, 0.5);
  MixInto(s, Bell(Midi(88), 0.6, 0.18), 0.05, 0.15);
  return Finish(s, 0.65);
}

}  // namespace

std::vector<Sound> Effects() {
  return {
      {"voices/sys010.wav", CardDealt},  {"pk/sys020.wav", CardRaised},     {"pk/sys030.wav", CardLowered},
      {"pk/sys080.wav", Pass},           {"pk/sys110.wav", Hint},           {"pk/sys150.wav", HandEnd},
      {"pk/sys121.wav", Win},            {"kalun/sys070.wav", OtherSeatPlays}, {"kalun/sys040.wav", Sparkle},
      {"kalun/sys050.wav", BrightChord}, {"kalun/sys060.wav", Boom},
  };
}

}  // namespace kavo::soundgen
