#pragma once
// The plotted range of a curve in dB: from its peak down to a fixed depth
// below it, or to its lowest value if that is higher, so that floors, exact
// nulls and numerical noise far below the peak do not squash the curve.

#include <optional>

namespace gregorian {

// Depth of the plotted range below the peak.
inline constexpr float kPlottedDepthDb = 80.0f;

struct DecibelRange {
  float lo = 0.0f;
  float hi = 0.0f;
};

class DecibelSpan {
 public:
  // Takes one value; non-finite values are left out.
  void take(float dB);

  // The plotted range, or none when no finite value was taken.
  std::optional<DecibelRange> range() const;

 private:
  bool any_ = false;
  float peak_ = 0.0f;
  float lowest_ = 0.0f;
};

}  // namespace gregorian
