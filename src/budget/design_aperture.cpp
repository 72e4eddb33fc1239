/*
 * Builds a design's lit aperture at an optional wavelength and turns aperture integrals into a
 * feed budget. designAperture rejects faulty surfaces or feed laws, derives a linear phase slope
 * from the phase-centre offset, and maps the feed through the exact ray map onto the aperture. It
 * also records the spillover and the obstruction radius. budgetOf integrates beyond the
 * obstruction, and budgetFromIntegrals splits the result into four factors whose product is the
 * aperture efficiency. A phase or obstruction that is not known makes the factors that depend on
 * it NaN.
 */
#include "budget/design_aperture.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/conics.h"
#include "geometry/design.h"
#include "illumination/feed_model.h"

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool usableWavelength(std::optional<double> wavelength) {
  return wavelength && std::isfinite(*wavelength) && *wavelength > 0.0;
}

}  // namespace

std::optional<DesignAperture> designAperture(const GregorianDesign& design,
                                             const FeedModel& feed,
                                             const BudgetInputs& inputs,
                                             std::optional<double> wavelength) {
  const ExactSurfaces surfaces = exactSurfaces(design);
  // Any non-empty fault report rejects the design outright.
  if (!surfacesFault(surfaces).empty()) return std::nullopt;
  if (!feed.unphysical().empty()) return std::nullopt;
  // A law known only up to some angle would read as zero on the
  // subreflector's outer part: a budget of a feed never measured there.
  if (!feed.coverageFault(surfaces.feedHalfAngle).empty()) return std::nullopt;
  const std::vector<double> joins = feed.joinAngles();

  DesignAperture result;
  const double offset = inputs.phaseCentreOffset;
  double phaseSlope = 0.0;
  // A non-finite offset still gives an aperture with zero slope, so the amplitude-only figures
  // stay usable.
  if (!std::isfinite(offset)) {
    result.phaseKnown = false;
  } else if (offset != 0.0) {
    if (usableWavelength(wavelength)) {
      // The slope is k times the offset, so an offset of lambda/4 gives pi/2.
      phaseSlope = 2.0 * std::numbers::pi / *wavelength * offset;
    } else {
      result.phaseKnown = false;
    }
  }
  // The lambda holds its own copy of surfaces.
  const RayMap map = [surfaces](double psi) { return exactRayMap(surfaces, psi); };
  result.aperture = feedAperture(map, feed, surfaces.feedHalfAngle, surfaces.rimRadius,
                                 phaseSlope, joins);
  result.spilloverEfficiency = feed.accuratePowerInsideCone(surfaces.feedHalfAngle);
  if (inputs.blockageDiameter) {
    const double db = *inputs.blockageDiameter;
    // A negative or non-finite diameter becomes NaN, which budgetOf and computeBeamFigures read as
    // an unknown obstruction.
    result.blockRadius = std::isfinite(db) && db >= 0.0 ? db / 2.0 : kNaN;
  }
  return result;
}

FeedBudget budgetFromIntegrals(const ApertureIntegrals& sums, double outerRadius,
                               double spilloverEfficiency) {
  FeedBudget b;
  const std::complex<double> field = sums.unblockedField + sums.blockedField;
  b.spilloverEfficiency = spilloverEfficiency;
  // Example: a uniform A = 1 filling the disc gives (b^2/2)^2 / (b^2/2 * b^2/2) = 1.
  b.illuminationEfficiency =
      sums.amplitude * sums.amplitude / (outerRadius * outerRadius / 2.0 * sums.power);
  b.phaseEfficiency = std::norm(field) / (sums.amplitude * sums.amplitude);
  // With no blocked field this factor is exactly 1.
  b.blockageEfficiency = std::norm(sums.unblockedField) / std::norm(field);
  b.apertureEfficiency = b.spilloverEfficiency * b.illuminationEfficiency *
                         b.phaseEfficiency * b.blockageEfficiency;
  return b;
}

FeedBudget budgetOf(const DesignAperture& lit) {
  // A NaN obstruction would block nothing in the quadrature; its own
  // efficiency is what is unknown.
  const bool blockKnown = !std::isnan(lit.blockRadius);
  const double blockRadius = blockKnown ? lit.blockRadius : 0.0;
  FeedBudget b = budgetFromIntegrals(integrateAperture(lit.aperture, blockRadius),
                                     lit.aperture.outerRadius, lit.spilloverEfficiency);
  if (!lit.phaseKnown) {
    b.phaseEfficiency = kNaN;
    // The obstruction's share is a share of the field, phase included.
    b.blockageEfficiency = kNaN;
  }
  if (!blockKnown) b.blockageEfficiency = kNaN;
  // The product is formed again so that any NaN factor set above carries into it.
  b.apertureEfficiency = b.spilloverEfficiency * b.illuminationEfficiency *
                         b.phaseEfficiency * b.blockageEfficiency;
  return b;
}

}  // namespace gregorian
