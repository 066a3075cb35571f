// The run time's pseudo-random generator. The system draws temporary file names, chest picks and
// sound variants from it; keeping the original 24-bit generator exactly makes a seeded run
// reproducible in tests and gives the same distribution as before.
#pragma once

#include <cstdint>

namespace kavo {

class VbRandom {
 public:
  // The next value, at least 0 and below 1.
  double Rnd();
  // Rnd(number): a negative number starts a sequence of its own (the same each time), 0 repeats the
  // last value, a positive number gives the next one.
  double Rnd(float number);

  // Randomize number: mixes the number into the seed (only its middle 16 bits change).
  void Randomize(double number);
  // Randomize without a number: the run time's Timer (seconds since midnight) as the number.
  void RandomizeTimer(double timerSeconds);

  std::uint32_t Seed() const { return seed_; }
  void SetSeed(std::uint32_t seed) { seed_ = seed; }

 private:
  void MixIntoSeed(std::uint32_t bits);

  std::uint32_t seed_ = 0x50000;  // the run time's start value
};

}  // namespace kavo
