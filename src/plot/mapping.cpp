/*
 * Maps data values linearly onto the frame in pixels, x rightwards and y upwards from the frame's
 * bottom edge, and clamps every finite result to a million pixels either way.
 */
#include "plot/mapping.h"

#include <algorithm>
#include <cmath>

namespace gregorian::plot {

namespace {

constexpr double kFarOutside = 1e6;

}  // namespace

double Mapping::px(double v) const {
  if (std::isinf(v)) return v > 0.0 ? frame.x1 + 1.0 : frame.x0 - 1.0;
  const double p = frame.x0 + (v - x.lo) / (x.hi - x.lo) * (frame.x1 - frame.x0);
  return std::clamp(p, -kFarOutside, kFarOutside);
}

double Mapping::py(double v) const {
  if (std::isinf(v)) return v > 0.0 ? frame.y0 - 1.0 : frame.y1 + 1.0;
  // The y axis is flipped: y.lo lands on frame.y1, the bottom edge, because pixel rows run
  // downwards.
  const double p = frame.y1 - (v - y.lo) / (y.hi - y.lo) * (frame.y1 - frame.y0);
  return std::clamp(p, -kFarOutside, kFarOutside);
}

}  // namespace gregorian::plot
