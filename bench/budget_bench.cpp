// Cost of the accurate budget on the ring-focus example (F = 540, D = 1800,
// Ds = 180 mm, full feed angle 120 degrees).
//
// BM_FeedBudget/<law>: one computeFeedBudget, spillover to blockage, for the
// dialog's law (12 dB at half of 110 degrees), a Gaussian beam and a
// measured table every degree.
// BM_BeamFigures/<D/lambda>: one computeBeamFigures at the wavelength that
// makes D/lambda the argument, from 10 to 10,000: the budget, the pattern's
// nodes and the search of the main beam.
//
//   make bench BENCH_ARGS='--benchmark_filter=BM_(FeedBudget|BeamFigures)'

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "accurate/beam.h"
#include "accurate/efficiency_budget.h"
#include "feeds/beamwidth_feed.h"
#include "feeds/gaussian_feed.h"
#include "feeds/measured_feed.h"
#include "geometry/design.h"
#include "study/pattern_file.h"

namespace {

using namespace gregorian;

GregorianDesign ringFocus() {
  return computeDesign({540.0f, 1800.0f, 180.0f, -120.0f}, 0.0f).design;
}

const BeamwidthFeed& dialogLaw() {
  static const BeamwidthFeed law({110.0f, 12.0f});
  return law;
}

// The same Gaussian beam as a table with a phase, every degree to 90.
const MeasuredFeed& measuredTable() {
  static const MeasuredFeed feed = [] {
    std::string text;
    for (int deg = 0; deg <= 90; ++deg) {
      char row[64];
      std::snprintf(row, sizeof row, "%d %.6f %.3f\n", deg,
                    -12.0 * (deg / 55.0) * (deg / 55.0), 0.02 * deg * deg);
      text += row;
    }
    return MeasuredFeed(*parseMeasuredPattern(text, "bench table").pattern);
  }();
  return feed;
}

void BM_FeedBudget(benchmark::State& state, const FeedModel* feed) {
  const GregorianDesign design = ringFocus();
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeFeedBudget(design, *feed, {}));
  }
}

void BM_BeamFigures(benchmark::State& state) {
  const GregorianDesign design = ringFocus();
  const double wavelength = 1800.0 / static_cast<double>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeBeamFigures(design, dialogLaw(), {}, wavelength));
  }
}

const GaussianFeed kGaussian(12.0, 55.0);

BENCHMARK_CAPTURE(BM_FeedBudget, dialog_law, &dialogLaw())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FeedBudget, gaussian, &kGaussian)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FeedBudget, measured, &measuredTable())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BeamFigures)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
