#include "cardplay/play_rules.h"

#include "cardplay/hand_model.h"
#include "cardplay/table_state.h"
#include "platform/errors/errors.h"

namespace kavo {

namespace {

constexpr std::int16_t kLowestRank = 3;
constexpr std::int16_t kHighestRank = 17;  // the big joker
constexpr std::int16_t kBombLow = 5;       // triples and fours of the tally test run from 5 ...
constexpr std::int16_t kBombHigh = 14;     // ... to the ace
constexpr std::int16_t kRunTop = 14;       // runs end at the ace at the latest
constexpr std::int16_t kMaxReadings = 10;  // a tenth reading makes the set illegal

std::array<std::int16_t, 32>& Row(TableState& t, int k) { return At(t.g_Readings, k); }

// The lowest rank from 5 to the ace that the natural cards of that rank and all the wildcards fill
// to exactly size cards; 0 for none.
std::int16_t LowestFilledRank(const RankTally& tally, int size) {
  for (std::int16_t r = kBombLow; r <= kBombHigh; ++r)
    if (tally[r] + tally[0] == size) return r;
  return 0;
}

// The run search's kinds in the order a free lead tries them.
struct RunKind {
  std::int16_t kind;
  std::int16_t width;
};
constexpr RunKind kRunKinds[] = {{kKindRun, 1}, {kKindPairRun, 2}, {kKindTriple, 3}};

bool RunKindFits(std::int16_t kind, std::int16_t n) {
  switch (kind) {
    case kKindRun: return n >= 3 && n <= 10;
    case kKindPairRun: return n % 2 == 0 && n >= 6;
    case kKindTriple: return n == 3;
    default: return false;
  }
}

}  // namespace

std::int16_t ClassifyPlay(TableState& t, std::int16_t lastKind, std::int16_t count, std::span<const std::int32_t> cards) {
  t.g_nReadingCount = 0;
  if (count < 1 || static_cast<std::size_t>(count) > cards.size()) return 0;
  const auto own = [&](int i) { return static_cast<std::int16_t>(CardRank(cards[static_cast<std::size_t>(i)])); };

  RankTally tally{};
  for (int i = 0; i < count; ++i) {
    // A rank outside 3..17 has no counter (and rank 0 would count as a wildcard): such a card
    // makes the set illegal rather than reaching the table or the server.
    if (own(i) < kLowestRank || own(i) > kHighestRank) return 0;
    ++tally[CardIsWildcard(cards[static_cast<std::size_t>(i)]) ? 0 : own(i)];
  }

  auto& row0 = Row(t, 0);
  switch (count) {
    case 1:
      row0[kReadingKind] = kKindSingle;
      row0[kReadingFirstCard] = own(0);
      t.g_nReadingCount = 1;
      return kKindSingle;
    case 2:
      if (own(0) == own(1)) {
        row0[kReadingKind] = kKindPair;
        row0[kReadingFirstCard] = row0[kReadingFirstCard + 1] = own(0);
        t.g_nReadingCount = 1;
        return kKindPair;
      }
      break;
    case 3:
      if (const std::int16_t r = LowestFilledRank(tally, 3)) {
        row0[kReadingKind] = kKindTriple;
        for (int w = 0; w < tally[0]; ++w) row0[kReadingFirstWild + w] = r;
        for (int i = 0; i < 3; ++i) row0[kReadingFirstCard + i] = r;
        t.g_nReadingCount = 1;
        return kKindTriple;
      }
      break;
    case 4:
      if (LowestFilledRank(tally, 4) != 0) {
        row0[kReadingKind] = kKindFour;
        for (int i = 0; i < 4; ++i) row0[kReadingFirstCard + i] = own(i);
        t.g_nReadingCount = 1;
        return kKindFour;
      }
      break;
    default: break;
  }

  // The run search. A free lead tries the kinds in order and takes the first that reads; a last
  // run or triple is followed only by its own kind; any other last kind has no run search.
  if (lastKind <= 0) {
    for (const RunKind& k : kRunKinds) {
      if (!RunKindFits(k.kind, count)) continue;
      if (t.g_nReadingCount > kMaxReadings - 1) return 0;
      if (FindRunWithWilds(t, k.kind, k.width, static_cast<std::int16_t>(count / k.width), kRunTop, tally)) return k.kind;
    }
    return 0;
  }
  for (const RunKind& k : kRunKinds) {
    if (k.kind != lastKind) continue;
    if (RunKindFits(k.kind, count) &&
        FindRunWithWilds(t, k.kind, k.width, static_cast<std::int16_t>(count / k.width), kRunTop, tally))
      return k.kind;
  }
  return 0;
}

bool FindRunWithWilds(TableState& t, std::int16_t kind, std::int16_t width, std::int16_t groups, std::int16_t topRank,
                      RankTally& tally) {
  const RankTally kept = tally;
  bool found = false;
  for (int s = kLowestRank; s <= topRank - groups + 1; ++s) {
    auto& row = Row(t, t.g_nReadingCount);
    int placed = 0;
    int usedWild = 0;
    bool fits = true;
    for (int j = 0; j < groups && fits; ++j) {
      const int r = s + j;
      std::int16_t& have = At(tally, r);
      have = static_cast<std::int16_t>(have - width);
      if (have > 0) {
        fits = false;  // more natural cards of this rank than the width
        break;
      }
      if (have < 0) {
        tally[0] = static_cast<std::int16_t>(tally[0] + have);
        if (tally[0] < 0) {
          fits = false;  // not enough wildcards
          break;
        }
        for (int w = usedWild + 1; w <= usedWild - have; ++w)
          if (w <= 4) row[w] = static_cast<std::int16_t>(r);
        usedWild -= have;
        have = 0;
      }
      for (int i = 0; i < width; ++i) At(row, kReadingFirstCard + placed + i) = static_cast<std::int16_t>(r);
      placed += width;
    }
    if (fits) {
      row[kReadingKind] = kind;
      ++t.g_nReadingCount;
      if (t.g_nReadingCount == kMaxReadings) {
        tally = kept;
        return false;
      }
      found = true;
    }
    tally = kept;
  }
  return found;
}

bool PlayBeats(std::span<const std::int32_t> keys, std::int16_t count1, std::int16_t kind1,
               std::span<const std::int32_t> prev, std::int16_t count2, std::int16_t kind2) {
  if (kind1 == kind2) return count1 == count2 && At(keys, 0) > CardRank(At(prev, 0));
  return kind1 >= kKindTriple && kind1 > kind2;
}

}  // namespace kavo
