/*
 * Computes every U-space integral before any row is read, because rows are in dB against the
 * largest magnitude, and that is known only after the last point.
 */
#include "pattern/uspace.h"

#include <cmath>

#include "geometry/constants.h"
#include "pattern/integral.h"

namespace gregorian {

PatternRow USpaceTable::row(std::int32_t index) const {
  return {range.at(index),
          uSpaceAmplitudeDb(integral[static_cast<std::size_t>(index)], peak)};
}

USpaceTable computeUSpaceTable(const ApertureDistribution& aperture,
                               const SteppedRange& range, float previousPeak) {
  USpaceTable table;
  table.range = range;
  // Starting from the previous peak means the peak can only rise across tables of the same
  // distribution.
  table.peak = previousPeak;
  table.integral.resize(static_cast<std::size_t>(range.rows()));
  for (std::int32_t i = 0; i < range.rows(); ++i) {
    // k = pi|u| matches the angular pattern's pi D sin(theta)/lambda.
    const float e = ApertureIntegral(aperture, Pi * std::fabs(range.at(i)));
    table.integral[static_cast<std::size_t>(i)] = e;
    if (std::fabs(e) > table.peak) table.peak = std::fabs(e);
  }
  return table;
}

float uSpaceAmplitudeDb(float integral, float peak) {
  // A zero peak gives no ratio at all and lands on the floor too.
  const float ratio = std::fabs(integral / peak);
  return ratio > kFloorRatio ? 20.0f * std::log10(ratio) : kFloorDb;
}

}  // namespace gregorian
