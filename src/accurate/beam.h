#pragma once
// The antenna at one wavelength: surface loss, gain and the main beam's
// figures, in double precision from the exact surfaces (efficiency_budget.h
// gives the feed's budget they build on). NaN for what cannot be computed.
//
// Measured against independent calculations (tests/accurate): on the
// ring-focus example gain within 1e-14 dB, half-power beamwidth within 1e-14
// (relative), first null within 2e-9 degrees (Brent's method on the power),
// first and peak sidelobe within 1e-13 dB; a measured pattern whose largest
// sidelobe is not its first, and a Gaussian feed at D/lambda = 1.5, alike
// (the null at 51.75 degrees within 2e-7 degrees, where the beam is wide).

#include <limits>

#include "accurate/aperture_field.h"
#include "accurate/efficiency_budget.h"
#include "accurate/radial_pattern.h"

namespace gregorian {

inline constexpr double kUnknownFigure = std::numeric_limits<double>::quiet_NaN();

struct BeamFigures {
  // exp(-(4 pi sigma/lambda)^2) for the rms surface error sigma; 1 without.
  double surfaceEfficiency = kUnknownFigure;
  // The feed budget's product times the surface efficiency.
  double apertureEfficiency = kUnknownFigure;
  // 10 log10(apertureEfficiency (pi D/lambda)^2), dBi.
  double gainDbi = kUnknownFigure;
  // From the far field (1 + cos theta)/2 int A exp(j phi) J0(k r sin theta)
  // r dr over visible space, 0 <= theta <= 90 degrees, relative to its
  // value on the axis:
  double halfPowerBeamwidthDeg =
      kUnknownFigure;                    // full angle between the half-power points
  double firstNullDeg = kUnknownFigure;  // first minimum, off the axis
  // The first lobe after the first null, and the largest lobe after it
  // anywhere in visible space, dB (negative unless a lobe outgrows the
  // beam); a lobe cut by the edge of visible space counts with its level
  // at 90 degrees.
  double firstSidelobeDb = kUnknownFigure;
  double peakSidelobeDb = kUnknownFigure;
  // How far the beam search got; a figure that lies beyond visible space
  // (at small D/lambda) is NaN and reach says so. NoBeam where the figures
  // were not sought (an aperture that cannot be computed).
  BeamReach reach = BeamReach::NoBeam;
  double electricalSize = kUnknownFigure;  // D/lambda
};

// The first reach of the beam search in u = (D/lambda) sin(theta), or the
// edge of visible space, u = D/lambda, if nearer. The first sidelobe of a
// tapered aperture lies at a few units of u (1.6 for the ring-focus
// example) and the bound of the far field (radial_pattern.h) usually ends
// the search for larger lobes within a few units more; the reach doubles
// while the search goes on, to the edge of visible space, so the work
// follows the pattern, not D/lambda.
inline constexpr double kFirstBeamReachU = 16.0;

// The main beam of any circularly symmetric aperture, lit beyond
// blockRadius, at a wavelength in the unit of its radii: the beam figures
// of BeamFigures.
struct BeamAngles {
  double halfPowerBeamwidthDeg = kUnknownFigure;
  double firstNullDeg = kUnknownFigure;
  double firstSidelobeDb = kUnknownFigure;
  double peakSidelobeDb = kUnknownFigure;
  BeamReach reach = BeamReach::NoBeam;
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
