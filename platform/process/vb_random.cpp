#include "platform/process/vb_random.h"

#include <bit>

namespace kavo {
namespace {

constexpr std::uint32_t kMask24 = 0xFFFFFF;

std::uint32_t Step(std::uint32_t seed) { return (seed * 0x43FD43FDu + 0xC39EC3u) & kMask24; }

double AsFraction(std::uint32_t seed) { return static_cast<std::int32_t>(seed) / 16777216.0; }

}  // namespace

double VbRandom::Rnd() {
  seed_ = Step(seed_);
  return AsFraction(seed_);
}

double VbRandom::Rnd(float number) {
  if (number == 0.0f) return AsFraction(seed_);
  if (number < 0.0f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(number);
    seed_ = (bits + (bits >> 24)) & kMask24;
  }
  return Rnd();
}

// The two halves of the number's high 32 bits, exclusive-ored, replace the seed's middle two bytes.
// The shift is arithmetic, as the run time's signed arithmetic has it.
void VbRandom::MixIntoSeed(std::uint32_t bits) {
  const auto high = static_cast<std::int32_t>(bits);
  const auto mixed = static_cast<std::uint32_t>((high & 0xFFFF) ^ (high >> 16)) << 8;
  seed_ = (seed_ & 0xFF0000FFu) | mixed;
}

void VbRandom::Randomize(double number) {
  MixIntoSeed(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(number) >> 32));
}

void VbRandom::RandomizeTimer(double timerSeconds) {
  MixIntoSeed(std::bit_cast<std::uint32_t>(static_cast<float>(timerSeconds)));
}

}  // namespace kavo
