// The fuzz target without libFuzzer, for builds with another compiler: replays the files given (or
// every file of the folders given) and then, with --random N SEED, N generated inputs whose code
// bytes favour the codes the client handles. Exits non-zero only by crashing, as the fuzzer would.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file, long& inputs) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  ++inputs;
}

void Random(long count, unsigned seed, long& inputs, long& records) {
  static const std::uint8_t kCodes[] = {0, 1, 2, 3, 6, 7, 9, 16, 18, 19, 20, 21, 22, 23, 24, 29, 44, 45, 46, 91, 92, 200};
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  for (long i = 0; i < count; ++i) {
    const int n = 1 + static_cast<int>(gen() % 8);
    std::vector<std::uint8_t> input(1 + 272 * static_cast<std::size_t>(n));
    input[0] = static_cast<std::uint8_t>(byte(gen));
    for (int r = 0; r < n; ++r) {
      std::uint8_t* rec = &input[1 + 272 * static_cast<std::size_t>(r)];
      // Mostly sparse records (small sub-codes, short texts), sometimes noise throughout.
      const bool noise = gen() % 4 == 0;
      for (int k = 0; k < 272; ++k) rec[k] = noise || gen() % 8 == 0 ? static_cast<std::uint8_t>(byte(gen)) : 0;
      rec[3] = kCodes[gen() % std::size(kCodes)];
      if (!noise) rec[15] = static_cast<std::uint8_t>(gen() % 4);
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++inputs;
    records += n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  long inputs = 0;
  long records = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--random") == 0 && i + 2 < argc) {
      Random(std::atol(argv[i + 1]), static_cast<unsigned>(std::atol(argv[i + 2])), inputs, records);
      i += 2;
      continue;
    }
    const std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      std::vector<std::filesystem::path> files;
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) Replay(f, inputs);
    } else {
      Replay(p, inputs);
    }
  }
  std::printf("replayed %ld inputs (%ld generated records)\n", inputs, records);
  return 0;
}
