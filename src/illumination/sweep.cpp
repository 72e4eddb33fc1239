/*
 * Computes one sweep row: the varied x becomes the beamwidth or the level given to PATEXP, and
 * that exponent drives the spillover, the aperture amplitude and its taper.
 */
#include "illumination/sweep.h"

#include "illumination/efficiency.h"
#include "illumination/feed.h"

namespace gregorian {

SweepRow computeSweepRow(SweepChoice choice, float x, float fixedValue,
                         float feedHalfAngle, ApertureDistribution& aperture) {
  SweepRow row;
  row.x = x;
  aperture.feedExponent = choice == SweepChoice::Beamwidth ? PATEXP(x, fixedValue, 1)
                                                           : PATEXP(fixedValue, x, 1);
  row.spillover = spilloverLoss(feedHalfAngle, aperture.feedExponent);
  // applyFeed must run before TAPERL, which reads the amplitude column applyFeed rewrites.
  applyFeed(aperture.feedExponent, aperture);
  row.taper =
      TAPERL(aperture.apertureRadius.data(), aperture.amplitude.data(), kApertureSamples);
  row.total = row.spillover + row.taper;
  return row;
}

}  // namespace gregorian
