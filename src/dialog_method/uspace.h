#pragma once
// The far-field pattern in U-space, u = sin(theta) D/lambda, referred to the
// largest magnitude met for the current aperture distribution.

#include <cstdint>
#include <vector>

#include "dialog_method/aperture.h"
#include "geometry/range.h"

namespace gregorian {

// The pattern peak of a new aperture distribution starts below any
// magnitude, so that the first integral replaces it.
inline constexpr float kPatternPeakStart = -5000.0f;

// Ratios of 1e-12 or less (a zero integral included) are shown at -240 dB,
// the value 20 log10 gives at 1e-12.
inline constexpr float kFloorRatio = 1e-12f;
inline constexpr float kFloorDb = -240.0f;

struct PatternRow {
  float x = 0.0f;  // u, or the angle in degrees
  float amplitudeDb = 0.0f;
};

// Every integral of a table, computed before the first row is written: the
// rows are referred to the largest magnitude, which is known only then.
struct USpaceTable {
  SteppedRange range;
  std::vector<float> integral;  // E(pi |u|) of each row
  // The largest |E| of this table and of every earlier table of the same
  // aperture distribution.
  float peak = kPatternPeakStart;

  std::int32_t rows() const { return range.rows(); }
  PatternRow row(std::int32_t index) const;
};

// The table over range; previousPeak is the peak carried from the earlier
// tables of the same distribution (kPatternPeakStart for its first table).
USpaceTable computeUSpaceTable(const ApertureDistribution& aperture,
                               const SteppedRange& range, float previousPeak);

// 20 log10 |integral/peak|, or the floor.
float uSpaceAmplitudeDb(float integral, float peak);

}  // namespace gregorian
