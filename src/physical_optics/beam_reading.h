#pragma once
// The main beam and lobes of a solved antenna, read from its far field.

#include <array>

#include "physical_optics/antenna.h"

namespace gregorian {

// Angles in degrees, levels in dB relative to the co-polar peak on the
// axis; NaN where the scan ends before the figure.
struct PoBeam {
  std::array<double, 2> halfPowerBeamwidthDeg{};  // E and H planes, full angle
  std::array<double, 2> firstSidelobeDb{};        // E and H planes
  double peakSidelobeDb = 0.0;                    // any of the three planes
  double crossPolarPeakDb = 0.0;
  int angles = 0;  // directions of the scan
};

// The lobes lie about lambda/D apart near the axis; the scan steps an
// eighth of that.
inline constexpr double kScanStepsPerLobe = 8.0;
// The scan ends where u = (D/lambda) sin(theta) reaches this, or at 90
// degrees: far past the first sidelobes, where the lobes of these
// apertures fall steadily.
inline constexpr double kScanReachU = 64.0;

// Method: the co- and cross-polar power on an even grid of theta from the
// axis to the scan's end, every plane from the same directions; each
// crossing of half power refined by TOMS748, each null and lobe by
// Brent's method on the power, all to 1e-10 degrees or better.
PoBeam readBeam(const PoAntenna& antenna, int threads);

}  // namespace gregorian
