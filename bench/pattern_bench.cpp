// Cost of the pattern computations: J0 per call, the aperture integral per
// pattern point, and whole 2001-row tables written to a discarding stream.
// A pattern point should cost little more than its 201 J0 calls and one
// Simpson sum: compare BM_ApertureIntegral/u with 201 x BM_BESSJ0/u plus
// BM_SIMP.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ostream>
#include <streambuf>

#include "dialog_method/angular.h"
#include "dialog_method/aperture.h"
#include "dialog_method/efficiency.h"
#include "dialog_method/integral.h"
#include "dialog_method/simd.h"
#include "dialog_method/uspace.h"
#include "geometry/constants.h"
#include "geometry/design.h"
#include "geometry/length_unit.h"
#include "geometry/profile.h"
#include "report/text_report.h"

namespace {

using namespace gregorian;

// The example design (F = 0.8, D = 2, Ds = 0.4, f/D 0.6) with a feed of
// beamwidth 60 and level 10.
struct Example {
  GregorianDesign design;
  ApertureDistribution aperture;

  Example() : design(computeDesign({0.8f, 2.0f, 0.4f, 0.6f}, 0.0f).design) {
    tabulateAperture(design, aperture);
    illuminate(dialogFeed, {60.0f, 10.0f}, design.feedHalfAngle, aperture);
  }
};

const Example& example() {
  static const Example e;
  return e;
}

// Swallows the text: the tables are timed with their formatting, not the
// terminal or the disc.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The 201 J0 arguments of the pattern point at u = range(0)/10.
std::array<float, kApertureSamples> pointArguments(const benchmark::State& state) {
  const auto& r = example().aperture.apertureRadius;
  const float k = Pi * static_cast<float>(state.range(0)) / 10.0f;
  std::array<float, kApertureSamples> x{};
  for (int j = 0; j < kApertureSamples; ++j) x[j] = k * (r[j] / r[kApertureSamples - 1]);
  return x;
}

void BM_BESSJ0(benchmark::State& state) {
  const std::array<float, kApertureSamples> x = pointArguments(state);
  std::size_t j = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BESSJ0(x[j]));
    j = j + 1 == x.size() ? 0 : j + 1;
  }
}

void BM_SIMP(benchmark::State& state) {
  std::array<float, kApertureSamples> y = example().aperture.amplitude;
  const int n = kApertureSamples;
  const float h = 0.005f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(y.data());
    benchmark::DoNotOptimize(SIMP(y.data(), n, h));
  }
}

void BM_ApertureIntegral(benchmark::State& state) {
  const float k = Pi * static_cast<float>(state.range(0)) / 10.0f;
  const ApertureDistribution& aperture = example().aperture;
  for (auto _ : state) benchmark::DoNotOptimize(ApertureIntegral(aperture, k));
}

// u = 0, 1, 5, 20: below the J0 break point, across it, and mostly beyond.
void pointArgs(benchmark::internal::Benchmark* b) {
  for (int tenths : {0, 10, 50, 200}) b->Arg(tenths);
}

BENCHMARK(BM_BESSJ0)->Apply(pointArgs);
BENCHMARK(BM_SIMP);
BENCHMARK(BM_ApertureIntegral)->Apply(pointArgs);

// u from 0 to 20 in steps of 0.01: 2001 rows.
void BM_USpaceTable2001(benchmark::State& state) {
  NullBuffer sink;
  std::ostream stream(&sink);
  Destination console(stream);
  Destination log(stream);
  TextReport report({.console = console, .log = log, .warnings = log});
  const std::int32_t n = 2001;
  const SteppedRange range{0.0f, 20.0f, 0.01f, n};
  for (auto _ : state) {
    reportUSpaceTable(report,
                      computeUSpaceTable(example().aperture, range, kPatternPeakStart));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_USpaceTable2001)->Unit(benchmark::kMillisecond);

// 0 to 20 degrees in steps of 0.01 at D/lambda = 40: 2001 rows, absolute.
void BM_AngularTable2001(benchmark::State& state) {
  NullBuffer sink;
  std::ostream stream(&sink);
  Destination console(stream);
  Destination log(stream);
  TextReport report({.console = console, .log = log, .warnings = log});
  const Example& e = example();
  const Directivity d =
      computeDirectivity(e.design, e.aperture, 5.99585f, *lengthUnitFor(4));
  const std::int32_t n = 2001;
  AngularPattern pattern{d, false, {0.0f, 20.0f, 0.01f, n}};
  for (auto _ : state) {
    report.beginAngularTable(pattern);
    forEachAngularRow(pattern, e.aperture,
                      [&](const PatternRow& row) { report.angularRow(row); });
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AngularTable2001)->Unit(benchmark::kMillisecond);

// The whole 999,999-row U-space table of the longest session, u from 0 to
// 200, its integrals on a path and its rows formatted, as a ratio to the same
// table on the scalar path timed alongside it.
double wholeTableSeconds(SimdPath path, TextReport& report, const SteppedRange& range) {
  forceSimdPath(path);
  const auto start = std::chrono::steady_clock::now();
  reportUSpaceTable(report,
                    computeUSpaceTable(example().aperture, range, kPatternPeakStart));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_USpaceTable999999(benchmark::State& state, SimdPath path) {
  if (!simdPathAvailable(path)) {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  NullBuffer sink;
  std::ostream stream(&sink);
  Destination console(stream);
  Destination log(stream);
  TextReport report({.console = console, .log = log, .warnings = log});
  constexpr std::int32_t kRows = 999999;
  const SteppedRange range{0.0f, 200.0f, 200.0f / static_cast<float>(kRows), kRows};
  const SimdPath previous = activeSimdPath();
  double pathSeconds = 0.0;
  double scalarSeconds = 0.0;
  for (auto _ : state) {
    if (path != SimdPath::Scalar)
      scalarSeconds += wholeTableSeconds(SimdPath::Scalar, report, range);
    const double seconds = wholeTableSeconds(path, report, range);
    pathSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  if (path == SimdPath::Scalar) scalarSeconds = pathSeconds;
  forceSimdPath(previous);
  state.counters["ratio"] = pathSeconds / scalarSeconds;
}

const int kWholeTables = [] {
  for (SimdPath path :
       {SimdPath::Scalar, SimdPath::Sse2, SimdPath::Avx2, SimdPath::Avx512}) {
    benchmark::RegisterBenchmark(
        ("BM_USpaceTable999999/" + std::string(simdPathName(path))).c_str(),
        BM_USpaceTable999999, path)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
