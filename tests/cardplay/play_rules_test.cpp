// The play rules: one table of raised sets against the last kind, with every reading's per-card
// and stood-for ranks, and the comparisons with the last play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardplay/play_rules.h"
#include "cardplay/table_state.h"

namespace kavo {
namespace {

// Feeds hand-built card values to ClassifyPlay and PlayBeats and compares the results with tables
// of expected cases. A value carries the rank from bit 8 and the suit below it, without the
// identifying byte, which these rules do not need here. ClassifyPlay returns the kind, or 0 for an
// illegal set, and leaves its readings as rows in the TableState it is given, so the tests inspect
// both. PlayBeats gets ranks and the last play directly and needs no table.
constexpr std::int32_t Nat(int rank, int suit = 1) { return rank << 8 | suit; }
// The 1 at bit 16 marks the wildcard, and the rank is the one it has by itself: Wild(6) is
// 0x10604.
constexpr std::int32_t Wild(int ownRank, int suit = 4) { return 1 << 16 | ownRank << 8 | suit; }

// One expected row of g_Readings. An empty standsFor leaves those columns unchecked, as for a four
// with a wildcard in it.
struct Reading {
  std::int16_t kind;
  std::vector<std::int16_t> standsFor;  // columns 1 .. size
  // For runs these are in rank order whatever the order of the cards: 5, 5, 6, 7, 7 and a wildcard
  // read as 5, 5, 6, 6, 7, 7.
  std::vector<std::int16_t> perCard;    // columns 5 .. 5 + n - 1
};

struct Case {
  const char* what;
  std::vector<std::int32_t> cards;
  // 0 stands for a lead, with no play to follow.
  std::int16_t lastKind;
  std::int16_t result;             // 0 illegal, else the kind
  std::vector<Reading> readings;   // checked only for a legal set
};

// The shared own rank must not matter to sets that are read as something else: three of these 10s
// become 5s.
std::vector<std::int32_t> Wilds(int n, int ownRank = 10) { return std::vector<std::int32_t>(n, Wild(ownRank)); }

std::vector<Reading> SixWildRuns() {
  std::vector<Reading> out;
  // Starts 3 to 9 give seven runs, from 3-8 up to 9-14. A start at 10 would need rank 15, the 2,
  // which no run may hold.
  for (std::int16_t s = 3; s <= 9; ++s) {
    std::vector<std::int16_t> ranks;
    for (int j = 0; j < 6; ++j) ranks.push_back(static_cast<std::int16_t>(s + j));
    // Six wildcards stand in, but just four stood-for ranks are listed, because those columns end
    // where the per-card ones begin at column 5.
    out.push_back({kKindRun, {ranks[0], ranks[1], ranks[2], ranks[3]}, ranks});
  }
  return out;
}

// The last kind decides some sets as much as the cards do. Three 3s pass as a lead or after a
// triple but not after a single, a pair, a run or a four, and 6, 7 and a wildcard form a run on a
// lead but nothing after a pair.
TEST(PlayRules, ClassifiesEverySetIntoItsReadings) {
  // Rank 14 is the ace, 15 the 2, and 16 and 17 the jokers. Six wildcards after a run of pairs
  // could start at any rank from 3 to 12, which makes ten readings, and the set is expected to be
  // refused.
  const std::vector<Case> cases = {
      {"single 9", {Nat(9)}, 0, 1, {{1, {}, {9}}}},
      {"a lone wildcard is a single of its own rank", {Wild(6)}, 2, 1, {{1, {}, {6}}}},
      {"7 and 7", {Nat(7), Nat(7, 8)}, 0, 2, {{2, {}, {7, 7}}}},
      {"7 and a wildcard of 9", {Nat(7), Wild(9)}, 0, 0, {}},
      {"two wildcards are a pair of their own rank", {Wild(8), Wild(8, 2)}, 0, 2, {{2, {}, {8, 8}}}},
      {"the two jokers", {Nat(16, 0), Nat(17, 0)}, 0, 0, {}},
      {"three 9s", {Nat(9), Nat(9, 2), Nat(9, 4)}, 0, 5, {{5, {}, {9, 9, 9}}}},
      {"two 9s and a wildcard", {Nat(9), Nat(9, 2), Wild(4)}, 3, 5, {{5, {9}, {9, 9, 9}}}},
      {"one 9 and two wildcards after a run", {Nat(9), Wild(4), Wild(12)}, 3, 5, {{5, {9, 9}, {9, 9, 9}}}},
      {"three wildcards are three 5s", Wilds(3), 0, 5, {{5, {5, 5, 5}, {5, 5, 5}}}},
      {"three 3s leading", {Nat(3), Nat(3, 2), Nat(3, 4)}, 0, 5, {{5, {}, {3, 3, 3}}}},
      {"three 3s after a triple", {Nat(3), Nat(3, 2), Nat(3, 4)}, 5, 5, {{5, {}, {3, 3, 3}}}},
      {"three 3s after a single", {Nat(3), Nat(3, 2), Nat(3, 4)}, 1, 0, {}},
      {"three 3s after a pair", {Nat(3), Nat(3, 2), Nat(3, 4)}, 2, 0, {}},
      {"three 3s after a run", {Nat(3), Nat(3, 2), Nat(3, 4)}, 3, 0, {}},
      {"three 3s after a four", {Nat(3), Nat(3, 2), Nat(3, 4)}, 6, 0, {}},
      {"three 2s", {Nat(15), Nat(15, 2), Nat(15, 4)}, 0, 0, {}},
      {"three small jokers", {Nat(16, 0), Nat(16, 0), Nat(16, 0)}, 5, 0, {}},
      {"four 8s", {Nat(8), Nat(8, 2), Nat(8, 4), Nat(8, 8)}, 0, 6, {{6, {}, {8, 8, 8, 8}}}},
      {"three 8s and a wildcard keep its own rank", {Nat(8), Nat(8, 2), Nat(8, 4), Wild(11)}, 1, 6,
       {{6, {}, {8, 8, 8, 11}}}},
      {"four wildcards", {Wild(5), Wild(9), Wild(3), Wild(12)}, 0, 6, {{6, {}, {5, 9, 3, 12}}}},
      {"four 3s", {Nat(3), Nat(3, 2), Nat(3, 4), Nat(3, 8)}, 0, 0, {}},
      {"four 4s", {Nat(4), Nat(4, 2), Nat(4, 4), Nat(4, 8)}, 6, 0, {}},
      {"four 2s", {Nat(15), Nat(15, 2), Nat(15, 4), Nat(15, 8)}, 0, 0, {}},
      {"6, 7 and a wildcard leading", {Nat(6), Nat(7), Wild(12)}, 0, 3,
       {{3, {5}, {5, 6, 7}}, {3, {8}, {6, 7, 8}}}},
      {"6, 7 and a wildcard after a pair", {Nat(6), Nat(7), Wild(12)}, 2, 0, {}},
      {"10 to the ace", {Nat(10), Nat(11), Nat(12), Nat(13), Nat(14)}, 3, 3, {{3, {}, {10, 11, 12, 13, 14}}}},
      {"Q, K, A, 2", {Nat(12), Nat(13), Nat(14), Nat(15)}, 0, 0, {}},
      {"a run holding a joker", {Nat(12), Nat(13), Nat(16, 0)}, 0, 0, {}},
      {"eleven singles", {Nat(3), Nat(4), Nat(5), Nat(6), Nat(7), Nat(8), Nat(9), Nat(10), Nat(11), Nat(12), Nat(13)},
       0, 0, {}},
      {"5-5-6-6", {Nat(5), Nat(5, 2), Nat(6), Nat(6, 2)}, 0, 0, {}},
      {"5-5-6-6-7-7", {Nat(5), Nat(5, 2), Nat(6), Nat(6, 2), Nat(7), Nat(7, 2)}, 4, 4,
       {{4, {}, {5, 5, 6, 6, 7, 7}}}},
      {"5-5-5-6-6-7", {Nat(5), Nat(5, 2), Nat(5, 4), Nat(6), Nat(6, 2), Nat(7)}, 0, 0, {}},
      {"a run of pairs with a wildcard in the middle", {Nat(5), Nat(5, 2), Nat(6), Nat(7), Nat(7, 2), Wild(3)}, 0, 4,
       {{4, {6}, {5, 5, 6, 6, 7, 7}}}},
      {"a run of pairs after a run of singles", {Nat(5), Nat(5, 2), Nat(6), Nat(6, 2), Nat(7), Nat(7, 2)}, 3, 0, {}},
      {"six wildcards leading", Wilds(6), 0, 3, SixWildRuns()},
      {"six wildcards after a run of pairs give a tenth reading", Wilds(6), 4, 0, {}},
      {"a rank-18 card", {Nat(18)}, 0, 0, {}},
      {"a rank-18 card beside a pair", {Nat(9), Nat(9, 2), Nat(18)}, 0, 0, {}},
      {"a natural card of rank 0 is no wildcard", {Nat(9), Nat(9, 2), Nat(0, 0)}, 0, 0, {}},
      {"a lone wildcard of rank 200", {Wild(200)}, 0, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A fresh state for each case, so rows left by an earlier set cannot satisfy a later one.
    TableState t;
    const auto n = static_cast<std::int16_t>(k.cards.size());
    const std::int16_t result = ClassifyPlay(t, k.lastKind, n, k.cards);
    EXPECT_EQ(result, k.result);
    // The readings of a refused set are not compared here; the next test checks that their count
    // is 0.
    if (k.result == 0) continue;
    // Asserted before the loop, so that rows beyond those written are never compared.
    ASSERT_EQ(t.g_nReadingCount, static_cast<std::int16_t>(k.readings.size()));
    for (std::size_t r = 0; r < k.readings.size(); ++r) {
      SCOPED_TRACE("reading " + std::to_string(r));
      const auto& row = t.g_Readings[r];
      const Reading& want = k.readings[r];
      EXPECT_EQ(row[kReadingKind], want.kind);
      for (std::size_t w = 0; w < want.standsFor.size(); ++w) EXPECT_EQ(row[kReadingFirstWild + w], want.standsFor[w]);
      // Cuts out exactly n columns, so whatever lies behind the last card has no say.
      std::vector<std::int16_t> perCard(row.begin() + kReadingFirstCard, row.begin() + kReadingFirstCard + n);
      EXPECT_EQ(perCard, want.perCard);
    }
  }
}

// Reuses one TableState on purpose: the two readings of 6, 7 and a wildcard must be gone after 6
// and 7 alone are refused, or a caller would find readings for an illegal set.
TEST(PlayRules, AClassificationStartsTheReadingCountAfresh) {
  TableState t;
  ClassifyPlay(t, 0, 3, std::vector<std::int32_t>{Nat(6), Nat(7), Wild(12)});
  ASSERT_EQ(t.g_nReadingCount, 2);
  EXPECT_EQ(ClassifyPlay(t, 1, 2, std::vector<std::int32_t>{Nat(6), Nat(7)}), 0);
  EXPECT_EQ(t.g_nReadingCount, 0);
}

TEST(PlayRules, PlayBeatsComparesKindCountAndLowestRank) {
  // The new play is given as plain ranks with the lowest first, the last play as card values of
  // which just the first is filled in.
  struct Beat {
    const char* what;
    std::vector<std::int32_t> keys;
    std::int16_t kind1;
    std::int32_t prev0;
    std::int16_t count2;
    std::int16_t kind2;
    bool beats;
  };
  // Within a kind, the counts must match and the lowest rank must be higher: 5-6-7 beats 4-5-6 but
  // not another 5-6-7, and 5-6-7-8 fails on its count of four. Triples and fours cross kinds: a
  // triple of 9s beats a run of six cards, and four 5s beat three aces although 5 is lower than
  // 14. Kind 10 is beaten by neither the four nor the single tried here.
  const std::vector<Beat> cases = {
      {"5-6-7 over 4-5-6", {5, 6, 7}, 3, Nat(4, 8), 3, 3, true},
      {"5-6-7 over 5-6-7", {5, 6, 7}, 3, Nat(5, 8), 3, 3, false},
      {"5-6-7-8 over a three-card run", {5, 6, 7, 8}, 3, Nat(4), 3, 3, false},
      {"a triple over a run of pairs", {9, 9, 9}, 5, Nat(3), 6, 4, true},
      {"a triple over a four", {14, 14, 14}, 5, Nat(5), 4, 6, false},
      {"a four over a triple", {5, 5, 5, 5}, 6, Nat(14), 3, 5, true},
      {"a wildcard's stood-for rank counts in the last play", {9}, 1, 9 << 8, 1, 1, false},
      {"a pair under a single", {12, 12}, 2, Nat(3), 1, 1, false},
      {"a four over a server kind 10", {8, 8, 8, 8}, 6, Nat(3), 4, 10, false},
      {"a single over a server kind 10", {15}, 1, Nat(3), 1, 10, false},
  };
  for (const Beat& k : cases) {
    SCOPED_TRACE(k.what);
    // The last play is passed as a full row of 27 values, and the zeros behind the first must not
    // affect the result.
    const std::vector<std::int32_t> prev(27, 0);
    std::vector<std::int32_t> last = prev;
    last[0] = k.prev0;
    EXPECT_EQ(PlayBeats(k.keys, static_cast<std::int16_t>(k.keys.size()), k.kind1, last, k.count2, k.kind2), k.beats);
  }
}

}  // namespace
}  // namespace kavo
