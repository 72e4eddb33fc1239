#include "accurate/design_aperture.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "feeds/cone_power.h"
#include "feeds/feed_model.h"
#include "geometry/conics.h"
#include "geometry/design.h"
#include "geometry/displaced_rays.h"

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Halvings of the feed angle that lands on the subreflector's shadow: from
// the whole cone to the last bit of a double.
constexpr int kShadowBisections = 64;

bool usableWavelength(std::optional<double> wavelength) {
  return wavelength && std::isfinite(*wavelength) && *wavelength > 0.0;
}

// The feed angle, at the displaced phase centre, up to which the rays land
// on the main reflector (r >= Ds/2): the whole cone to the subreflector's
// rim, or the angle where they pass into the subreflector's shadow, by
// bisection on where they land (a ray that misses counts as inside).
double litAngle(const ExactSurfaces& s, double offset, double edgeAngle) {
  const auto lands = [&](double psi) {
    return displacedRay(s, offset, psi).radius >= s.innerRadius;
  };
  if (lands(edgeAngle)) return edgeAngle;
  double lit = 0.0;
  double shadowed = edgeAngle;
  for (int i = 0; i < kShadowBisections && shadowed - lit > 0.0; ++i) {
    const double mid = lit + (shadowed - lit) / 2.0;
    if (mid <= lit || mid >= shadowed) break;
    (lands(mid) ? lit : shadowed) = mid;
  }
  return lit;
}

// The aperture of a feed whose phase centre lies offset from the feed
// point: rays traced from there through both surfaces, their paths less
// the axial ray's giving the phase; nullopt where the axial ray misses.
std::optional<ApertureFunction> displacedAperture(const ExactSurfaces& s,
                                                  const FeedModel& feed, double offset,
                                                  double edgeAngle, double wavenumber) {
  const double axialPath = displacedRay(s, offset, 0.0).pathLength;
  if (!std::isfinite(axialPath)) return std::nullopt;
  const double lit = litAngle(s, offset, edgeAngle);
  const RayMap map = [s, offset, axialPath](double psi) {
    const DisplacedRay ray = displacedRay(s, offset, psi);
    return ApertureRay{ray.radius, ray.dRadiusDPsi, ray.pathLength - axialPath};
  };
  ApertureFunction aperture =
      feedAperture(map, feed, lit, s.rimRadius, wavenumber, feed.joinAngles());
  if (lit < edgeAngle) aperture.unlitPower = conePower(feed, lit, edgeAngle);
  return aperture;
}

// The half angle of the subreflector seen from the phase centre.
double edgeAngleOf(const ExactSurfaces& s, double offset) {
  return offset == 0.0 ? s.feedHalfAngle : displacedEdgeAngle(s, offset);
}

}  // namespace

double edgeAngleDegrees(const GregorianDesign& design, double phaseCentreOffset) {
  const ExactSurfaces surfaces = exactSurfaces(design);
  if (!surfacesFault(surfaces).empty() || !std::isfinite(phaseCentreOffset) ||
      !(phaseCentreOffset < subreflectorVertexDistance(surfaces)))
    return kNaN;
  return edgeAngleOf(surfaces, phaseCentreOffset) * (180.0 / std::numbers::pi);
}

std::string feedEdgeFault(const GregorianDesign& design, const FeedModel& feed,
                          const BudgetInputs& inputs) {
  const ExactSurfaces surfaces = exactSurfaces(design);
  const double offset = inputs.phaseCentreOffset;
  if (!surfacesFault(surfaces).empty() || !feed.unphysical().empty() ||
      !(std::isfinite(offset) && offset < subreflectorVertexDistance(surfaces)))
    return {};
  const double edgeAngle = edgeAngleOf(surfaces, offset);
  std::string fault = feed.coverageFault(edgeAngle);
  return fault.empty() ? feed.spilloverFault(edgeAngle) : fault;
}

std::optional<AccurateAperture> designAperture(const GregorianDesign& design,
                                               const FeedModel& feed,
                                               const BudgetInputs& inputs,
                                               std::optional<double> wavelength) {
  const ExactSurfaces surfaces = exactSurfaces(design);
  if (!surfacesFault(surfaces).empty()) return std::nullopt;
  if (!feed.unphysical().empty()) return std::nullopt;
  // An offset that is no number moves every ray by an unknown amount; one at
  // or beyond the subreflector's vertex puts the feed on or outside it.
  const double offset = inputs.phaseCentreOffset;
  if (!(std::isfinite(offset) && offset < subreflectorVertexDistance(surfaces)))
    return std::nullopt;
  const double edgeAngle = edgeAngleOf(surfaces, offset);
  // A law known only up to some angle would read as zero on the
  // subreflector's outer part: a budget of a feed never measured there.
  if (!feed.coverageFault(edgeAngle).empty()) return std::nullopt;

  AccurateAperture result;
  if (offset == 0.0) {
    const RayMap map = [surfaces](double psi) { return exactRayMap(surfaces, psi); };
    result.aperture = feedAperture(map, feed, surfaces.feedHalfAngle, surfaces.rimRadius,
                                   0.0, feed.joinAngles());
  } else {
    // The paths differ: their phase needs the wavelength.
    result.phaseKnown = usableWavelength(wavelength);
    const double wavenumber =
        result.phaseKnown ? 2.0 * std::numbers::pi / *wavelength : 0.0;
    const std::optional<ApertureFunction> displaced =
        displacedAperture(surfaces, feed, offset, edgeAngle, wavenumber);
    if (!displaced) return std::nullopt;
    result.aperture = *displaced;
  }
  // A table that ends at the edge counts all its power as inside: no
  // spillover at all, which it cannot know.
  result.spilloverEfficiency = feed.spilloverFault(edgeAngle).empty()
                                   ? feed.accuratePowerInsideCone(edgeAngle)
                                   : kNaN;
  // Every law's field is 1 at its peak (a table is normalised when read).
  result.edgeTaperDb = -20.0 * std::log10(std::abs(feed.field(edgeAngle).amplitude));
  if (inputs.blockageDiameter) {
    const double db = *inputs.blockageDiameter;
    result.blockRadius = std::isfinite(db) && db >= 0.0 ? db / 2.0 : kNaN;
  }
  return result;
}

FeedBudget budgetFromIntegrals(const ApertureIntegrals& sums, double outerRadius,
                               double spilloverEfficiency) {
  FeedBudget b;
  const std::complex<double> field = sums.unblockedField + sums.blockedField;
  b.spilloverEfficiency = spilloverEfficiency;
  b.illuminationEfficiency =
      sums.amplitude * sums.amplitude / (outerRadius * outerRadius / 2.0 * sums.power);
  b.phaseEfficiency = std::norm(field) / (sums.amplitude * sums.amplitude);
  b.blockageEfficiency = std::norm(sums.unblockedField) / std::norm(field);
  b.apertureEfficiency = b.spilloverEfficiency * b.illuminationEfficiency *
                         b.phaseEfficiency * b.blockageEfficiency;
  return b;
}

FeedBudget budgetOf(const AccurateAperture& lit) {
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
  b.edgeTaperDb = lit.edgeTaperDb;
  b.apertureEfficiency = b.spilloverEfficiency * b.illuminationEfficiency *
                         b.phaseEfficiency * b.blockageEfficiency;
  return b;
}

}  // namespace gregorian
