/*
 * Feed power between two cone angles on the accurate face of a feed law, by adaptive Gauss–Kronrod
 * quadrature of amplitude squared times sin(psi).
 */
#include "illumination/cone_power.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>

#include "illumination/feed_model.h"

namespace gregorian {

namespace {

constexpr unsigned kMaxDepth = 20;
constexpr double kTolerance = 1e-13;

}  // namespace

double conePower(const FeedModel& feed, double psiFrom, double psiTo) {
  // Written as a negation so that NaN bounds give 0, as equal or reversed bounds do.
  if (!(psiTo > psiFrom)) return 0.0;
  const auto density = [&feed](double psi) {
    const double a = feed.field(psi).amplitude;
    return a * a * std::sin(psi);
  };
  return boost::math::quadrature::gauss_kronrod<double, 31>::integrate(
      density, psiFrom, psiTo, kMaxDepth, kTolerance);
}

}  // namespace gregorian
