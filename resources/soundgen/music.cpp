// The background loop and the warning tick of the music folder. The loop is eight bars of a
// pentatonic tune on a plucked string over a soft bass and pad, at 120 beats a minute: 16 seconds.
// Every note is mixed into one circular buffer, so a note that rings past the end carries on at
// the start and the loop has no seam. It is kept well below the effects' level, because it plays
// for long stretches and an effect must stand out over where it was.
#include "resources/soundgen/sounds.h"

namespace kavo::soundgen {
namespace {

constexpr double kBeat = 0.5;
constexpr int kBeats = 32;

struct Note {
  double beat;
  int note;
  double beats;
};

constexpr Note kTune[] = {
    {0, 76, 1},    {1, 79, 1},    {2, 81, 0.5},  {2.5, 79, 0.5}, {3, 76, 1},    {4, 74, 1},  {5, 72, 1},
    {6, 74, 1},    {7, 76, 1},    {8, 81, 1.5},  {9.5, 79, 0.5}, {10, 76, 1},   {11, 72, 1}, {12, 74, 2},
    {14, 76, 1},   {15, 69, 1},   {16, 72, 1},   {17, 74, 0.5},  {17.5, 76, 0.5}, {18, 79, 1}, {19, 81, 1},
    {20, 84, 1.5}, {21.5, 81, 0.5}, {22, 79, 2}, {24, 76, 1},    {25, 79, 1},   {26, 74, 1}, {27, 76, 1},
    {28, 74, 1},   {29, 72, 1},   {30, 74, 1.5}, {31.5, 67, 0.5},
};
// Two bars each: C, A minor, F, G; the chord's root, fifth and third.
constexpr int kChords[4][3] = {{48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59}};

Signal Loop() {
  Signal s = Silence(kBeats * kBeat);
  for (const Note& n : kTune) {
    const double ring = n.beats * kBeat + 0.6;
    const Signal string = Strike(Midi(n.note), ring,
                                 {{1, 1.0, 0.45}, {2, 0.45, 0.25}, {3, 0.2, 0.15}, {4, 0.08, 0.1}}, 0.004);
    MixInto(s, string, n.beat * kBeat, 0.55, true);
  }
  for (int bar = 0; bar < 8; ++bar) {
    const auto& chord = kChords[bar / 2];
    const double at = bar * 4 * kBeat;
    MixInto(s, Strike(Midi(chord[0]), 1.6, {{1, 1.0, 0.7}, {2, 0.3, 0.3}}, 0.01), at, 0.5, true);
    MixInto(s, Strike(Midi(chord[1]), 1.2, {{1, 1.0, 0.5}, {2, 0.2, 0.2}}, 0.01), at + 2 * kBeat, 0.35, true);
    for (const int tone : chord)
      MixInto(s, Strike(Midi(tone + 12), 2.4, {{1, 1.0, 1.2}}, 0.25), at, 0.08, true);
    // A light wooden tap on the second and fourth beats.
    for (const int beat : {1, 3})
      MixInto(s, Noise(0.05, 0.008, 900, 3500, 101u + static_cast<unsigned>(bar * 4 + beat)),
              at + beat * kBeat, 0.12, true);
  }
  NormalisePeak(s, 0.28);
  return s;
}

Signal Tick() {
  Signal s = Silence(0.06);
  MixInto(s, Strike(2093, 0.06, {{1, 1.0, 0.012}, {2.1, 0.3, 0.006}}, 0.0005), 0);
  MixInto(s, Noise(0.02, 0.003, 2000, 8000, 5), 0, 0.3);
  NormalisePeak(s, 0.45);
  FadeEdges(s, 0.0005, 0.008);
  return s;
}

}  // namespace

std::vector<Sound> Music() { return {{"music/majiang.wav", Loop}, {"music/tishi.wav", Tick}}; }

}  // namespace kavo::soundgen
