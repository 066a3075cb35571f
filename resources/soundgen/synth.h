// A small kit for the client's own sounds: mono float signals at 22050 Hz, plucked and bell-like
// tones, glides and filtered noise, mixed, shaped and written as 16-bit WAV files. Every step is
// plain arithmetic on fixed inputs (noise comes from a seeded generator), so a build writes the
// same bytes every time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kavo::soundgen {

inline constexpr int kRate = 22050;
using Signal = std::vector<float>;

long Frames(double seconds);
Signal Silence(double seconds);

// One partial of a tone: a multiple of its pitch, its level and the time in which it falls to
// about a third (seconds).
struct Partial {
  double ratio;
  double level;
  double decay;
};

// A struck or plucked tone: its partials, each fading at its own rate, after a short attack.
Signal Strike(double freq, double seconds, std::initializer_list<Partial> partials, double attack = 0.003);
// A sine whose pitch glides from f0 to f1 and fades with the given time.
Signal Glide(double f0, double f1, double seconds, double decay, double attack = 0.002);
// Noise between two corner frequencies that fades with the given time; seed makes it repeatable.
Signal Noise(double seconds, double decay, double lowHz, double highHz, std::uint32_t seed, double attack = 0.001);

// Adds src into dst from `at` seconds on, at gain. With wrap the end of src carries on at the
// start of dst, which makes a loop without a seam.
void MixInto(Signal& dst, const Signal& src, double at, double gain = 1.0, bool wrap = false);
// Raised-cosine fades at both ends, so that nothing starts or stops with a click.
void FadeEdges(Signal& s, double in, double out);
// Scales the signal so that its largest sample is peak (below 1: nothing clips).
void NormalisePeak(Signal& s, double peak);
// Drops what lies below threshold × the signal's peak at either end, keeping pad seconds.
void TrimSilence(Signal& s, double threshold, double pad);

// The pitch of a note: 69 is A4 at 440 Hz.
double Midi(int note);

bool WriteWave(const std::string& path, const Signal& s);
bool ReadWave(const std::string& path, Signal& out);

}  // namespace kavo::soundgen
