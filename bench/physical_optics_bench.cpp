// Cost of physical optics on the ring-focus example (F = 540, D = 1800,
// Ds = 180 mm, full feed angle 120 degrees, the dialog's law 12 dB down at
// half of 110 degrees).
//
// BM_PhysicalOptics/<GHz>/<angles>/<threads>: one computePhysicalOptics,
// figures and a pattern table from 0 to 3 degrees: the example at 12 GHz
// (301 angles) and 48 GHz (401 angles), and a large case at 166.6 GHz,
// where D is 1000 wavelengths and Ds 100; one thread and two.
// BM_RingKernel/<threads>: the main reflector's currents alone at 48 GHz,
// with the cost of one kernel evaluation as a counter (ns_per_kernel).
//
//   make bench BENCH_ARGS='--benchmark_filter=BM_(PhysicalOptics|RingKernel)'

#include <benchmark/benchmark.h>

#include <vector>

#include "accurate/beam.h"
#include "feeds/beamwidth_feed.h"
#include "geometry/design.h"
#include "physical_optics/antenna.h"
#include "physical_optics/physical_optics.h"

namespace {

using namespace gregorian;

GregorianDesign ringFocus() {
  return computeDesign({540.0f, 1800.0f, 180.0f, -120.0f}, 0.0f).design;
}

const BeamwidthFeed& dialogLaw() {
  static const BeamwidthFeed law({110.0f, 12.0f});
  return law;
}

// D = 1800 mm is 1000 wavelengths at this frequency.
constexpr double kThousandWavelengthsGHz = 299.792458 / 1.8;

void BM_PhysicalOptics(benchmark::State& state, double ghz) {
  const GregorianDesign design = ringFocus();
  const auto count = static_cast<int>(state.range(0));
  std::vector<double> angles;
  for (int i = 0; i < count; ++i) angles.push_back(3.0 * i / (count - 1));
  PoRequest request;
  request.frequencyGHz = ghz;
  request.metresPerUnit = 0.001;
  request.threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(computePhysicalOptics(design, dialogLaw(), request, angles));
  }
}

void BM_RingKernel(benchmark::State& state) {
  const GregorianDesign design = ringFocus();
  const auto threads = static_cast<int>(state.range(0));
  const double wavelength = wavelengthInUnit(48.0, 0.001);
  double evaluations = 0.0;
  for (auto _ : state) {
    const PoAntenna a = solveAntenna(design, dialogLaw(), {}, wavelength, {}, threads);
    evaluations += a.kernelEvaluations;
    benchmark::DoNotOptimize(a.mainLit.currents.data());
  }
  state.counters["ns_per_kernel"] =
      benchmark::Counter(evaluations * 1e-9 * threads,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_PhysicalOptics, example_12GHz, 12.0)
    ->Args({301, 1})
    ->Args({301, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PhysicalOptics, example_48GHz, 48.0)
    ->Args({401, 1})
    ->Args({401, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PhysicalOptics, large_1000_wavelengths, kThousandWavelengthsGHz)
    ->Args({301, 1})
    ->Args({301, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_RingKernel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
