// The file of past hands at the end of a long table: saving and loading hand 500 of a 500-hand
// file, and one key written the old way (a whole-file rewrite per key) for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "cardplay/hand_record.h"
#include "cardplay/own_play.h"
#include "platform/net/fake_socket.h"
#include "services/ini_file.h"
#include "tests/support/board_fill.h"

namespace kavo {
namespace {

constexpr int kHands = 500;

// One client on the virtual loop whose program folder holds a 500-hand file.
class Table {
 public:
  Table() {
    char tmpl[] = "/tmp/kavo-bench-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    setenv("KAVO_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
    process_.SetAppPath(dir_);
    client_ = std::make_unique<Client>(Client::Platform{loop_, process_, desktop_, bus_}, std::make_unique<FakeSocket>());
    client_->settings.g_sngScaleX = 1.0f;
    BuildPictureIdTables(*client_);
    for (int hand = 1; hand <= kHands; ++hand) {
      testing::FillBoard(*client_, Settled(hand));
      SaveHandRecord(*client_, static_cast<std::int16_t>(hand));
    }
  }
  ~Table() {
    client_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A settlement as long as a real one: ten lines a seat.
  static testing::BoardHand Settled(int hand) {
    testing::BoardHand h = testing::SampleHand(hand);
    for (int p = 0; p < 4; ++p)
      while (h.lists[p].size() < 10) h.lists[p].push_back("财富倍数：×" + std::to_string(h.lists[p].size()));
    return h;
  }

  Client& c() { return *client_; }
  std::uintmax_t FileBytes() const { return std::filesystem::file_size(HandRecordPath(*client_)); }

 private:
  std::string dir_;
  VirtualLoop loop_{1'000'000, 12 * 3600.0};
  Process process_ = Process::ForTests("kavo");
  forms::Desktop desktop_{loop_};
  winmsg::Bus bus_{loop_};
  std::unique_ptr<Client> client_;
};

Table& SharedTable() {
  static Table table;
  return table;
}

void BM_SaveHand500(benchmark::State& state) {
  Table& t = SharedTable();
  testing::FillBoard(t.c(), Table::Settled(kHands));
  for (auto _ : state) SaveHandRecord(t.c(), kHands);
  state.counters["file_kB"] = static_cast<double>(t.FileBytes()) / 1024;
}
BENCHMARK(BM_SaveHand500)->Unit(benchmark::kMillisecond);

void BM_LoadHand500(benchmark::State& state) {
  Table& t = SharedTable();
  for (auto _ : state) LoadHandRecord(t.c(), kHands);
  state.counters["lines"] = t.c().forms.Score->State.At(0).ListCount();
}
BENCHMARK(BM_LoadHand500)->Unit(benchmark::kMillisecond);

// What each of the hundred or so keys of a hand cost when it was written as a key of its own.
void BM_WriteOneKey(benchmark::State& state) {
  Table& t = SharedTable();
  classIniFile ini;
  ini.SetINIFileName(HandRecordPath(t.c()));
  int k = 0;
  for (auto _ : state) ini.WriteIniKey("juNum:500", "count( 0 )( 3 )", std::to_string(++k));
}
BENCHMARK(BM_WriteOneKey)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavo
