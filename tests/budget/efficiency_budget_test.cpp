/*
 * Tests the efficiency budget of a Gregorian design lit by a feed: spillover, illumination, phase
 * and blockage efficiencies and their product, the aperture efficiency. The ring-focus example is
 * checked against a 30-digit reference, then the obstruction's diameter is swept across its
 * limits, then inputs that cannot be computed are checked to give NaN in exactly the affected
 * figures. Each case takes the design and feed from the ring-focus helpers, sets only the
 * BudgetInputs fields it needs, and passes a wavelength only where a phase-centre offset must be
 * turned into phase.
 */
#include "budget/efficiency_budget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "budget/ring_focus_example.h"
#include "illumination/cosq_feed.h"
#include "illumination/measured_feed.h"

namespace gregorian {
namespace efficiency_budget_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reference: tests/budget/reference_budget.py (30-digit arithmetic, the
// geometry derived afresh, the ray map's slope by numerical differentiation),
//   python3 tests/budget/reference_budget.py
TEST(FeedBudgetTest, RingFocusExampleAgainstIndependentCalculation) {
  const GregorianDesign design = ringFocusDesign();
  const BeamwidthFeed feed = ringFocusFeed();
  const FeedBudget b = computeFeedBudget(design, feed, {});
  EXPECT_NEAR(b.spilloverEfficiency, 0.97274611009442613, 1e-13);
  EXPECT_NEAR(b.illuminationEfficiency, 0.93628861247948974, 1e-12);
  // With default inputs there is no offset and no obstruction, so these two factors are exactly 1,
  // not merely near it.
  EXPECT_EQ(b.phaseEfficiency, 1.0);
  EXPECT_EQ(b.blockageEfficiency, 1.0);
  // The product of the four factors: 0.972746 × 0.936289 × 1 × 1 ≈ 0.910771.
  EXPECT_NEAR(b.apertureEfficiency, 0.91077110571513121, 1e-12);

  BudgetInputs blocked;
  blocked.blockageDiameter = 300.0;
  EXPECT_NEAR(computeFeedBudget(design, feed, blocked).blockageEfficiency,
              0.97456470393587792, 1e-12);

  BudgetInputs shifted;
  shifted.phaseCentreOffset = 5.0;
  // The offset is in millimetres, so the wavelength in millimetres is needed to turn it into a
  // phase error.
  const FeedBudget s = computeFeedBudget(design, feed, shifted, ringFocusWavelength());
  EXPECT_NEAR(s.phaseEfficiency, 0.97498866203604995, 1e-12);
  // An offset changes only the phase factor; the other factors stay equal, and the aperture
  // efficiency scales by the phase efficiency alone.
  EXPECT_NEAR(s.illuminationEfficiency, b.illuminationEfficiency, 1e-14);
  EXPECT_NEAR(s.apertureEfficiency, b.apertureEfficiency * s.phaseEfficiency, 1e-14);
}

// An obstruction inside the subreflector's shadow adds nothing; one as wide
// as the main reflector blocks everything.
TEST(FeedBudgetTest, ObstructionLimits) {
  const GregorianDesign design = ringFocusDesign();
  const BeamwidthFeed feed = ringFocusFeed();
  struct Case {
    const char* label;
    double diameter;
    double expected;
  };
  // Ds is 180 and D is 1800: anything up to the subreflector's shadow costs nothing, and anything
  // from D upward blocks the whole aperture.
  const Case kCases[] = {{"none", 0.0, 1.0},
                         {"within the shadow", 150.0, 1.0},
                         {"the shadow itself", 180.0, 1.0},
                         {"the whole reflector", 1800.0, 0.0},
                         {"beyond it", 2000.0, 0.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    BudgetInputs inputs;
    inputs.blockageDiameter = c.diameter;
    EXPECT_NEAR(computeFeedBudget(design, feed, inputs).blockageEfficiency, c.expected,
                1e-12);
  }
}

// What cannot be computed is NaN, and only that.
TEST(FeedBudgetTest, UnknownValuesAreNaN) {
  const GregorianDesign design = ringFocusDesign();
  const BeamwidthFeed feed = ringFocusFeed();
  const double wavelength = ringFocusWavelength();
  struct Case {
    const char* label;
    GregorianDesign design;
    const FeedModel* feed;
    BudgetInputs inputs;
    std::optional<double> wavelength;
    bool spilloverKnown;
    bool phaseKnown;
    bool blockageKnown;
  };
  // Ds of 1900 is larger than D of 1800, so no valid geometry results.
  const GregorianDesign subTooLarge =
      computeDesign({540.0f, 1800.0f, 1900.0f, -120.0f}, 0.0f).design;
  const GregorianDesign noAngle =
      computeDesign({540.0f, 1800.0f, 180.0f, 0.0f}, 0.0f).design;
  const CosQFeed negative(-1.0);
  // The measured pattern stops at 50 degrees, short of the 60-degree edge of the 120-degree full
  // feed angle.
  const MeasuredFeed short50(*parseMeasuredPattern("0 0\n50 -10\n", "short.txt").pattern);
  BudgetInputs shifted;
  shifted.phaseCentreOffset = 5.0;
  BudgetInputs shiftedNaN;
  shiftedNaN.phaseCentreOffset = kNaN;
  BudgetInputs blockNegative;
  blockNegative.blockageDiameter = -300.0;
  BudgetInputs blockNaN;
  blockNaN.blockageDiameter = kNaN;
  // An unknown spillover makes illumination, phase and blockage unknown as well; an unknown phase
  // also leaves blockage unknown.
  const Case kCases[] = {
      {"Ds above D", subTooLarge, &feed, {}, {}, false, false, false},
      {"no feed angle", noAngle, &feed, {}, {}, false, false, false},
      {"unphysical feed", design, &negative, {}, {}, false, false, false},
      {"pattern short of the edge", design, &short50, {}, {}, false, false, false},
      {"offset without wavelength", design, &feed, shifted, {}, true, false, false},
      {"offset, zero wavelength", design, &feed, shifted, 0.0, true, false, false},
      {"offset NaN", design, &feed, shiftedNaN, wavelength, true, false, false},
      {"negative obstruction", design, &feed, blockNegative, {}, true, true, false},
      {"obstruction NaN", design, &feed, blockNaN, {}, true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const FeedBudget b = computeFeedBudget(c.design, *c.feed, c.inputs, c.wavelength);
    EXPECT_EQ(std::isnan(b.spilloverEfficiency), !c.spilloverKnown);
    EXPECT_EQ(std::isnan(b.illuminationEfficiency), !c.spilloverKnown);
    EXPECT_EQ(std::isnan(b.phaseEfficiency), !c.phaseKnown);
    EXPECT_EQ(std::isnan(b.blockageEfficiency), !c.blockageKnown);
    // Every case leaves at least one factor unknown, so their product is always NaN.
    EXPECT_TRUE(std::isnan(b.apertureEfficiency));
  }
}

}  // namespace efficiency_budget_test
}  // namespace gregorian
