#pragma once
// A feed on a design's aperture with the budget's inputs checked: what both
// the efficiency budget and the beam figures start from.

#include <optional>
#include <string>

#include "accurate/aperture_field.h"
#include "accurate/efficiency_budget.h"

namespace gregorian {

// The accurate calculation's lit aperture, in double precision; the
// dialog's method has its own (ApertureDistribution, 201 samples in float).
struct AccurateAperture {
  ApertureFunction aperture;
  double spilloverEfficiency = 0.0;
  // Radius of the obstruction: 0 when none is given (the subreflector's
  // shadow is no part of the lit ring); NaN when the given diameter is no
  // physical one.
  double blockRadius = 0.0;
  // False when the phase centre offset is not zero and there is no usable
  // wavelength: the aperture then carries the feed's own phase only (the
  // rays' paths differ), and nothing that depends on the phase can be said.
  bool phaseKnown = true;
  // FeedBudget::edgeTaperDb.
  double edgeTaperDb = 0.0;
};

// nullopt when the design is impossible (its exact surfaces are no usable
// pair), the feed is unphysical, the phase centre offset is no number or
// lies at or beyond the subreflector's vertex, or a measured pattern stops
// short of the subreflector's edge (as seen from the phase centre). The
// spillover is NaN where the feed cannot give it (a table that ends at the
// edge: FeedModel::spilloverFault).
//
// With an offset, the rays leave the displaced phase centre and are traced
// through both exact surfaces (geometry/displaced_rays.h); the spillover is
// the feed's power outside the cone to the subreflector's rim seen from
// there, and rays that land inside the subreflector's shadow (r < Ds/2)
// count as unlit power.
std::optional<AccurateAperture> designAperture(const GregorianDesign& design,
                                               const FeedModel& feed,
                                               const BudgetInputs& inputs,
                                               std::optional<double> wavelength);

// Why the feed gives the design no budget, or no spillover, at the edge
// the phase centre sees (a measured table that stops short of the
// subreflector's edge or ends there); empty when nothing is amiss there or
// the design, feed or offset is no physical one (their own warnings say so).
std::string feedEdgeFault(const GregorianDesign& design, const FeedModel& feed,
                          const BudgetInputs& inputs);

// The subreflector's half angle seen from a phase centre offset along the
// axis, degrees; NaN for a design whose exact surfaces are no usable pair.
double edgeAngleDegrees(const GregorianDesign& design, double phaseCentreOffset);

// The budget from the aperture's integrals; spillover comes from the feed.
FeedBudget budgetFromIntegrals(const ApertureIntegrals& sums, double outerRadius,
                               double spilloverEfficiency);

// The budget of a feed on a design's aperture: the integrals, with NaN for
// what its inputs leave unknown.
FeedBudget budgetOf(const AccurateAperture& lit);

}  // namespace gregorian
