#include "feeds/cosq_feed.h"

#include <cmath>
#include <numbers>

#include "format/shown_value.h"

namespace gregorian {

CosQFeed::CosQFeed(double q) : q_(q) {}

// Past 90 degrees the cosine is negative and its power has no real value for
// a fractional q: the feed radiates nothing there, so that is said
// explicitly rather than left to pow.
float CosQFeed::amplitude(float psi) const {
  const float c = std::cos(psi);
  if (!(c > 0.0f)) return 0.0f;
  return std::pow(c, static_cast<float>(q_));
}

float CosQFeed::powerInsideCone(float psiEdge) const {
  const float c = std::cos(psiEdge);
  if (!(c > 0.0f)) return 1.0f;
  return 1.0f - std::pow(c, 2.0f * static_cast<float>(q_) + 1.0f);
}

FeedField CosQFeed::field(double psi) const {
  const double c = std::cos(psi);
  if (!(c > 0.0)) return {0.0, 0.0};
  return {std::pow(c, q_), 0.0};
}

double CosQFeed::accuratePowerInsideCone(double psiEdge) const {
  if (!unphysical().empty() || std::isnan(psiEdge)) return std::nan("");
  const double c = std::cos(psiEdge);
  if (!(c > 0.0)) return 1.0;
  // 1 - c^(2q+1) loses its digits for a narrow cone, where c^(2q+1) is close
  // to 1: -expm1 of the logarithm keeps them.
  return -std::expm1((2.0 * q_ + 1.0) * std::log(c));
}

std::vector<std::string> CosQFeed::unphysical() const {
  if (std::isfinite(q_) && q_ >= 0.0) return {};
  return {"cos^q exponent " + shownValue(q_) +
          " is not a number of 0 or more: no physical feed"};
}

}  // namespace gregorian
