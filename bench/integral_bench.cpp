// Cost of a pattern point on each instruction-set path, against the scalar
// path in the same run.
//
// BM_PatternPoints/<path>/<U>: 2000 points spread evenly over u in [0, U),
// the batch computed alternately on the scalar path and on <path>; the time
// shown is <path>'s, and the counters give both per point and their ratio.
// These batches stay on one thread, and they are timed by that thread's
// processor time: the cores are shared with other work, which stretches the
// wall clock by whatever it takes and moves both paths alike.
// BM_SplitBatch/<path>/<n>: n points over [0, 200) as one batch (split over
// two threads from 10^5 points on) against the same points in batches of 2000
// (never split), by the wall clock; a ratio below 1 means the split pays.
//
//   make bench BENCH_ARGS='--benchmark_filter=BM_(PatternPoints|SplitBatch)
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true'

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "dialog_method/aperture.h"
#include "dialog_method/efficiency.h"
#include "dialog_method/integral.h"
#include "dialog_method/simd.h"
#include "geometry/constants.h"
#include "geometry/design.h"
#include "geometry/profile.h"

namespace {

using namespace gregorian;
using Clock = std::chrono::steady_clock;

// The example design (F = 0.8, D = 2, Ds = 0.4, f/D 0.6) with a feed of
// beamwidth 60 and level 10.
const RadialSamples& exampleSamples() {
  static const RadialSamples samples = [] {
    const GregorianDesign design = computeDesign({0.8f, 2.0f, 0.4f, 0.6f}, 0.0f).design;
    ApertureDistribution aperture;
    tabulateAperture(design, aperture);
    illuminate(dialogFeed, {60.0f, 10.0f}, design.feedHalfAngle, aperture);
    return radialSamples(aperture);
  }();
  return samples;
}

// k = pi u for n values of u spread evenly over [0, uEnd).
std::vector<float> scales(std::size_t n, float uEnd) {
  std::vector<float> k(n);
  for (std::size_t i = 0; i < n; ++i) {
    k[i] = Pi * (uEnd * static_cast<float>(i) / static_cast<float>(n));
  }
  return k;
}

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Runs the batch on the path and returns the thread's processor time for it.
double timedBatch(SimdPath path, std::span<const float> k, std::span<float> e) {
  forceSimdPath(path);
  const double start = threadSeconds();
  apertureIntegrals(exampleSamples(), k, e);
  const double stop = threadSeconds();
  benchmark::DoNotOptimize(e.data());
  benchmark::ClobberMemory();
  return stop - start;
}

constexpr std::size_t kTablePoints = 2000;

void BM_PatternPoints(benchmark::State& state, SimdPath path, float uEnd) {
  if (!simdPathAvailable(path)) {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  const SimdPath previous = activeSimdPath();
  const std::vector<float> k = scales(kTablePoints, uEnd);
  std::vector<float> e(k.size());
  double pathSeconds = 0.0;
  double scalarSeconds = 0.0;
  for (auto _ : state) {
    if (path != SimdPath::Scalar) scalarSeconds += timedBatch(SimdPath::Scalar, k, e);
    const double seconds = timedBatch(path, k, e);
    pathSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  if (path == SimdPath::Scalar) scalarSeconds = pathSeconds;
  forceSimdPath(previous);
  const double points = static_cast<double>(state.iterations() * kTablePoints);
  state.counters["ns_per_point"] = 1e9 * pathSeconds / points;
  state.counters["scalar_ns_per_point"] = 1e9 * scalarSeconds / points;
  state.counters["ratio"] = pathSeconds / scalarSeconds;
}

void BM_SplitBatch(benchmark::State& state, SimdPath path) {
  if (!simdPathAvailable(path)) {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  const SimdPath previous = activeSimdPath();
  const std::vector<float> k = scales(static_cast<std::size_t>(state.range(0)), 200.0f);
  std::vector<float> e(k.size());
  double splitSeconds = 0.0;
  double serialSeconds = 0.0;
  forceSimdPath(path);
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < k.size(); i += kTablePoints) {
      const std::size_t n = std::min(kTablePoints, k.size() - i);
      apertureIntegrals(exampleSamples(), std::span<const float>(k).subspan(i, n),
                        std::span<float>(e).subspan(i, n));
    }
    serialSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    apertureIntegrals(exampleSamples(), k, e);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    splitSeconds += seconds;
    state.SetIterationTime(seconds);
    benchmark::DoNotOptimize(e.data());
    benchmark::ClobberMemory();
  }
  forceSimdPath(previous);
  state.counters["ratio"] = splitSeconds / serialSeconds;
}

const int kRegistered = [] {
  for (SimdPath path :
       {SimdPath::Scalar, SimdPath::Sse2, SimdPath::Avx2, SimdPath::Avx512}) {
    const std::string name(simdPathName(path));
    for (float uEnd : {1.0f, 20.0f, 200.0f}) {
      benchmark::RegisterBenchmark(
          ("BM_PatternPoints/" + name + "/" + std::to_string(static_cast<int>(uEnd)))
              .c_str(),
          BM_PatternPoints, path, uEnd)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  // 10^6 points: the largest U-space tables.
  for (SimdPath path : {SimdPath::Scalar, SimdPath::Avx512}) {
    auto* b = benchmark::RegisterBenchmark(
        ("BM_SplitBatch/" + std::string(simdPathName(path))).c_str(), BM_SplitBatch,
        path);
    for (int n : {100000, 200000}) b->Arg(n);
    if (path != SimdPath::Scalar) b->Arg(1000000);
    b->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace
