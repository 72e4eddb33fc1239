#include "illumination/feed.h"

#include <cmath>

#include "geometry/constants.h"

namespace gregorian {

float PATEXP(const float& beamwidth, const float& level, const int& n) {
  // Formed in double: near a zero beamwidth the logarithm of the cosine is
  // tiny and single precision would lose most of its digits.
  const double x =
      static_cast<double>(DegreeFactor) * static_cast<double>(beamwidth) * 0.25;
  const double c = std::cos(static_cast<double>(n) * x);
  if (c <= 0.0 || c == 1.0) return 0.0f;
  return static_cast<float>(-std::fabs(static_cast<double>(level)) /
                            (20.0 * std::log10(c)));
}

bool isPhysicalBeamwidth(float beamwidth) {
  const float magnitude = std::fabs(beamwidth);
  return magnitude > 0.0f && magnitude < 360.0f;
}

bool isPhysicalLevel(float level) { return level != 0.0f; }

float feedAmplitude(float psi, float exponent) {
  return std::pow(std::cos(psi / 2.0f), exponent);
}

float powerInsideCone(float psiEdge, float exponent) {
  return 1.0f - std::pow(std::cos(psiEdge / 2.0f), 2.0f * (exponent + 1.0f));
}

}  // namespace gregorian
