#pragma once
// Row counts of stepped ranges. A count is formed in single precision, e.g.
// (stop - start)/step + 1.4, and truncated toward zero. A count that is not
// finite or lies outside the 32-bit range gives no rows (the table heading
// alone), so a float never reaches an integer conversion it cannot survive.

#include <cstdint>

namespace gregorian {

// The truncated count, or 0 when the value is not finite or out of range.
std::int32_t truncatedCount(float count);

// (stop - start)/step + addend in single precision, truncated as above.
std::int32_t steppedCount(float start, float stop, float step, float addend);

}  // namespace gregorian
