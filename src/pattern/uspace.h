#pragma once
// The far-field pattern in U-space, u = sin(theta) D/lambda, referred to the
// largest magnitude met for the current aperture distribution.

#include <cstdint>
#include <vector>

#include "format/record.h"
#include "illumination/aperture.h"

namespace gregorian {

// Abscissae and amplitudes of the latest pattern table. The U-space table
// holds all its integrals before writing (they are normalised to their peak),
// so it is bounded; the angular table streams its rows.
struct PatternTable {
  std::vector<float> abscissa;
  std::vector<float> amplitude;
};

inline constexpr std::int32_t kMaxUSpaceRows = 1000000;

// Value PatternPeak starts from, below any magnitude.
inline constexpr float kPatternPeakStart = -5000.0f;

// Computes the n integrals at u = start + (i - 1)*step into table, raising
// patternPeak to the largest magnitude met, then writes the header (console,
// then log) and the rows in dB (log, then console). n must not exceed
// kMaxUSpaceRows.
void runUSpaceTable(const ApertureDistribution& aperture, float start, float step,
                    std::int32_t n, PatternTable& table, float& patternPeak,
                    Destination& console, Destination& log);

}  // namespace gregorian
