#pragma once
// Illumination-loss sweeps: spillover, taper and total loss over a range of
// feed beamwidths at a fixed level, or of levels at a fixed beamwidth.

#include <cstdint>

#include "dialog_method/aperture.h"
#include "feeds/feed_model.h"
#include "geometry/range.h"

namespace gregorian {

enum class SweepChoice : std::int32_t { Beamwidth = 1, Level = 2 };

// What varies, the value held fixed (the level in dB when the beamwidth
// varies, the beamwidth in degrees when the level does) and the range.
struct SweepRequest {
  SweepChoice choice = SweepChoice::Beamwidth;
  float fixedValue = 0.0f;
  SteppedRange range;
};

struct SweepRow {
  float x = 0.0f;  // the varied beamwidth (degrees) or level (dB)
  float spillover = 0.0f;
  float taper = 0.0f;
  float total = 0.0f;
};

// One row: the model law gives for the row's feed applied to the aperture
// (amplitude and feedExponent are left holding it).
SweepRow computeSweepRow(const FeedLaw& law, SweepChoice choice, float x,
                         float fixedValue, float feedHalfAngle,
                         ApertureDistribution& aperture);

// Computes the rows in order and hands each to onRow before the next is
// computed. The aperture is left holding the feed of the last row, as the
// dialog's state keeps it until the next feed.
template <typename OnRow>
void forEachSweepRow(const SweepRequest& request, const FeedLaw& law, float feedHalfAngle,
                     ApertureDistribution& aperture, OnRow&& onRow) {
  for (std::int32_t i = 0; i < request.range.rows(); ++i) {
    onRow(computeSweepRow(law, request.choice, request.range.at(i), request.fixedValue,
                          feedHalfAngle, aperture));
  }
}

}  // namespace gregorian
