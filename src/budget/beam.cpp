/*
 * Computes gain and the main beam's angles at one wavelength. computeBeamFigures builds the lit
 * aperture with designAperture, takes its feed budget with budgetOf and multiplies in the surface
 * loss for the gain. Only when the aperture's phase and obstruction are both known does it go on
 * to beamAngles. That function sums a RadialPattern out to uLimit, divides the power, obliquity
 * included, by its axial value, and turns each u found into degrees through asin(u/(D/lambda)).
 */
#include "budget/beam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "budget/design_aperture.h"
#include "budget/radial_pattern.h"

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Metres times GHz.
constexpr double kSpeedOfLightExact = 0.299792458;

double degrees(double radians) { return radians * (180.0 / std::numbers::pi); }

// An absent rms gives 1, and a negative or non-finite one gives NaN. Example: sigma = lambda/40
// gives x = pi/10 = 0.314, x^2 = 0.0987, and an efficiency of 0.906.
double surfaceEfficiency(const BudgetInputs& inputs, double wavelength) {
  if (!inputs.surfaceRms) return 1.0;
  const double sigma = *inputs.surfaceRms;
  if (!(std::isfinite(sigma) && sigma >= 0.0)) return kNaN;
  const double x = 4.0 * std::numbers::pi * sigma / wavelength;
  return std::exp(-x * x);
}

}  // namespace

BeamFigures computeBeamFigures(const GregorianDesign& design, const FeedModel& feed,
                               const BudgetInputs& inputs, double wavelength) {
  BeamFigures figures{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
  if (!(std::isfinite(wavelength) && wavelength > 0.0)) return figures;
  const std::optional<DesignAperture> lit =
      designAperture(design, feed, inputs, wavelength);
  if (!lit) return figures;
  const FeedBudget budget = budgetOf(*lit);
  const double diameter = 2.0 * lit->aperture.outerRadius;
  const double electricalSize = diameter / wavelength;  // D/lambda
  figures.surfaceEfficiency = surfaceEfficiency(inputs, wavelength);
  figures.apertureEfficiency = budget.apertureEfficiency * figures.surfaceEfficiency;
  // Example: D/lambda = 100 and an efficiency of 0.7 give 0.7 * (100 pi)^2 = 69,087, which is
  // 48.39 dBi.
  figures.gainDbi = 10.0 * std::log10(figures.apertureEfficiency *
                                      std::pow(std::numbers::pi * electricalSize, 2));
  // Gain and the efficiencies stay set, but the beam angles need a known phase and a known
  // obstruction radius.
  if (!lit->phaseKnown || std::isnan(lit->blockRadius)) return figures;

  const BeamAngles angles = beamAngles(lit->aperture, lit->blockRadius, wavelength);
  figures.halfPowerBeamwidthDeg = angles.halfPowerBeamwidthDeg;
  figures.firstNullDeg = angles.firstNullDeg;
  figures.firstSidelobeDb = angles.firstSidelobeDb;
  return figures;
}

BeamAngles beamAngles(const ApertureFunction& aperture, double blockRadius,
                      double wavelength) {
  BeamAngles angles{kNaN, kNaN, kNaN};
  const double electricalSize = 2.0 * aperture.outerRadius / wavelength;  // D/lambda
  if (!(std::isfinite(electricalSize) && electricalSize > 0.0)) return angles;
  // A small dish stops at the edge of visible space: D/lambda = 25 searches only to u = 25, where
  // sin(theta) = 1.
  const double uLimit = std::min(kBeamSearchLimitU, electricalSize);
  const RadialPattern pattern(aperture, blockRadius, uLimit);
  const std::complex<double> axial = pattern.at(0.0);
  // An unresolved quadrature or a zero axial field leaves nothing to normalise by, so all three
  // angles stay NaN.
  if (!pattern.resolved() || !(std::abs(axial) > 0.0)) return angles;
  const auto relativePower = [&](double u) {
    // The clamp keeps the square root real at the edge, where the obliquity factor (1 + cos
    // theta)/2 falls to 1/2.
    const double sine = std::min(u / electricalSize, 1.0);
    const double obliquity = (1.0 + std::sqrt(1.0 - sine * sine)) / 2.0;
    return std::norm(obliquity * pattern.at(u) / axial);
  };
  const BeamShape shape = searchBeam(relativePower, uLimit);
  // A figure the search did not find is NaN, and it stays NaN through asin and degrees.
  const auto angle = [&](double u) { return degrees(std::asin(u / electricalSize)); };
  angles.halfPowerBeamwidthDeg = 2.0 * angle(shape.halfPowerU);
  angles.firstNullDeg = angle(shape.firstNullU);
  angles.firstSidelobeDb = 10.0 * std::log10(shape.sidelobePower);
  return angles;
}

double wavelengthInUnit(double frequencyGHz, double metresPerUnit) {
  // The negated test also turns away NaN inputs.
  if (!(frequencyGHz > 0.0 && metresPerUnit > 0.0)) return kNaN;
  // Example: 10 GHz in millimetres (0.001 m) gives 0.0299792458 / 0.001 = 29.98.
  return kSpeedOfLightExact / frequencyGHz / metresPerUnit;
}

}  // namespace gregorian
