#pragma once
// The antenna at one wavelength: surface loss, gain and the main beam's
// figures, in double precision from the exact surfaces (efficiency_budget.h
// gives the feed's budget they build on). NaN for what cannot be computed.
//
// Measured against an independent calculation of the ring-focus example
// (tests/budget): gain within 1e-14 dB, half-power beamwidth within 1e-14
// (relative), first null within 2e-9 (Brent's method on the power), first
// sidelobe within 1e-13 dB.

#include "budget/aperture_field.h"
#include "budget/efficiency_budget.h"

namespace gregorian {

struct BeamFigures {
  // exp(-(4 pi sigma/lambda)^2) for the rms surface error sigma; 1 without.
  double surfaceEfficiency = 0.0;
  // The feed budget's product times the surface efficiency.
  double apertureEfficiency = 0.0;
  // 10 log10(apertureEfficiency (pi D/lambda)^2), dBi.
  double gainDbi = 0.0;
  // From the far field (1 + cos theta)/2 int A exp(j phi) J0(k r sin theta)
  // r dr, relative to its value on the axis:
  double halfPowerBeamwidthDeg = 0.0;  // full angle between the half-power points
  double firstNullDeg = 0.0;           // first minimum, off the axis
  double firstSidelobeDb = 0.0;        // the lobe after it, negative dB
};

// The main beam is sought up to u = (D/lambda) sin(theta) = 40, or to the
// edge of visible space, u = D/lambda, if nearer; a figure not found by
// then is NaN. The first sidelobe of a tapered aperture lies at a few units
// of u (1.6 for the ring-focus example), so the limit leaves a wide margin,
// and the work does not grow with D/lambda.
inline constexpr double kBeamSearchLimitU = 40.0;

// The main beam of any circularly symmetric aperture, lit beyond
// blockRadius, at a wavelength in the unit of its radii: the last three
// figures of BeamFigures.
struct BeamAngles {
  double halfPowerBeamwidthDeg = 0.0;
  double firstNullDeg = 0.0;
  double firstSidelobeDb = 0.0;
};

BeamAngles beamAngles(const ApertureFunction& aperture, double blockRadius,
                      double wavelength);

// wavelength in the design's length unit.
BeamFigures computeBeamFigures(const GregorianDesign& design, const FeedModel& feed,
                               const BudgetInputs& inputs, double wavelength);

// The wavelength in a length unit of metresPerUnit metres at a frequency
// in GHz, with the speed of light as defined (299,792,458 m/s); NaN for a
// frequency or unit that is not positive.
double wavelengthInUnit(double frequencyGHz, double metresPerUnit);

}  // namespace gregorian
