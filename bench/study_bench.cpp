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
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/program.h"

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
  explicit StudyFolder(const std::string& text = kStudy) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gregorian-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::ofstream(path_ / "bench.toml") << text;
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

// A study over N feed angles given as a list, each typed out, against the
// same N values as a series: reading the file and running every
// combination (a design without feeds, so that the list is what costs).
// Both take time in proportion to N, the list as little more than the
// series.
//
//   make bench BENCH_ARGS='--benchmark_filter=BM_StudyOver'
std::string shortest(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string studyOver(int values, bool listed) {
  std::string text =
      "log = \"bench.log\"\nunit = \"mm\"\n[[design]]\nfocal_length = 540\n"
      "diameter = 1800\nsubreflector_diameter = 180\nfeed_angle = ";
  // Steps of 1/1024 degree: every value exact, in the list and the series.
  const double step = 1.0 / 1024.0;
  if (!listed) {
    return text + "{ from = 100, to = " + shortest(100.0 + (values - 1) * step) +
           ", step = " + shortest(step) + " }\n";
  }
  text += "[";
  for (int i = 0; i < values; ++i) {
    text += (i == 0 ? "" : ", ") + shortest(100.0 + i * step);
  }
  return text + "]\n";
}

void BM_StudyOver(benchmark::State& state) {
  const int values = static_cast<int>(state.range(0));
  const bool listed = state.range(1) == 1;
  const StudyFolder folder(studyOver(values, listed));
  const std::string study = folder.study();
  const std::vector<const char*> arguments = {"study", study.c_str(), "--threads", "1"};
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    if (gregorian::runProgram(arguments, in, out, err, {}) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * values);
}

BENCHMARK(BM_StudyOver)
    ->ArgNames({"values", "listed"})
    ->Args({10000, 1})
    ->Args({40000, 1})
    ->Args({10000, 0})
    ->Args({40000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
