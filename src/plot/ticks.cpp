#include "plot/ticks.h"

#include <algorithm>
#include <cmath>

#include "plot/numbers.h"

namespace gregorian::plot {

namespace {

// Values beyond this are drawn off the axis rather than stretching it, so
// that the width of a range and every tick computed from it stay finite.
constexpr double kLargestAxisValue = 1e300;
// A width below this fraction of the values' magnitude is taken as zero:
// the tick indices then stay below about 1e8, where a millionth of a step
// is still resolved.
constexpr double kSmallestRelativeWidth = 1e-7;
// Data within this fraction of a step of a tick count as on it, so that a
// decimal end such as 0.012 that misses a multiple of 0.002 by a rounding
// does not add a whole step.
constexpr double kOnTick = 1e-6;
// Fixed decimals up to this many; finer steps or huge values go scientific.
constexpr int kMostFixedDecimals = 6;
constexpr double kLargestFixedValue = 1e7;

double niceStep(double width, int targetCount) {
  const double raw = width / static_cast<double>(std::max(targetCount, 1));
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double mantissa = raw / power;
  if (mantissa <= 1.0 + kOnTick) return power;
  if (mantissa <= 2.0 + kOnTick) return 2.0 * power;
  if (mantissa <= 5.0 + kOnTick) return 5.0 * power;
  return 10.0 * power;
}

// The same decimals for every label of an axis, enough to tell ticks a
// step apart.
std::vector<std::string> labelsFor(const std::vector<double>& values, double step) {
  double largest = 0.0;
  for (const double v : values) largest = std::max(largest, std::fabs(v));
  const int stepExponent = static_cast<int>(std::floor(std::log10(step)));
  std::vector<std::string> labels;
  if (-stepExponent <= kMostFixedDecimals && largest < kLargestFixedValue) {
    const int decimals = std::max(0, -stepExponent);
    for (const double v : values) labels.push_back(fixedText(v, decimals));
    return labels;
  }
  const int largestExponent =
      largest > 0.0 ? static_cast<int>(std::floor(std::log10(largest))) : stepExponent;
  const int digits = std::clamp(largestExponent - stepExponent, 0, 16);
  for (const double v : values) {
    std::string text;
    appendScientific(text, v, digits);
    labels.push_back(text);
  }
  return labels;
}

}  // namespace

AxisTicks niceTicks(double lo, double hi, int targetCount, bool expand) {
  if (!std::isfinite(lo) && !std::isfinite(hi)) {
    lo = 0.0;
    hi = 1.0;
  } else if (!std::isfinite(lo)) {
    lo = hi;
  } else if (!std::isfinite(hi)) {
    hi = lo;
  }
  if (lo > hi) std::swap(lo, hi);
  lo = std::clamp(lo, -kLargestAxisValue, kLargestAxisValue);
  hi = std::clamp(hi, -kLargestAxisValue, kLargestAxisValue);
  const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
  if (hi - lo <= kSmallestRelativeWidth * magnitude || hi == lo) {
    const double centre = lo / 2.0 + hi / 2.0;
    const double half = centre == 0.0 ? 1.0 : std::fabs(centre) / 10.0;
    lo = centre - half;
    hi = centre + half;
    // A value so close to zero that a tenth of it vanishes.
    if (!(hi > lo)) {
      lo = -1.0;
      hi = 1.0;
    }
  }

  AxisTicks ticks;
  ticks.step = niceStep(hi - lo, targetCount);
  // Tick k sits at k*step; the indices stay far inside the range of exact
  // integers in a double because the width is not negligible against the
  // ends.
  const double loIndex = lo / ticks.step;
  const double hiIndex = hi / ticks.step;
  double first = std::ceil(loIndex - kOnTick);
  double last = std::floor(hiIndex + kOnTick);
  if (expand) {
    first = std::floor(loIndex + kOnTick);
    last = std::ceil(hiIndex - kOnTick);
    ticks.lo = std::min(first * ticks.step, lo);
    ticks.hi = std::max(last * ticks.step, hi);
  } else {
    ticks.lo = lo;
    ticks.hi = hi;
  }
  for (double k = first; k <= last; k += 1.0) {
    // Adding 0 turns a negative zero into zero, so no tick reads "-0".
    ticks.values.push_back(k * ticks.step + 0.0);
  }
  ticks.labels = labelsFor(ticks.values, ticks.step);
  return ticks;
}

}  // namespace gregorian::plot
