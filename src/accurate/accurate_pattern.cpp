#include "accurate/accurate_pattern.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "feeds/feed_model.h"

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// (1 + cos theta)/2, or 1 without an electrical size.
double obliquity(double u, double electricalSize) {
  if (!(electricalSize > 0.0)) return 1.0;
  const double sine = std::min(std::fabs(u) / electricalSize, 1.0);
  return (1.0 + std::sqrt(1.0 - sine * sine)) / 2.0;
}

}  // namespace

std::shared_ptr<const AccuratePattern> AccuratePattern::of(
    const GregorianDesign& design, std::shared_ptr<const FeedModel> feed) {
  if (!feed) return nullptr;
  std::optional<AccurateAperture> lit = designAperture(design, *feed, {}, std::nullopt);
  if (!lit || !lit->phaseKnown) return nullptr;
  // The aperture's field holds a reference to the feed, which the pattern
  // keeps alive beside it.
  return std::shared_ptr<const AccuratePattern>(
      new AccuratePattern(std::move(*lit), std::move(feed)));
}

AccurateSamples AccuratePattern::sample(double from, double to, double electricalSize,
                                        int minimumSamples) const {
  AccurateSamples out;
  const double lo = std::max(std::min(from, to), -kAccurateReachU);
  const double hi = std::min(std::max(from, to), kAccurateReachU);
  if (!(hi > lo)) return out;
  const double reach = std::max({std::fabs(lo), std::fabs(hi), 1.0});
  const RadialPattern pattern(lit_.aperture, 0.0, reach);
  const std::complex<double> axial = pattern.at(0.0);
  if (!pattern.resolved() || !(std::abs(axial) > 0.0)) return out;
  const auto power = [&](double u) {
    return std::norm(obliquity(u, electricalSize) * pattern.at(u) / axial);
  };
  const auto quickPower = [&](double u) {
    return std::norm(obliquity(u, electricalSize) * pattern.quickAt(u) / axial);
  };
  // The beam's figures on the side the stretch reaches furthest.
  const double edge = std::max(std::fabs(lo), std::fabs(hi));
  const auto tailBound = [&](double u) {
    return std::pow(pattern.fieldBound(u) / std::abs(axial), 2.0);
  };
  out.beam = searchBeam(power, edge, tailBound);
  if (std::isfinite(out.beam.firstNullU))
    out.firstNullDb = 10.0 * std::log10(power(out.beam.firstNullU));

  // Evenly spaced, and the curve through the figures found (a null is far
  // deeper than samples beside it show), on both sides of the axis.
  std::vector<double> at;
  const auto n = static_cast<std::size_t>(std::max(
      std::ceil((hi - lo) * kAccurateSamplesPerU), static_cast<double>(minimumSamples)));
  for (std::size_t i = 0; i <= n; ++i)
    at.push_back(lo + (hi - lo) * static_cast<double>(i) / n);
  for (const double u : {out.beam.halfPowerU, out.beam.firstNullU,
                         out.beam.firstSidelobeU, out.beam.peakSidelobeU}) {
    for (const double signed_u : {u, -u}) {
      if (signed_u > lo && signed_u < hi) at.push_back(signed_u);
    }
  }
  std::sort(at.begin(), at.end());
  for (const double u : at) {
    const double p = quickPower(u);
    out.u.push_back(u);
    out.dB.push_back(std::isfinite(p) ? 10.0 * std::log10(p) : kNaN);
  }
  return out;
}

}  // namespace gregorian
