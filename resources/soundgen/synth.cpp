/*
 * Generates, shapes and stores sounds as plain sample vectors, with no state kept between calls.
 * Strike, Glide and Noise start from Silence and fill it with a source, an exponential decay and
 * the Attack ramp. MixInto adds such signals together, and the fading, scaling and trimming steps
 * change one in place. Levels may exceed 1 until WriteWave clamps them, so a loud mix distorts
 * unless NormalisePeak runs first.
 */
#include "resources/soundgen/synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kavo::soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Half a cosine from 0 up to 1: 0.003 s is 66.15 samples, so sample 0 is silent, 33 is near one
// half and 67 onwards is 1. An attack of 0 skips the division.
double Attack(long i, double attack) {
  const double a = attack * kRate;
  return a > 0 && i < a ? 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / a) : 1.0;
}

// A one-pole filter's coefficient for a corner frequency.
double OnePole(double hz) { return 1.0 - std::exp(-kTwoPi * hz / kRate); }

}  // namespace

// Rounds to the nearest sample, so 0.008 s (176.4) gives 176. Silence needs seconds >= 0, as the
// count becomes an unsigned size.
long Frames(double seconds) { return std::lround(seconds * kRate); }

Signal Silence(double seconds) { return Signal(static_cast<std::size_t>(Frames(seconds)), 0.0f); }

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Signal Strike(double freq, double seconds, std::initializer_list<Partial> partials, double attack) {
  Signal s = Silence(seconds);
  for (long i = 0; i < static_cast<long>(s.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (const Partial& p : partials) {
      // A partial at or above half the sample rate (11025 Hz) would fold back as a false lower
      // tone: ratio 4 of 3000 Hz is left out.
      if (freq * p.ratio >= kRate / 2.0) continue;
      v += p.level * std::exp(-t / p.decay) * std::sin(kTwoPi * freq * p.ratio * t);
    }
    s[static_cast<std::size_t>(i)] = static_cast<float>(v * Attack(i, attack));
  }
  return s;
}

Signal Glide(double f0, double f1, double seconds, double decay, double attack) {
  Signal s = Silence(seconds);
  double phase = 0;
  const double n = static_cast<double>(s.size());
  for (long i = 0; i < static_cast<long>(s.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = f0 * std::pow(f1 / f0, static_cast<double>(i) / n);
    // The phase is summed step by step because the frequency changes with each sample; f * t would
    // bend the pitch wrongly. The glide is even in musical terms: 400 to 800 Hz passes 566
    // halfway.
    phase += kTwoPi * f / kRate;
    s[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(phase) * std::exp(-t / decay) * Attack(i, attack));
  }
  return s;
}

Signal Noise(double seconds, double decay, double lowHz, double highHz, std::uint32_t seed, double attack) {
  Signal s = Silence(seconds);
  // A xorshift state of 0 would stay 0 for good, so seed 0 gives the same noise as seed 1.
  std::uint32_t x = seed ? seed : 1;
  const double hp = OnePole(lowHz), lp = OnePole(highHz);
  double low = 0, band = 0;
  for (long i = 0; i < static_cast<long>(s.size()); ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
    band += lp * (white - band);  // low-pass at highHz
    low += hp * (band - low);     // what lies below lowHz, taken away
    const double t = static_cast<double>(i) / kRate;
    s[static_cast<std::size_t>(i)] = static_cast<float>((band - low) * std::exp(-t / decay) * Attack(i, attack));
  }
  return s;
}

// The length of dst never changes. With 100 samples and a start of 90, sample 15 of src lands on 5
// when wrapping and is dropped otherwise.
void MixInto(Signal& dst, const Signal& src, double at, double gain, bool wrap) {
  if (dst.empty()) return;
  const long start = Frames(at);
  const long n = static_cast<long>(dst.size());
  for (long i = 0; i < static_cast<long>(src.size()); ++i) {
    long j = start + i;
    if (wrap) j %= n;
    if (j < 0 || j >= n) continue;
    dst[static_cast<std::size_t>(j)] += static_cast<float>(gain * src[static_cast<std::size_t>(i)]);
  }
}

void FadeEdges(Signal& s, double in, double out) {
  const long n = static_cast<long>(s.size());
  // Each fade is cut to the signal's length; on a short signal they overlap and both factors
  // apply. A zero length runs no loop, so nothing divides by it.
  const long a = std::min(n, Frames(in)), b = std::min(n, Frames(out));
  for (long i = 0; i < a; ++i) s[static_cast<std::size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / a));
  for (long i = 0; i < b; ++i)
    s[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / b));
}

void NormalisePeak(Signal& s, double peak) {
  float top = 0;
  for (const float v : s) top = std::max(top, std::fabs(v));
  // A silent or empty signal stays as it is, since the gain would divide by zero.
  if (top <= 0) return;
  const double k = peak / top;
  for (float& v : s) v = static_cast<float>(v * k);
}

void TrimSilence(Signal& s, double threshold, double pad) {
  float top = 0;
  for (const float v : s) top = std::max(top, std::fabs(v));
  const float floor = static_cast<float>(threshold * top);
  // Strictly above, so an all-zero signal has no loud sample and ends up empty.
  const auto loud = [floor](float v) { return std::fabs(v) > floor; };
  const auto first = std::find_if(s.begin(), s.end(), loud);
  if (first == s.end()) {
    s.clear();
    return;
  }
  // base() points one past the last loud sample. With loud samples 500 to 900 and a pad of 176,
  // samples 324 to 1076 remain.
  const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
  const long keep = Frames(pad);
  const long from = std::max<long>(0, static_cast<long>(first - s.begin()) - keep);
  const long to = std::min<long>(static_cast<long>(s.size()), static_cast<long>(last - s.begin()) + keep);
  s = Signal(s.begin() + from, s.begin() + to);
}

bool WriteWave(const std::string& path, const Signal& s) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<short> pcm(s.size());
  // Clamping comes before the conversion, because a larger value would not fit a short; -1 becomes
  // -32767.
  for (std::size_t i = 0; i < s.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(std::clamp(static_cast<double>(s[i]), -1.0, 1.0) * 32767.0));
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const bool ok = sf_write_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size())) ==
                  static_cast<sf_count_t>(pcm.size());
  sf_close(f);
  return ok;
}

bool ReadWave(const std::string& path, Signal& out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  out.clear();
  // Room for 4096 frames of interleaved channels, as sf_readf_float counts frames and not single
  // values.
  std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    const sf_count_t got = sf_readf_float(f, chunk.data(), 4096);
    if (got <= 0) break;
    // Only the first channel: the voices come as one channel anyway.
    for (sf_count_t i = 0; i < got; ++i) out.push_back(chunk[static_cast<std::size_t>(i * info.channels)]);
  }
  sf_close(f);
  // There is no resampling: another rate returns false, though out has already been filled by
  // then.
  return info.samplerate == kRate && !out.empty();
}

}  // namespace kavo::soundgen
