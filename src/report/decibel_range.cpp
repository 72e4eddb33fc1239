/*
 * Keeps the highest and lowest finite dB values taken, then clips the plotted range to
 * kPlottedDepthDb below the peak.
 */
#include "report/decibel_range.h"

#include <algorithm>
#include <cmath>

namespace gregorian {

void DecibelSpan::take(float dB) {
  if (!std::isfinite(dB)) return;
  if (!any_) {
    peak_ = lowest_ = dB;
    any_ = true;
    return;
  }
  peak_ = std::max(peak_, dB);
  lowest_ = std::min(lowest_, dB);
}

std::optional<DecibelRange> DecibelSpan::range() const {
  if (!any_) return std::nullopt;
  // Peak -10 and lowest -200 give lo -90; lowest -30 gives lo -30.
  return DecibelRange{std::max(peak_ - kPlottedDepthDb, lowest_), peak_};
}

}  // namespace gregorian
