/*
 * Reads the beam figures of a solved antenna. The far field is sampled once on an even theta grid
 * from the axis, and each plane's co-polar power is taken against the on-axis power. The
 * half-power point, first null and sidelobes are found on the grid, then refined on the field
 * itself between grid neighbours: Brent's method for maxima, TOMS 748 for the half-power crossing.
 * The E and H planes give beamwidths and first sidelobes, every plane competes for the peak
 * sidelobe, and the diagonal plane gives the cross-polar peak.
 */
#include "physical_optics/beam_reading.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "physical_optics/parallel.h"

namespace gregorian {

namespace {

// Figures that are never found stay NaN, and decibels keeps them NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kBrentBits = 40;
constexpr std::uintmax_t kMostIterations = 100;

double degrees(double radians) { return radians * (180.0 / std::numbers::pi); }
double decibels(double power) { return 10.0 * std::log10(power); }

// The power of one polarisation in one plane relative to the peak.
struct PlanePower {
  const PoAntenna* antenna;
  PatternPlane plane;
  bool cross;
  double peak;
  // Evaluates the field afresh, so the refinement can look between grid samples.
  double operator()(double theta) const {
    const FarField f = antenna->farField(theta);
    return std::norm(cross ? crossPolar(f, plane) : coPolar(f, plane)) / peak;
  }
};

// The largest value near grid index i, refined within its neighbours.
double refinedMaximum(const PlanePower& p, const std::vector<double>& theta,
                      std::size_t i) {
  const double lo = theta[i == 0 ? 0 : i - 1];
  // The bracket is clamped at the grid's ends: index 0 searches from theta[0] to theta[1].
  const double hi = theta[std::min(i + 1, theta.size() - 1)];
  std::uintmax_t iterations = kMostIterations;
  const auto best = boost::math::tools::brent_find_minima([&](double t) { return -p(t); },
                                                          lo, hi, kBrentBits, iterations);
  // The result is never below the grid sample itself, should the search end on something lower.
  return std::max(-best.second, p(theta[i]));
}

struct PlaneReading {
  double halfPowerBeamwidthDeg = kNaN;
  double firstSidelobe = kNaN;  // power ratio
  double peakSidelobe = kNaN;
};

// The index of the first local minimum at or after `from`, or size.
std::size_t firstMinimum(const std::vector<double>& power, std::size_t from) {
  // Starting at 1 keeps i - 1 valid; a flat stretch counts as a minimum.
  for (std::size_t i = std::max<std::size_t>(from, 1); i + 1 < power.size(); ++i) {
    if (power[i] <= power[i - 1] && power[i] <= power[i + 1]) return i;
  }
  return power.size();
}

PlaneReading readPlane(const PlanePower& p, const std::vector<double>& theta,
                       const std::vector<double>& power, bool withBeamwidth) {
  PlaneReading r;
  const auto below =
      std::find_if(power.begin(), power.end(), [](double x) { return x < 0.5; });
  // If nothing is under half power, or the first sample is already under it, every figure stays
  // NaN: the crossing needs a sample at or above half power before it.
  if (below == power.end() || below == power.begin()) return r;
  const std::size_t half = static_cast<std::size_t>(below - power.begin());
  if (withBeamwidth) {
    std::uintmax_t iterations = kMostIterations;
    const auto bracket = boost::math::tools::toms748_solve(
        [&](double t) { return p(t) - 0.5; }, theta[half - 1], theta[half],
        boost::math::tools::eps_tolerance<double>(kBrentBits), iterations);
    // The half-power angle is the midpoint of the final bracket, doubled to give the full width.
    r.halfPowerBeamwidthDeg = 2.0 * degrees(0.5 * (bracket.first + bracket.second));
  }
  const std::size_t null = firstMinimum(power, half);
  if (null >= power.size()) return r;
  std::size_t lobe = null;
  while (lobe + 1 < power.size() && power[lobe + 1] >= power[lobe]) ++lobe;
  if (lobe + 1 < power.size()) r.firstSidelobe = refinedMaximum(p, theta, lobe);
  const auto largest =
      std::max_element(power.begin() + static_cast<std::ptrdiff_t>(null), power.end());
  r.peakSidelobe =
      refinedMaximum(p, theta, static_cast<std::size_t>(largest - power.begin()));
  return r;
}

}  // namespace

PoBeam readBeam(const PoAntenna& antenna, int threads) {
  const double size = antenna.diameter / antenna.wavelength;  // D/lambda
  const double end = std::asin(std::min(1.0, kScanReachU / size));
  const double step = 1.0 / (kScanStepsPerLobe * size);
  // The grid is spread evenly over [0, end], so its spacing never exceeds step: end 0.1 and step
  // 0.003 give ceil(33.3) + 1 = 35 angles, 0.1/34 apart.
  const std::size_t count = static_cast<std::size_t>(std::ceil(end / step)) + 1;
  std::vector<double> theta(count);
  std::vector<FarField> field(count);
  for (std::size_t i = 0; i < count; ++i)
    theta[i] = end * static_cast<double>(i) / (count - 1);
  parallelFor(count, threads,
              [&](std::size_t i) { field[i] = antenna.farField(theta[i]); });

  // The on-axis power of component a normalises every plane and the cross-polar power.
  const double peak = std::norm(field[0].a);
  PoBeam beam;
  beam.angles = static_cast<int>(count);
  double peakSidelobe = kNaN;
  for (PatternPlane plane : kPatternPlanes) {
    const PlanePower p{&antenna, plane, false, peak};
    std::vector<double> power(count);
    for (std::size_t i = 0; i < count; ++i)
      power[i] = std::norm(coPolar(field[i], plane)) / peak;
    const PlaneReading r = readPlane(p, theta, power, plane != PatternPlane::Diagonal);
    if (plane != PatternPlane::Diagonal) {
      const int at = plane == PatternPlane::E ? 0 : 1;
      beam.halfPowerBeamwidthDeg[at] = r.halfPowerBeamwidthDeg;
      beam.firstSidelobeDb[at] = decibels(r.firstSidelobe);
    }
    // A NaN from one plane never replaces a number, since the comparison with NaN fails.
    if (std::isnan(peakSidelobe) || r.peakSidelobe > peakSidelobe) {
      peakSidelobe = r.peakSidelobe;
    }
  }
  beam.peakSidelobeDb = decibels(peakSidelobe);

  const PlanePower cross{&antenna, PatternPlane::Diagonal, true, peak};
  std::vector<double> crossPower(count);
  for (std::size_t i = 0; i < count; ++i) {
    crossPower[i] = std::norm(crossPolar(field[i], PatternPlane::Diagonal)) / peak;
  }
  const auto largest = std::max_element(crossPower.begin(), crossPower.end());
  beam.crossPolarPeakDb = decibels(refinedMaximum(
      cross, theta, static_cast<std::size_t>(largest - crossPower.begin())));
  return beam;
}

}  // namespace gregorian
