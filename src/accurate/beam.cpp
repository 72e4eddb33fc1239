/*
 * Computes a design's gain and main-beam figures at one wavelength. computeBeamFigures builds the
 * lit aperture with designAperture and takes its feed budget. It scales that budget by the Ruze
 * surface loss and derives gain from it. It goes on to the beam only when the phase and the
 * obstruction are known. beamAngles samples relative power through a GrowingPattern, whose
 * radial-pattern nodes are rebuilt for a doubled reach when the search passes them, and converts
 * searchBeam's u values to degrees through asin(u/(D/lambda)).
 */
#include "accurate/beam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "accurate/design_aperture.h"
#include "accurate/radial_pattern.h"
#include "geometry/design.h"

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Metres times GHz.
constexpr double kSpeedOfLightExact = 0.299792458;

double degrees(double radians) { return radians * (180.0 / std::numbers::pi); }

double surfaceEfficiency(const BudgetInputs& inputs, double wavelength) {
  if (!inputs.surfaceRms) return 1.0;
  const double sigma = *inputs.surfaceRms;
  if (!(std::isfinite(sigma) && sigma >= 0.0)) return kNaN;
  // Worked example: sigma = lambda/40 gives x = pi/10 ≈ 0.314 and an efficiency of exp(-0.0987) ≈
  // 0.906.
  const double x = 4.0 * std::numbers::pi * sigma / wavelength;
  return std::exp(-x * x);
}

}  // namespace

BeamFigures computeBeamFigures(const GregorianDesign& design, const FeedModel& feed,
                               const BudgetInputs& inputs, double wavelength) {
  BeamFigures figures;
  // A NaN, infinite or non-positive wavelength leaves every figure NaN and reach NoBeam.
  if (!(std::isfinite(wavelength) && wavelength > 0.0)) return figures;
  const std::optional<AccurateAperture> lit =
      designAperture(design, feed, inputs, wavelength);
  if (!lit) return figures;
  const FeedBudget budget = budgetOf(*lit);
  const double diameter = 2.0 * lit->aperture.outerRadius;
  const double electricalSize = diameter / wavelength;  // D/lambda
  figures.electricalSize = electricalSize;
  figures.subElectricalSize = static_cast<double>(design.subDiameter) / wavelength;
  figures.surfaceEfficiency = surfaceEfficiency(inputs, wavelength);
  figures.apertureEfficiency = budget.apertureEfficiency * figures.surfaceEfficiency;
  // Worked example: efficiency 0.7 at D/lambda = 100 gives 0.7 × (100 pi)^2 ≈ 69087, which is 48.4
  // dBi.
  figures.gainDbi = 10.0 * std::log10(figures.apertureEfficiency *
                                      std::pow(std::numbers::pi * electricalSize, 2));
  // Gain is kept, but the pattern needs the phase and a numeric obstruction; otherwise the angles
  // stay NaN and reach stays NoBeam.
  if (!lit->phaseKnown || std::isnan(lit->blockRadius)) return figures;

  const BeamAngles angles = beamAngles(lit->aperture, lit->blockRadius, wavelength);
  figures.halfPowerBeamwidthDeg = angles.halfPowerBeamwidthDeg;
  figures.firstNullDeg = angles.firstNullDeg;
  figures.firstSidelobeDb = angles.firstSidelobeDb;
  figures.peakSidelobeDb = angles.peakSidelobeDb;
  figures.reach = angles.reach;
  return figures;
}

namespace {

// The far field over visible space, its nodes built for a reach that
// doubles whenever the search passes it: the work follows how far the
// search goes, not D/lambda.
class GrowingPattern {
 public:
  GrowingPattern(const ApertureFunction& aperture, double blockRadius, double visibleEdge)
      : aperture_(aperture),
        blockRadius_(blockRadius),
        visibleEdge_(visibleEdge),
        first_(aperture, blockRadius, std::min(kFirstBeamReachU, visibleEdge)),
        reach_(std::min(kFirstBeamReachU, visibleEdge)) {}

  const RadialPattern& first() const { return first_; }

  // NaN beyond what the nodes can resolve.
  std::complex<double> at(double u) {
    if (u > reach_) {
      // Worked example: with reach 16, a query at 20 rebuilds for 32 and a query at 40 rebuilds
      // for 40, both capped at visibleEdge. first_ is kept for the axial value and the tail bound.
      reach_ = std::min(std::max(2.0 * reach_, u), visibleEdge_);
      wider_.emplace(aperture_, blockRadius_, reach_);
    }
    const RadialPattern& pattern = wider_ ? *wider_ : first_;
    // The NaN makes searchBeam's scan stop and report why.
    if (!pattern.resolved()) return {kNaN, kNaN};
    return pattern.at(u);
  }

 private:
  // A held reference: the aperture must outlive this object, as beamAngles' own argument does.
  const ApertureFunction& aperture_;
  double blockRadius_;
  double visibleEdge_;
  RadialPattern first_;
  std::optional<RadialPattern> wider_;
  double reach_;
};

}  // namespace

BeamAngles beamAngles(const ApertureFunction& aperture, double blockRadius,
                      double wavelength) {
  BeamAngles angles;
  const double electricalSize = 2.0 * aperture.outerRadius / wavelength;  // D/lambda
  if (!(std::isfinite(electricalSize) && electricalSize > 0.0)) return angles;
  GrowingPattern pattern(aperture, blockRadius, electricalSize);
  const std::complex<double> axial = pattern.first().at(0.0);
  if (!pattern.first().resolved() || !(std::abs(axial) > 0.0)) return angles;
  const auto relativePower = [&](double u) {
    // Clamped so the square root stays real if u slightly exceeds the visible edge.
    const double sine = std::min(u / electricalSize, 1.0);
    // (1 + cos theta)/2 falls from 1 on the axis to 0.5 at 90 degrees.
    const double obliquity = (1.0 + std::sqrt(1.0 - sine * sine)) / 2.0;
    return std::norm(obliquity * pattern.at(u) / axial);
  };
  // The obliquity factor is at most 1.
  const auto tailBound = [&](double u) {
    return std::pow(pattern.first().fieldBound(u) / std::abs(axial), 2.0);
  };
  const BeamShape shape = searchBeam(relativePower, electricalSize, tailBound);
  // Worked example: u = 1.6 at D/lambda = 100 gives asin(0.016) ≈ 0.917 degrees.
  const auto angle = [&](double u) { return degrees(std::asin(u / electricalSize)); };
  const auto dB = [](double power) { return 10.0 * std::log10(power); };
  angles.halfPowerBeamwidthDeg = 2.0 * angle(shape.halfPowerU);
  angles.firstNullDeg = angle(shape.firstNullU);
  angles.firstSidelobeDb = dB(shape.firstSidelobePower);
  angles.peakSidelobeDb = dB(shape.peakSidelobePower);
  angles.reach = shape.reach;
  return angles;
}

double wavelengthInUnit(double frequencyGHz, double metresPerUnit) {
  // The comparison is negated so that NaN inputs also return NaN.
  if (!(frequencyGHz > 0.0 && metresPerUnit > 0.0)) return kNaN;
  // Worked example: 10 GHz in metres gives 0.02998, and in millimetres (0.001) gives 29.98.
  return kSpeedOfLightExact / frequencyGHz / metresPerUnit;
}

}  // namespace gregorian
