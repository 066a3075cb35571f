// The animated-GIF control's frame building beside giflib: each animation is loaded whole by a
// run-mode control (every frame parsed, decoded through the picture loader into the strip) and read
// whole by DGifSlurp, on the same bytes, in one run. The closing lines give the control's
// throughput as a share of giflib's for each animation.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "anigif/ani_gif.h"
#include "platform/forms/forms.h"
#include "platform/loop/loop.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Set when a benchmark could not do its work, so the program's status tells (the tests run it once).
bool failed = false;

void Fail(benchmark::State& state, const char* why) {
  failed = true;
  state.SkipWithError(why);
}

struct Animation {
  std::string name;
  std::string make;  // ImageMagick's arguments
  Bytes bytes{};
  int frames = 0;
};

// Made by ImageMagick when the program starts: 320 x 240 and larger, many colours, local tables,
// transparency and disposal.
std::vector<Animation>& Animations() {
  static std::vector<Animation> all = [] {
    std::vector<Animation> list = {
        {"plasma_320x240",
         "-seed 1 -size 320x240 plasma: -seed 2 -size 320x240 plasma: -seed 3 -size 320x240 plasma: -seed 4 -size "
         "320x240 plasma: -seed 5 -size 320x240 plasma: -seed 6 -size 320x240 plasma: -loop 0"},
        {"gradients_480x360",
         "-size 480x360 gradient:red-blue -size 480x360 gradient:yellow-green -size 480x360 radial-gradient:white-black "
         "-size 480x360 gradient:orange-purple -size 480x360 radial-gradient:cyan-magenta -loop 0"},
        {"sprites_640x480",
         "-size 640x480 xc:white -dispose Background ( -size 640x480 xc:none -fill red -draw 'circle 200,200 200,60' ) "
         "( -size 640x480 xc:none -fill blue -draw 'rectangle 300,100 600,400' ) -dispose Previous ( -seed 9 -size "
         "300x200 plasma: -repage +170+140 ) -dispose None ( -size 640x480 xc:none -fill green -draw 'circle 420,300 "
         "420,120' ) -loop 0"},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("kavo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (Animation& a : list) {
      std::string make;
      for (char c : a.make) {
        if (c == '(' || c == ')') make += '\\';
        make += c;
      }
      const auto out = dir / (a.name + ".gif");
      if (std::system(("convert-im6.q16 " + make + " " + out.string()).c_str()) != 0) {
        std::fprintf(stderr, "ImageMagick could not make %s\n", a.name.c_str());
        std::exit(1);
      }
      std::ifstream in(out, std::ios::binary);
      a.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove_all(dir);
    return list;
  }();
  return all;
}

struct Host {
  Host() {
    form.Load();
    control.Move(0, 0, 15.0 * 640, 15.0 * 480);
    control.SetDelayAnimation(0);  // every frame built in the load
  }
  kavo::VirtualLoop loop;
  kavo::forms::Desktop desktop{loop};
  kavo::forms::Form form{desktop, "Host"};
  kavo::ucAniGIF control{form, "bombPlayer"};
};

void ControlLoad(benchmark::State& state, Animation* a) {
  Host host;
  for (auto _ : state) {
    const bool ok = host.control.LoadAnimatedGIF_Array(kavo::GifSourceArray::Of(a->bytes));
    if (!ok) Fail(state, "the control did not load the animation");
    a->frames = host.control.FrameCount();
    benchmark::DoNotOptimize(host.control.Strip());
  }
  state.SetItemsProcessed(state.iterations() * a->frames);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(a->bytes.size()));
}

void GiflibSlurp(benchmark::State& state, Animation* a) {
  struct Source {
    const Bytes* bytes;
    std::size_t at;
  };
  int frames = 0;
  for (auto _ : state) {
    Source source{&a->bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, [](GifFileType* g, GifByteType* out, int n) {
      auto* s = static_cast<Source*>(g->UserData);
      const std::size_t count = std::min<std::size_t>(n, s->bytes->size() - s->at);
      std::copy_n(s->bytes->data() + s->at, count, out);
      s->at += count;
      return static_cast<int>(count);
    }, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) Fail(state, "giflib did not read the animation");
    frames = gif ? gif->ImageCount : 0;
    benchmark::DoNotOptimize(gif);
    DGifCloseFile(gif, &error);
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(a->bytes.size()));
}

// Prints, after the usual table, the control's throughput over giflib's per animation.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // One figure per benchmark: its mean over repetitions when there are some.
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      if (!mean && (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.repetitions > 1)) continue;
      const std::string name = run.run_name.function_name;
      const auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      times_[name.substr(slash + 1)][name.substr(0, slash)] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [animation, kinds] : times_) {
      const auto control = kinds.find("anigif_load"), giflib = kinds.find("giflib_slurp");
      if (control == kinds.end() || giflib == kinds.end()) continue;
      std::printf("ratio %s: control throughput / giflib throughput = %.3f\n", animation.c_str(),
                  giflib->second / control->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (Animation& a : Animations()) {
    benchmark::RegisterBenchmark(("anigif_load/" + a.name).c_str(), ControlLoad, &a)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("giflib_slurp/" + a.name).c_str(), GiflibSlurp, &a)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
