/*
 * Builds circularly symmetric apertures described along a parameter t and integrates them.
 * ringAperture and feedAperture each return an ApertureFunction whose at() gives the radius and
 * the field and power densities at t. integrateAperture finds the obstruction's t with
 * parameterAtRadius, cuts each range at the joins with smoothPieces and sums adaptive quadrature
 * over the pieces. A feedAperture's function keeps a reference to the feed, so the feed must
 * outlive it.
 */
#include "accurate/aperture_field.h"

#include <algorithm>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <utility>

#include "feeds/feed_model.h"
#include "numerics/adaptive_quadrature.h"

namespace gregorian {

namespace {

constexpr double kTolerance = 1e-13;
// A smooth piece between two rows of a measured pattern converges in one to
// three pieces; a table of thousands of rows still gets this many each.
constexpr int kMinPiecesPerSmoothPiece = 16;
// TOMS748 stops at full double precision long before this.
constexpr std::uintmax_t kMaxRootIterations = 200;

}  // namespace

ApertureFunction ringAperture(std::function<double(double)> amplitude, double innerRadius,
                              double outerRadius) {
  ApertureFunction aperture;
  // Here t is the radius itself, so |dr/dt| = 1 and the densities are just A r and A^2 r.
  aperture.at = [amplitude = std::move(amplitude)](double r) {
    const double a = amplitude(r);
    return AperturePoint{r, {a * r, 0.0}, a * a * r};
  };
  aperture.tBegin = innerRadius;
  aperture.tEnd = outerRadius;
  aperture.outerRadius = outerRadius;
  return aperture;
}

ApertureFunction feedAperture(const RayMap& map, const FeedModel& feed,
                              double feedHalfAngle, double outerRadius, double wavenumber,
                              const std::vector<double>& joinAngles) {
  ApertureFunction aperture;
  // The ray map is captured by copy and the feed by reference.
  aperture.at = [map, &feed, wavenumber](double t) {
    // t = sqrt(psi): a feed half angle of 0.25 rad gives tEnd = 0.5.
    const double psi = t * t;
    const ApertureRay ray = map(psi);
    const FeedField f = feed.field(psi);
    const double sine = std::sin(psi);
    // dpsi = 2t dt.
    const double jacobian = 2.0 * t;
    const double phase = f.phase - wavenumber * ray.pathDifference;
    // The jacobian turns the psi density into a t density, since dpsi = 2t dt; the power density
    // below takes the same factor.
    const double magnitude = f.amplitude *
                             std::sqrt(sine * ray.radius * std::fabs(ray.dRadiusDPsi)) *
                             jacobian;
    return AperturePoint{ray.radius, std::polar(magnitude, phase),
                         f.amplitude * f.amplitude * sine * jacobian};
  };
  aperture.tBegin = 0.0;
  aperture.tEnd = std::sqrt(feedHalfAngle);
  aperture.outerRadius = outerRadius;
  // A join at 0 or at or past the half angle would add no interior cut, so it is dropped; the rest
  // are moved into t.
  for (const double psi : joinAngles) {
    if (psi > 0.0 && psi < feedHalfAngle) aperture.joins.push_back(std::sqrt(psi));
  }
  return aperture;
}

std::vector<double> smoothPieces(const ApertureFunction& aperture, double from,
                                 double to) {
  std::vector<double> ends{from};
  for (const double t : aperture.joins) {
    if (t > from && t < to) ends.push_back(t);
  }
  ends.push_back(to);
  // Only the interior is sorted, so from and to stay at the ends even when the joins arrive
  // unordered.
  std::sort(ends.begin() + 1, ends.end() - 1);
  return ends;
}

double parameterAtRadius(const ApertureFunction& aperture, double r) {
  const double rBegin = aperture.at(aperture.tBegin).radius;
  const double rEnd = aperture.at(aperture.tEnd).radius;
  const bool rising = rEnd > rBegin;
  const double rLow = std::min(rBegin, rEnd);
  const double rHigh = std::max(rBegin, rEnd);
  // A radius at or outside the ring clamps to the end of t nearest it; with a falling radius, r
  // below the ring gives tEnd.
  if (!(r > rLow)) return rising ? aperture.tBegin : aperture.tEnd;
  if (!(r < rHigh)) return rising ? aperture.tEnd : aperture.tBegin;
  const auto offset = [&](double t) { return aperture.at(t).radius - r; };
  std::uintmax_t iterations = kMaxRootIterations;
  // Because r lies strictly inside the ring, rBegin - r and rEnd - r have opposite signs and
  // bracket the root; the middle of the returned bracket is used.
  const auto [lo, hi] = boost::math::tools::toms748_solve(
      offset, aperture.tBegin, aperture.tEnd, rBegin - r, rEnd - r,
      boost::math::tools::eps_tolerance<double>(), iterations);
  return (lo + hi) / 2.0;
}

ApertureIntegrals integrateAperture(const ApertureFunction& aperture,
                                    double blockRadius) {
  const double tBlock = parameterAtRadius(aperture, blockRadius);
  const bool rising =
      aperture.at(aperture.tEnd).radius > aperture.at(aperture.tBegin).radius;
  // The obstruction covers the small radii: the end of t where they lie.
  const auto [blockFrom, blockTo] =
      rising ? std::pair(aperture.tBegin, tBlock) : std::pair(tBlock, aperture.tEnd);
  const auto [openFrom, openTo] =
      rising ? std::pair(tBlock, aperture.tEnd) : std::pair(aperture.tBegin, tBlock);
  const auto field = [&](double t) { return aperture.at(t).field; };
  const auto magnitude = [&](double t) { return std::abs(aperture.at(t).field); };
  const auto power = [&](double t) { return aperture.at(t).power; };
  // The pieces share one integral's bound on the work.
  const auto piecewise = [&](const auto& f, double from, double to) {
    const std::vector<double> ends = smoothPieces(aperture, from, to);
    // The piece budget is split evenly: with 4 pieces each gets a quarter of kQuadratureMaxPieces,
    // but never fewer than 16.
    const int share = std::max(kQuadratureMaxPieces / static_cast<int>(ends.size() - 1),
                               kMinPiecesPerSmoothPiece);
    // The sum takes the integrand's type: complex for the field, double for the magnitude and the
    // power.
    decltype(f(from)) sum{};
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
      sum += adaptiveIntegral(f, ends[i], ends[i + 1], kTolerance, share);
    }
    return sum;
  };
  ApertureIntegrals sums;
  sums.unblockedField = piecewise(field, openFrom, openTo);
  sums.blockedField = piecewise(field, blockFrom, blockTo);
  // Amplitude and power cover the whole lit ring whatever is blocked; only power adds the shadowed
  // unlitPower.
  sums.amplitude = piecewise(magnitude, aperture.tBegin, aperture.tEnd);
  sums.power = piecewise(power, aperture.tBegin, aperture.tEnd) + aperture.unlitPower;
  return sums;
}

}  // namespace gregorian
