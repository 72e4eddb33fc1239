#pragma once
// Axis ranges and tick values on the 1-2-5 progression.

#include <string>
#include <vector>

namespace gregorian::plot {

struct AxisTicks {
  double lo = 0.0;  // ends of the axis
  double hi = 1.0;
  double step = 0.2;                // 1, 2 or 5 times a power of ten
  std::vector<double> values;       // multiples of step within [lo, hi], ascending
  std::vector<std::string> labels;  // one per value, all with the same decimals
};

// Ticks for data between lo and hi (either order), about targetCount of
// them. With expand, the axis ends move out to the nearest ticks; without,
// they stay at the data and the ticks fall inside. A range of zero width is
// widened around its value; one that is not finite, or whose width is lost
// in the rounding of its ends, becomes a usable range as well, so that any
// input gives a drawable axis.
AxisTicks niceTicks(double lo, double hi, int targetCount, bool expand);

}  // namespace gregorian::plot
