// The hint search over a full own hand of fourteen cards with three wildcards, against a last play
// of each kind, and the lead suggestion's search over the same hand. Each iteration is one whole
// search, as a press of the hint button (or the lead time-out) runs it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cardplay/hints.h"
#include "cardplay/play_rules.h"
#include "cardplay/table_state.h"

namespace {

using kavo::TableState;

constexpr std::int32_t Card(int rank, int suit, bool wild = false) {
  return static_cast<std::int32_t>((wild ? 0x10000u : 0u) | static_cast<std::uint32_t>(rank) << 8 |
                                   static_cast<std::uint32_t>(suit));
}

// Highest first, as the deal sorts it: pairs and a triple among singles, three wildcards.
TableState Hand() {
  TableState t;
  const std::vector<std::int32_t> hand = {Card(17, 0), Card(15, 8), Card(14, 4), Card(13, 2), Card(13, 1),
                                          Card(11, 8), Card(10, 4), Card(10, 2), Card(10, 1), Card(8, 8),
                                          Card(7, 4),  Card(5, 2, true), Card(5, 1, true), Card(5, 8, true)};
  t.custom[0].count = static_cast<std::int16_t>(hand.size());
  for (std::size_t k = 0; k < hand.size(); ++k) t.custom[0].slots[k] = {hand[k], static_cast<std::int16_t>(k)};
  return t;
}

struct LastPlay {
  std::int16_t kind;
  std::vector<int> ranks;
};

const LastPlay kLastPlays[] = {
    {kavo::kKindSingle, {6}},
    {kavo::kKindPair, {6, 6}},
    {kavo::kKindRun, {4, 5, 6, 7, 8}},
    {kavo::kKindPairRun, {4, 4, 5, 5, 6, 6}},
    {kavo::kKindTriple, {6, 6, 6}},
    {kavo::kKindFour, {6, 6, 6, 6}},
};

void BM_FindBeatingHints(benchmark::State& state) {
  const LastPlay& last = kLastPlays[state.range(0) - 1];
  TableState t = Hand();
  for (std::size_t i = 0; i < last.ranks.size(); ++i) t.g_LastPlayCards[i] = last.ranks[i] << 8 | 1;
  const auto count = static_cast<std::int16_t>(last.ranks.size());
  for (auto _ : state) {
    kavo::FindBeatingHints(t, last.kind, count, t.g_LastPlayCards);
    benchmark::DoNotOptimize(t.g_nHintCount);
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = t.g_nHintCount;
}
BENCHMARK(BM_FindBeatingHints)->DenseRange(1, 6)->ArgName("kind");

void BM_SuggestLeadPick(benchmark::State& state) {
  const TableState t = Hand();
  for (auto _ : state) {
    auto slots = kavo::PickLead(t);
    benchmark::DoNotOptimize(slots.data());
  }
}
BENCHMARK(BM_SuggestLeadPick);

}  // namespace

BENCHMARK_MAIN();
