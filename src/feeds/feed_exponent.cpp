#include "feeds/feed_exponent.h"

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

}  // namespace gregorian
