#include "platform/process/vb_random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/process/vb_convert.h"

namespace kavo {
namespace {

std::vector<double> Draw(VbRandom& r, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(r.Rnd());
  return v;
}

TEST(VbRandom, UnseededSequenceIsTheRunTimesOwn) {
  // The run time's well-known first values without Randomize, as it prints them (Single).
  VbRandom r;
  EXPECT_EQ(vb::CStr(static_cast<float>(r.Rnd())), "0.7055475");
  EXPECT_EQ(vb::CStr(static_cast<float>(r.Rnd())), "0.533424");
  EXPECT_EQ(vb::CStr(static_cast<float>(r.Rnd())), "0.5795186");
}

TEST(VbRandom, RandomizeWithANumberGivesARepeatableSequence) {
  VbRandom a, b, c;
  a.Randomize(42);
  b.Randomize(42);
  c.Randomize(43);
  const auto seqA = Draw(a, 20);
  EXPECT_EQ(seqA, Draw(b, 20));
  EXPECT_NE(seqA, Draw(c, 20));
  VbRandom unseeded;
  EXPECT_NE(seqA, Draw(unseeded, 20));
  for (double v : seqA) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
  EXPECT_GT(std::set<double>(seqA.begin(), seqA.end()).size(), 15u);
}

TEST(VbRandom, RandomizeReplacesOnlyTheMiddleBytesOfTheSeed) {
  VbRandom r;
  r.SetSeed(0x00ABCDEF);
  r.Randomize(0.0);  // high word 0: the middle bytes become 0
  EXPECT_EQ(r.Seed(), 0x000000EFu);
  r.Randomize(1.0);  // 1.0 is 0x3FF00000'00000000: 0x0000 ^ 0x3FF0 into bits 8..23
  EXPECT_EQ(r.Seed(), 0x003FF0EFu);
  r.SetSeed(0);
  EXPECT_EQ(r.Rnd(), 0xC39EC3 / 16777216.0);
}

TEST(VbRandom, RndArgumentsAndTheTimerSeed) {
  VbRandom r;
  const double first = r.Rnd(-1.0f);
  r.Rnd();
  EXPECT_EQ(r.Rnd(-1.0f), first);  // a negative argument restarts its own sequence
  const double next = r.Rnd(1.0f);
  EXPECT_EQ(r.Rnd(0.0f), next);    // 0 repeats the last value
  VbRandom t1, t2, t3;
  t1.RandomizeTimer(45296.25);
  t2.RandomizeTimer(45296.25);
  t3.RandomizeTimer(45297.5);
  EXPECT_EQ(t1.Rnd(), t2.Rnd());
  EXPECT_NE(t1.Seed(), t3.Seed());
}

}  // namespace
}  // namespace kavo
