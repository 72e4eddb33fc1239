// A trade study of 10,000 designs of the ring-focus example (100 feed
// angles times 100 feed beamwidths, one feed of the dialog's law and its
// budget), run as `gregorian study` runs it, tables written: on one thread,
// then on every core.
//
// BM_Study/threads:1 and BM_Study/threads:0 (every core) report designs
// per second; the second also reports time_ratio, its time over the first's
// (at most 0.6 on two cores: the combinations are independent, and only the
// writing of the rows in order stays on one thread).
//
//   make bench BENCH_ARGS='--benchmark_filter=BM_Study'

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/program.h"

namespace {

constexpr int kDesigns = 10000;

constexpr const char* kStudy = R"(log = "bench.log"
unit = "mm"
[[design]]
focal_length = 540
diameter = 1800
subreflector_diameter = 180
feed_angle = { from = 100, to = 149.5, step = 0.5 }
  [[design.feed]]
  model = "beamwidth"
  beamwidth = { from = 80, to = 129.5, step = 0.5 }
  level = 12
)";

// The study file in a folder of its own, removed at the end.
class StudyFolder {
 public:
  StudyFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gregorian-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::ofstream(path_ / "bench.toml") << kStudy;
  }
  ~StudyFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string study() const { return (path_ / "bench.toml").string(); }

 private:
  std::filesystem::path path_;
};

// Seconds per study on one thread, for the ratio of the run on every core.
double gOneThreadSeconds = 0.0;

void BM_Study(benchmark::State& state) {
  const unsigned threads = state.range(0) > 0
                               ? static_cast<unsigned>(state.range(0))
                               : std::max(1u, std::thread::hardware_concurrency());
  const StudyFolder folder;
  const std::string study = folder.study();
  const std::string threadText = std::to_string(threads);
  const std::vector<const char*> arguments = {"study", study.c_str(), "--threads",
                                              threadText.c_str()};
  double seconds = 0.0;
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const auto began = std::chrono::steady_clock::now();
    if (gregorian::runProgram(arguments, in, out, err, {}) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  seconds /= static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kDesigns);
  state.counters["threads"] = threads;
  state.counters["designs_per_s"] = kDesigns / seconds;
  if (state.range(0) == 1) gOneThreadSeconds = seconds;
  if (state.range(0) == 0 && gOneThreadSeconds > 0.0) {
    state.counters["time_ratio"] = seconds / gOneThreadSeconds;
  }
}

// One thread first: the run on every core is compared with it.
BENCHMARK(BM_Study)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
