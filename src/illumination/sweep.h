#pragma once
// Illumination-loss sweeps: spillover, taper and total loss over a range of
// feed beamwidths at a fixed level, or of levels at a fixed beamwidth.

#include <cstdint>

#include "format/record.h"
#include "illumination/aperture.h"

namespace gregorian {

enum class SweepChoice : std::int32_t { Beamwidth = 1, Level = 2 };

struct SweepRow {
  float x = 0.0f;  // the varied beamwidth (degrees) or level (dB)
  float spillover = 0.0f;
  float taper = 0.0f;
  float total = 0.0f;
};

// One row: the feed of the row applied to the aperture (amplitude and
// feedExponent are left holding it).
SweepRow computeSweepRow(SweepChoice choice, float x, float fixedValue,
                         float feedHalfAngle, ApertureDistribution& aperture);

// The whole table: header, then every row, each to the log then the console
// before the next row is computed.
void runSweep(SweepChoice choice, float fixedValue, float start, float stop, float step,
              float feedHalfAngle, ApertureDistribution& aperture, Destination& log,
              Destination& console);

}  // namespace gregorian
