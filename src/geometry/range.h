#pragma once
// Stepped ranges typed as start, stop, step. The row count is formed in single
// precision, (stop - start)/step + slack, and truncated toward zero. A count
// that is not finite or lies outside the 32-bit range gives no rows (the table
// heading alone), so a float never reaches an integer conversion it cannot
// survive.

#include <cstdint>

namespace gregorian {

// The slack added before truncation: the machining table ends one row beyond
// stop when the range exceeds its last whole step by 0.7 of a step or more,
// the pattern and sweep tables when it does by about 0.6.
inline constexpr float kMachiningSlack = 1.3f;
inline constexpr float kTableSlack = 1.4f;

// The truncated count, or 0 when the value is not finite or out of range.
std::int32_t truncatedCount(float count);

// (stop - start)/step + slack in single precision, truncated as above.
std::int32_t steppedCount(float start, float stop, float step, float slack);

// Rows at start + (i - 1)*step for i = 1 to count, each computed from its
// index rather than by accumulation; no rows when count <= 0.
struct SteppedRange {
  float start = 0.0f;
  float stop = 0.0f;
  float step = 0.0f;
  std::int32_t count = 0;

  // The value of row index (0-based).
  float at(std::int32_t index) const { return static_cast<float>(index) * step + start; }
  std::int32_t rows() const { return count > 0 ? count : 0; }
};

SteppedRange makeSteppedRange(float start, float stop, float step, float slack);

// Whether the range asks for more than limit rows: a finite count above the
// limit, one beyond the 32-bit range included. A count that is not finite
// (a step of 0) is no excess: it gives no rows.
bool exceedsRowLimit(float start, float stop, float step, float slack,
                     std::int32_t limit);

}  // namespace gregorian
