#include "export/surface.h"

namespace gregorian {

DiameterSweep makeDiameterSweep(float start, float stop, std::int32_t count) {
  DiameterSweep sweep{start, stop, count, 0.0f};
  // With one sample the spacing is undefined; that sample lies at start.
  if (count != 1) {
    const float intervals = static_cast<float>(static_cast<std::int64_t>(count) - 1);
    sweep.step = (stop - start) / intervals;
  }
  return sweep;
}

float sweepRadius(const DiameterSweep& sweep, std::int32_t k) {
  const float diameter = sweep.start + static_cast<float>(k - 1) * sweep.step;
  return diameter / 2.0f;
}

}  // namespace gregorian
