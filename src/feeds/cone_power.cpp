/*
 * Feeds a feed's squared amplitude times sin(psi) to adaptive quadrature, giving the power between
 * two cone angles.
 */
#include "feeds/cone_power.h"

#include <cmath>

#include "feeds/feed_model.h"
#include "numerics/adaptive_quadrature.h"

namespace gregorian {

namespace {

constexpr double kTolerance = 1e-13;

}  // namespace

double conePower(const FeedModel& feed, double psiFrom, double psiTo, int maxPieces) {
  // A reversed, empty or NaN range gives 0.
  if (!(psiTo > psiFrom)) return 0.0;
  const auto density = [&feed](double psi) {
    const double a = feed.field(psi).amplitude;
    return a * a * std::sin(psi);
  };
  return adaptiveIntegral(density, psiFrom, psiTo, kTolerance, maxPieces);
}

}  // namespace gregorian
