// The hint search on the own hand against each kind of last play, and the lead suggestion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardplay/hints.h"
#include "cardplay/table_state.h"
#include "tests/cardplay/hand_fixture.h"

namespace kavo {
namespace {

using namespace testing::cards;

// Each search case fills seat 0 of a fresh TableState, runs FindBeatingHints on it and turns the
// rows it leaves into short text, so kind, cards, wildcards and row order are compared at once.
// Search does this in its constructor and is read afterwards through Rows. Two tests call the
// search directly, to see what it does with a count already in the table and where it stops
// writing. The lead tests go through a client: they deal a hand, call SuggestLead and read back
// which card pictures moved.
constexpr std::int32_t W = Card(3, H, true);  // a wildcard; its own rank does not count in the search
// The 2 ranks above the ace, yet no run reaches it: the highest run expected below ends at 14.
constexpr int J = 11, Q = 12, K = 13, A = 14, Two = 15;

// A hint row as "kind: card ranks | wildcard ranks".
std::string RowText(const std::array<std::int32_t, 32>& row, int cards) {
  std::string s = std::to_string(row[kHintKind]) + ":";
  for (int i = 0; i < cards; ++i) s += " " + std::to_string(row[kHintFirstCard + i]);
  s += " |";
  // A zero ends the wildcard list early, so a row without wildcards has nothing after the bar. "5:
  // 11 11 11 | 11" is three jacks, one of them a wildcard.
  for (int i = kHintFirstWild; i <= kHintLastWild && row[i] != 0; ++i) s += " " + std::to_string(row[i]);
  return s;
}

// Triples and fours keep their own size whatever they answer; other kinds answer with as many
// cards as the last play. Against a six-card run of pairs, a triple still prints three ranks.
int CardsOf(int kind, int lastCount) { return kind == kKindTriple ? 3 : kind == kKindFour ? 4 : lastCount; }

struct Search {
  TableState t;
  std::vector<std::int32_t> last;
  std::int16_t kind = 0;

  Search(std::int16_t k, std::vector<int> lastRanks, std::vector<std::int32_t> hand) : kind(k) {
    // The rank sits above the low byte: a 9 becomes 9 * 256 + 1 = 2305.
    for (int r : lastRanks) last.push_back(r * 256 + 1);
    t.custom[0].count = static_cast<std::int16_t>(hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i) t.custom[0].slots[i] = {hand[i], static_cast<std::int16_t>(i)};
    // The copy checks no length, so a case's last play must fit into g_LastPlayCards.
    std::copy(last.begin(), last.end(), t.g_LastPlayCards.begin());
    FindBeatingHints(t, kind, static_cast<std::int16_t>(last.size()), t.g_LastPlayCards);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int h = 0; h < t.g_nHintCount; ++h)
      out.push_back(RowText(t.g_Hints[h], CardsOf(t.g_Hints[h][kHintKind], static_cast<int>(last.size()))));
    return out;
  }
};

std::int32_t N(int rank) { return Card(rank, S); }

TEST(HintSearchTest, RowsForEachKindOfLastPlay) {
  struct Case {
    const char* what;
    std::int16_t kind;
    std::vector<int> last;
    std::vector<std::int32_t> hand;
    std::vector<std::string> rows;
  };
  // Row order is part of the expectation: answers of the last play's own kind first, then triples,
  // then fours. Wildcards are counted afresh for each row: with Q Q K K A A and two wildcards,
  // both stand as jacks in 11 11 12 12 13 13 and both serve again in each four.
  const Case cases[] = {
      {"single 9: from the 10s up, then the triple J-J-W; the 6 never", kKindSingle, {9},
       {N(6), N(10), N(J), N(J), W}, {"1: 10 |", "1: 11 |", "5: 11 11 11 | 11"}},
      {"pair of 8s: pair and triple of the one natural 9, none of wildcards alone", kKindPair, {8, 8},
       {N(9), W, W}, {"2: 9 9 | 9", "5: 9 9 9 | 9 9"}},
      {"run 5-6-7: the one wildcard serves every row", kKindRun, {5, 6, 7},
       {N(7), N(8), N(10), W}, {"3: 6 7 8 | 6", "3: 7 8 9 | 9", "3: 8 9 10 | 9"}},
      {"run of pairs 8-8-9-9-10-10: from 9, never past the ace", kKindPairRun, {8, 8, 9, 9, 10, 10},
       {N(Q), N(Q), N(K), N(K), N(A), N(A), W, W},
       {"4: 11 11 12 12 13 13 | 11 11", "4: 12 12 13 13 14 14 |", "5: 12 12 12 | 12", "5: 13 13 13 | 13",
        "5: 14 14 14 | 14", "6: 12 12 12 12 | 12 12", "6: 13 13 13 13 | 13 13", "6: 14 14 14 14 | 14 14"}},
      {"triple of 9s: higher triples, then fours", kKindTriple, {9, 9, 9},
       {N(7), N(7), N(7), N(10), N(10), W}, {"5: 10 10 10 | 10", "6: 7 7 7 7 | 7"}},
      {"four of 9s: only higher fours", kKindFour, {9, 9, 9, 9},
       {N(8), N(8), N(8), N(8), N(J), N(J), N(J), W}, {"6: 11 11 11 11 | 11"}},
      {"fewer cards than the run: no run, the triple still", kKindRun, {5, 6, 7, 8, 9},
       {N(10), N(10), N(10)}, {"5: 10 10 10 |"}},
      {"a single 2: only triples and fours", kKindSingle, {Two},
       {N(9), N(9), N(9), N(Two), W}, {"5: 9 9 9 |", "6: 9 9 9 9 | 9"}},
      {"a run 3-4-5 is beaten by 4-5-6", kKindRun, {3, 4, 5}, {N(4), N(5), N(6)}, {"3: 4 5 6 |"}},
      {"a pair of 4s is beaten by 5s, not by 4s", kKindPair, {4, 4}, {N(4), N(4), N(5), N(5)}, {"2: 5 5 |"}},
      {"a small joker: no single, the bombs still", kKindSingle, {16},
       {N(17), N(5), N(5), N(5)}, {"5: 5 5 5 |"}},
      {"rank 200 in the last play and the hand is not counted", kKindSingle, {200},
       {Card(200, S), Card(200, S), Card(200, S), N(6)}, {}},
      {"a hand card of rank 200 is not a card to offer", kKindSingle, {9},
       {Card(200, S), N(10)}, {"1: 10 |"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Search s(k.kind, k.last, k.hand);
    EXPECT_EQ(s.Rows(), k.rows);
  }
}

TEST(HintSearchTest, TheServersOwnKindsSearchNothingAndLeaveTheTable) {
  for (std::int16_t kind : {0, 7, 10, 11, 12}) {
    TableState t;
    t.custom[0].count = 4;
    for (int i = 0; i < 4; ++i) t.custom[0].slots[i] = {N(9), static_cast<std::int16_t>(i)};
    // The 2 has to survive. From a starting count of 0, an untouched count and a cleared one would
    // look the same.
    t.g_nHintCount = 2;
    FindBeatingHints(t, kind, 1, t.g_LastPlayCards);
    EXPECT_EQ(t.g_nHintCount, 2) << kind;
  }
}

TEST(HintSearchTest, ASingleThreeAgainstFourToAceAndThreeWildcardsFillsAllRowsEachBeating) {
  std::vector<std::int32_t> hand;
  for (int r = 4; r <= A; ++r) hand.push_back(N(r));
  hand.insert(hand.end(), {W, W, W});
  Search s(kKindSingle, {3}, hand);
  // Eleven singles from 4 to the ace, plus the 20 triples and fours the next test counts for the
  // same hand, make 31, exactly the highest count the table takes.
  ASSERT_EQ(s.t.g_nHintCount, 31);
  for (int h = 0; h < 31; ++h) {
    const auto& row = s.t.g_Hints[h];
    const int n = CardsOf(row[kHintKind], 1);
    // Wildcards already stand here at the rank they fill, so PlayBeats judges the ranks the row
    // offers.
    std::vector<std::int32_t> keys(row.begin() + kHintFirstCard, row.begin() + kHintFirstCard + n);
    EXPECT_TRUE(PlayBeats(keys, static_cast<std::int16_t>(n), static_cast<std::int16_t>(row[kHintKind]), s.last, 1,
                          kKindSingle))
        << RowText(row, n);
  }
}

TEST(HintSearchTest, NoRowIsWrittenPastTheTableAndALongLastPlayIsReadOnlyAsFarAsItIsKept) {
  TableState t;
  t.custom[0].count = 14;
  for (int i = 0; i < 14; ++i) t.custom[0].slots[i] = {i < 11 ? N(4 + i) : W, static_cast<std::int16_t>(i)};
  for (auto& v : t.g_LastPlayCards) v = 3 * 256;
  // Twenty-seven 3s read as a run of one rank: no rank holds exactly one card.
  FindBeatingHints(t, kKindRun, 400, t.g_LastPlayCards);
  EXPECT_EQ(t.g_nHintCount, 20);  // the triples and fours alone
  t.g_nHintCount = 30;
  // Entries 5, 6 and 7 each hold four cards: three finds, but from 30 the count may only rise to
  // 31.
  RankTally fours{0, 0, 0, 0, 0, 4, 4, 4};
  SearchCombos(t, kKindFour, 4, 4, 1, 5, 14, fours);
  EXPECT_EQ(t.g_nHintCount, 31);
}

// ---- The lead suggestion ---------------------------------------------------------------------

class SuggestLeadTest : public ::testing::Test, public testing::HandTable {};

TEST_F(SuggestLeadTest, RaisesTheLowestRankHeldOneToFourTimesByTwentyPixels) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> hand;
    std::vector<int> raised;
  };
  // The raised numbers are slot positions in dealing order. A normal rank goes up whole, both 5s
  // at 1 and 2, while the fallback raises one card: of two 3s at 3 and 4, only the one at 3.
  const Case cases[] = {
      {"5, 5, 9: both 5s", {N(9), N(5), Card(5, H)}, {1, 2}},
      {"9 and a 2: the 9", {N(Two), N(9)}, {1}},
      {"a wildcard counts at its own rank", {N(7), Card(6, H, true)}, {1}},
      {"five 5s are passed over", {N(5), N(5), N(5), N(5), N(5), N(8)}, {5}},
      {"only 3s, 4s, 2s and jokers: one lowest card", {Card(17, 0), N(Two), N(4), N(3), Card(3, D)}, {3}},
      {"only jokers: one small joker", {Card(17, 0), Card(16, 0), Card(16, 0)}, {1}},
      {"rank 200 is never raised", {Card(200, S), N(16)}, {1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ResetTable(c());
    Deal(k.hand);
    SuggestLead(c());
    std::vector<int> raised;
    for (int i = 0; i < own().count; ++i) {
      // The picture is reached through the slot's imageIndex, not through the slot's position.
      const double top = f().cardImage0.At(own().slots[i].imageIndex).Top();
      if (top != c().table.g_nHandTop) {
        EXPECT_EQ(top, c().table.g_nHandTop - 20) << i;
        raised.push_back(i);
      }
    }
    EXPECT_EQ(raised, k.raised);
  }
}

}  // namespace
}  // namespace kavo
