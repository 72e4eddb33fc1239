#include "feeds/beamwidth_feed.h"

#include <cmath>
#include <numbers>

#include "feeds/feed_exponent.h"
#include "format/shown_value.h"

namespace gregorian {

namespace {

// log(cos(psi/2)), split at psi = pi/2. Below, as log1p(-2 sin^2(psi/4)):
// near the axis the cosine is within an ulp of 1, and the logarithm of the
// rounded cosine would keep almost none of the digits of 1 - cos. Above,
// directly: towards pi the cosine is small and accurate, and 1 - 2 sin^2
// would cancel instead.
double logCosHalf(double psi) {
  if (std::fabs(psi) > std::numbers::pi / 2.0) return std::log(std::cos(psi / 2.0));
  const double s = std::sin(psi / 4.0);
  return std::log1p(-2.0 * s * s);
}

// The exponent for which cos(psi/2)^P is down by |level| dB at half the
// beamwidth, in double precision with pi/180 exact, so that it carries none
// of the single-precision rounding of PATEXP (which differs from it in the
// 7th digit); within 1e-14 (relative) of mpmath's exponent for the typed
// values, beamwidths 0.01 to 300 degrees. A beamwidth of 0 or a quarter beamwidth whose
// cosine is 0 or less has no beam to fit: isotropic, as the dialog's face takes it.
double accurateExponentOf(const FeedRequest& request) {
  const double quarter =
      static_cast<double>(request.beamwidth) * (std::numbers::pi / 180.0) / 4.0;
  if (quarter == 0.0 || std::cos(quarter) <= 0.0) return 0.0;
  return -std::fabs(static_cast<double>(request.level)) * std::numbers::ln10 /
         (20.0 * logCosHalf(2.0 * quarter));
}

}  // namespace

BeamwidthFeed::BeamwidthFeed(const FeedRequest& request)
    : request_(request),
      exponent_(PATEXP(request.beamwidth, request.level, 1)),
      accurateExponent_(accurateExponentOf(request)) {}

float BeamwidthFeed::amplitude(float psi) const {
  return std::pow(std::cos(psi / 2.0f), exponent_);
}

float BeamwidthFeed::powerInsideCone(float psiEdge) const {
  return 1.0f - std::pow(std::cos(psiEdge / 2.0f), 2.0f * (exponent_ + 1.0f));
}

// exp(P log cos(psi/2)): the power law through the accurate logarithm. An
// isotropic feed is 1 everywhere, also where the logarithm is -inf.
// Measured against mpmath (50 digits) at 401 angles from 1e-10 to pi for
// seven feeds (beamwidths 0.01 to 300 degrees, P from 0 to 1.2e9): within
// 3.2 ulp times 1 + |P log cos(psi/2)|, the condition number of the power
// itself (within 2.8 ulp where that is below 2).
FeedField BeamwidthFeed::field(double psi) const {
  if (accurateExponent_ == 0.0) return {1.0, 0.0};
  return {std::exp(accurateExponent_ * logCosHalf(psi)), 0.0};
}

// 1 - cos(psiEdge/2)^(2(P + 1)) as -expm1(2(P + 1) log cos(psiEdge/2)): a
// narrow cone holds a fraction near (P + 1) psiEdge^2/4, which the plain
// difference from 1 would lose to cancellation. Measured as the field above:
// within 4.6 ulp (relative) everywhere.
double BeamwidthFeed::accuratePowerInsideCone(double psiEdge) const {
  return -std::expm1(2.0 * (accurateExponent_ + 1.0) * logCosHalf(psiEdge));
}

std::vector<std::string> BeamwidthFeed::unphysical() const {
  std::vector<std::string> reasons;
  const float magnitude = std::fabs(request_.beamwidth);
  if (!(magnitude > 0.0f && magnitude < 360.0f)) {
    reasons.push_back("feed beamwidth " + shownValue(request_.beamwidth) +
                      " degrees is not between 0 and 360: no physical feed");
  }
  if (request_.level == 0.0f) {
    reasons.push_back("feed level 0 dB is the peak of the feed: no physical feed");
  } else if (std::isinf(request_.level)) {
    reasons.push_back("feed level " + shownValue(request_.level) +
                      " dB is not finite: no physical feed");
  }
  return reasons;
}

}  // namespace gregorian
