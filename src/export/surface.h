#pragma once
// What the four surface exports share: the diameters typed for each
// export and the surface heights of both reflectors.

#include <cstdint>
#include <string_view>

#include "geometry/design.h"
#include "geometry/float_conics.h"
#include "geometry/profile.h"

namespace gregorian {

// Diameters start + (k - 1)*step for k = 1 to count; the step is computed
// once. A single sample lies at start.
struct ExportDiameters {
  float start = 0.0f;
  float stop = 0.0f;
  std::int32_t count = 0;
  float step = 0.0f;
};

ExportDiameters makeExportDiameters(float start, float stop, std::int32_t count);

// Radius of sample k (1-based): half of its diameter.
float exportRadius(const ExportDiameters& diameters, std::int32_t k);

// What an export wrote: its file and how many of its heights are not finite
// (a design or diameters with no physical surface).
struct ExportSummary {
  std::string_view fileName;
  std::int32_t nonFiniteHeights = 0;
};

}  // namespace gregorian
