#include "geometry/range.h"

#include <cmath>

namespace gregorian {

std::int32_t truncatedCount(float count) {
  // 2^31 is exact in float; every float below it truncates into range.
  constexpr float kLimit = 2147483648.0f;
  if (!std::isfinite(count) || count >= kLimit || count < -kLimit) return 0;
  return static_cast<std::int32_t>(count);
}

std::int32_t steppedCount(float start, float stop, float step, float slack) {
  const float quotient = (stop - start) / step;
  return truncatedCount(quotient + slack);
}

SteppedRange makeSteppedRange(float start, float stop, float step, float slack) {
  return {start, stop, step, steppedCount(start, stop, step, slack)};
}

bool exceedsRowLimit(float start, float stop, float step, float slack,
                     std::int32_t limit) {
  const float count = (stop - start) / step + slack;
  // Exact for any limit below 2^24, the largest a session sets.
  return std::isfinite(count) && count >= static_cast<float>(limit) + 1.0f;
}

}  // namespace gregorian
