#pragma once
// The ring-focus example of the budget tests: F = 540, D = 1800, Ds = 180
// (mm), full feed angle 120 degrees, the dialog's feed law fitted to 12 dB
// at half of 110 degrees, at 12 GHz.

#include "accurate/beam.h"
#include "feeds/beamwidth_feed.h"
#include "geometry/design.h"

namespace gregorian {

inline GregorianDesign ringFocusDesign() {
  return computeDesign({540.0f, 1800.0f, 180.0f, -120.0f}, 0.0f).design;
}

inline BeamwidthFeed ringFocusFeed() { return BeamwidthFeed({110.0f, 12.0f}); }

// mm at 12 GHz.
inline double ringFocusWavelength() { return wavelengthInUnit(12.0, 0.001); }

}  // namespace gregorian
