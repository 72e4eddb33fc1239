/*
 * Models a Gaussian feed whose field is exp(-decay psi^2), with decay fitted so that the level is
 * taperDb down at the taper angle. The constructor checks the inputs and, for a physical feed,
 * integrates the whole sphere's power once. Each cone fraction divides a fresh quadrature over the
 * cone by that whole.
 */
#include "feeds/gaussian_feed.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "feeds/cone_power.h"
#include "format/shown_value.h"

namespace gregorian {

namespace {

double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

}  // namespace

// Members initialise in declaration order, which this list follows, and conePower calls field,
// which needs decay_ already set. Example: 20 dB at 57.30 degrees (1 rad) gives decay = ln10, so
// field(1) = 0.1.
GaussianFeed::GaussianFeed(double taperDb, double taperAngleDeg)
    : taperDb_(taperDb),
      taperAngleDeg_(taperAngleDeg),
      // 10^(-T (psi/thetaT)^2 / 20) = exp(-decay psi^2).
      decay_(taperDb * std::numbers::ln10 /
             (20.0 * radians(taperAngleDeg) * radians(taperAngleDeg))),
      physical_(unphysical().empty()),
      wholePower_(physical_ ? conePower(*this, 0.0, std::numbers::pi) : 0.0) {}

float GaussianFeed::amplitude(float psi) const {
  return static_cast<float>(field(static_cast<double>(psi)).amplitude);
}

float GaussianFeed::powerInsideCone(float psiEdge) const {
  return static_cast<float>(accuratePowerInsideCone(static_cast<double>(psiEdge)));
}

FeedField GaussianFeed::field(double psi) const {
  const double angle = std::min(std::fabs(psi), std::numbers::pi);
  return {std::exp(-decay_ * angle * angle), 0.0};
}

double GaussianFeed::accuratePowerInsideCone(double psiEdge) const {
  // An unphysical feed has no whole power to divide by, so the result is NaN.
  if (!physical_ || std::isnan(psiEdge)) return std::nan("");
  const double edge = std::clamp(psiEdge, 0.0, std::numbers::pi);
  return conePower(*this, 0.0, edge) / wholePower_;
}

std::vector<std::string> GaussianFeed::unphysical() const {
  std::vector<std::string> reasons;
  if (!(std::isfinite(taperDb_) && taperDb_ > 0.0)) {
    reasons.push_back("Gaussian taper " + shownValue(taperDb_) +
                      " dB is not a positive number: no physical feed");
  }
  if (!(std::isfinite(taperAngleDeg_) && taperAngleDeg_ > 0.0 &&
        taperAngleDeg_ <= 180.0)) {
    reasons.push_back("Gaussian taper angle " + shownValue(taperAngleDeg_) +
                      " degrees is not between 0 and 180: no physical feed");
  }
  return reasons;
}

}  // namespace gregorian
