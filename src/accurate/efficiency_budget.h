#pragma once
// The efficiency budget of a feed on a design in double precision, from the
// exact surfaces and the ray map traced on them. It stands beside the
// dialog's spillover and taper, which keep their own method.
//
// Every integral by adaptive quadrature to 1e-13 of the integral of its
// magnitude (accurate/aperture_field.h). Measured against an independent
// 30-digit calculation of the ring-focus example (tests/accurate): each
// efficiency within 1e-15.
//
// A value that cannot be computed (an impossible design, an unphysical feed
// or inputs, a measured pattern that stops short of the subreflector's edge)
// is NaN; nothing here throws or loops without bound.

#include <optional>

namespace gregorian {

class FeedModel;
struct GregorianDesign;

// Lengths in the design's unit.
struct BudgetInputs {
  // Diameter Db of a central obstruction (the subreflector with its
  // support, a feed housing); one no larger than Ds blocks nothing more
  // than the subreflector's shadow, which the illumination already counts.
  std::optional<double> blockageDiameter;
  // rms deviation of the main reflector from its paraboloid along the
  // surface normal, for Ruze's formula, whose path-length error is twice
  // it (a shallow reflector; over a deep one, the effective error that is
  // half the rms path-length error). The subreflector's errors are not
  // included.
  std::optional<double> surfaceRms;
  // The feed's phase centre this far from the feed point along the axis,
  // positive towards the subreflector: its rays are traced from there
  // (accurate/design_aperture.h); their phase needs a wavelength. At or
  // beyond the subreflector's vertex there is no budget.
  double phaseCentreOffset = 0.0;
};

// Each efficiency a power ratio, between 0 and 1 but for blockage.
struct FeedBudget {
  // Feed power inside the subreflector's cone over the whole.
  double spilloverEfficiency = 0.0;
  // |int |A| r dr|^2 / ((D/2)^2/2 int |A|^2 r dr): against uniform
  // illumination of the whole disc, the subreflector's shadow included.
  double illuminationEfficiency = 0.0;
  // |int A exp(j phi) r dr|^2 / |int |A| r dr|^2: 1 for a flat phase.
  double phaseEfficiency = 0.0;
  // |1 - int_block A exp(j phi) r dr / int A exp(j phi) r dr|^2 over the
  // obstruction beyond Ds/2; 1 without one. Above 1 when the blocked field
  // is out of phase with the whole: taking away a field that cancels part
  // of the rest raises the gain.
  double blockageEfficiency = 0.0;
  // The product of the four.
  double apertureEfficiency = 0.0;
};

// wavelength (design's unit) is needed only for a phase centre offset;
// without it such a budget has no phase, blockage or aperture efficiency.
FeedBudget computeFeedBudget(const GregorianDesign& design, const FeedModel& feed,
                             const BudgetInputs& inputs,
                             std::optional<double> wavelength = std::nullopt);

}  // namespace gregorian
