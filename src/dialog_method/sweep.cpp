#include "dialog_method/sweep.h"

#include "dialog_method/efficiency.h"

namespace gregorian {

namespace {

// x is the beamwidth or the level as choice says, fixedValue the other.
FeedRequest sweepFeed(SweepChoice choice, float x, float fixedValue) {
  return choice == SweepChoice::Beamwidth ? FeedRequest{x, fixedValue}
                                          : FeedRequest{fixedValue, x};
}

}  // namespace

SweepRow computeSweepRow(const FeedLaw& law, SweepChoice choice, float x,
                         float fixedValue, float feedHalfAngle,
                         ApertureDistribution& aperture) {
  const FeedLosses losses =
      applyFeed(*law(sweepFeed(choice, x, fixedValue)), feedHalfAngle, aperture);
  SweepRow row;
  row.x = x;
  row.spillover = losses.spilloverDb;
  row.taper = losses.taperDb;
  row.total = row.spillover + row.taper;
  return row;
}

}  // namespace gregorian
