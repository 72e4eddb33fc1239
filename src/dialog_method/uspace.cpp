#include "dialog_method/uspace.h"

#include <cmath>

#include "dialog_method/integral.h"
#include "geometry/constants.h"

namespace gregorian {

PatternRow USpaceTable::row(std::int32_t index) const {
  return {range.at(index),
          uSpaceAmplitudeDb(integral[static_cast<std::size_t>(index)], peak)};
}

// The integrals are computed together (several rows at once, on both cores
// for a long table), then scanned for the peak in row order.
USpaceTable computeUSpaceTable(const ApertureDistribution& aperture,
                               const SteppedRange& range, float previousPeak) {
  USpaceTable table;
  table.range = range;
  table.peak = previousPeak;
  const auto rows = static_cast<std::size_t>(range.rows());
  std::vector<float> k(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    k[i] = Pi * std::fabs(range.at(static_cast<std::int32_t>(i)));
  }
  table.integral.resize(rows);
  apertureIntegrals(aperture, k, table.integral);
  for (const float e : table.integral) {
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
