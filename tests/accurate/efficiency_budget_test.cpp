#include "accurate/efficiency_budget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "accurate/ring_focus_example.h"
#include "feeds/cosq_feed.h"
#include "feeds/gaussian_feed.h"
#include "feeds/measured_feed.h"
#include "geometry/displaced_rays.h"
#include "study/pattern_file.h"

namespace gregorian {
namespace efficiency_budget_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reference: tests/accurate/reference_budget.py (30-digit arithmetic, the
// geometry derived afresh, the ray map's slope by numerical differentiation),
//   python3 tests/accurate/reference_budget.py
TEST(FeedBudgetTest, RingFocusExampleAgainstIndependentCalculation) {
  const GregorianDesign design = ringFocusDesign();
  const BeamwidthFeed feed = ringFocusFeed();
  const FeedBudget b = computeFeedBudget(design, feed, {});
  EXPECT_NEAR(b.spilloverEfficiency, 0.97274611009442613, 1e-13);
  EXPECT_NEAR(b.illuminationEfficiency, 0.93628861247948974, 1e-12);
  EXPECT_EQ(b.phaseEfficiency, 1.0);
  EXPECT_EQ(b.blockageEfficiency, 1.0);
  EXPECT_NEAR(b.apertureEfficiency, 0.91077110571513121, 1e-12);

  BudgetInputs blocked;
  blocked.blockageDiameter = 300.0;
  EXPECT_NEAR(computeFeedBudget(design, feed, blocked).blockageEfficiency,
              0.97456470393587792, 1e-12);
}

// A phase centre off the feed point, traced exactly: the cone to the rim
// seen from it, the rays through both surfaces, their paths. Behind the
// feed point the outermost rays land inside the subreflector's shadow
// (r < 90): their power counts, their field does not (without that shadow
// the aperture efficiency at -0.25 wavelength would be 0.840620583945545).
// In front and behind, the same distance gives different budgets, which a
// phase of first order in the offset cannot. Reference:
// tests/accurate/reference_phase_centre.py (rays traced on the focal loci by
// findroot, slopes by numerical differentiation, tanh-sinh quadrature, 20
// digits), a Gaussian feed 12 dB down at 60 degrees at 12 GHz.
TEST(FeedBudgetTest, PhaseCentreOffsetTracedExactly) {
  const GregorianDesign design = ringFocusDesign();
  const GaussianFeed feed(12.0, 60.0);
  const double wavelength = ringFocusWavelength();
  struct Case {
    const char* label;
    double wavelengths;  // the offset
    double spillover;
    double illumination;
    double phase;
    double aperture;
  };
  const Case kCases[] = {
      {"none", 0.0, 0.948104700879962, 0.948013738873832, 1.0, 0.898816282325069},
      {"a quarter wavelength behind", -0.25, 0.931397629898542, 0.927186846147651,
       0.962483787818733, 0.831181394303947},
      {"a quarter wavelength in front", 0.25, 0.962000054605625, 0.930372161535359,
       0.956647492807237, 0.856216792874545},
      {"half a wavelength behind", -0.5, 0.911972448338381, 0.891572952492054,
       0.869288970277827, 0.706810141335816},
      {"half a wavelength in front", 0.5, 0.973134450857258, 0.856864939113921,
       0.828131148732139, 0.690532845449576},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    BudgetInputs shifted;
    shifted.phaseCentreOffset = c.wavelengths * wavelength;
    const FeedBudget b = computeFeedBudget(design, feed, shifted, wavelength);
    EXPECT_NEAR(b.spilloverEfficiency, c.spillover, 1e-12);
    EXPECT_NEAR(b.illuminationEfficiency, c.illumination, 1e-11);
    EXPECT_NEAR(b.phaseEfficiency, c.phase, 1e-11);
    EXPECT_EQ(b.blockageEfficiency, 1.0);
    EXPECT_NEAR(b.apertureEfficiency, c.aperture, 1e-11);
  }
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
  const GregorianDesign subTooLarge =
      computeDesign({540.0f, 1800.0f, 1900.0f, -120.0f}, 0.0f).design;
  const GregorianDesign noAngle =
      computeDesign({540.0f, 1800.0f, 180.0f, 0.0f}, 0.0f).design;
  const CosQFeed negative(-1.0);
  const MeasuredFeed short50(*parseMeasuredPattern("0 0\n50 -10\n", "short.txt").pattern);
  BudgetInputs shifted;
  shifted.phaseCentreOffset = 5.0;
  BudgetInputs shiftedNaN;
  shiftedNaN.phaseCentreOffset = kNaN;
  // The subreflector's vertex lies 44.19229 in front of the feed point.
  BudgetInputs atVertex;
  atVertex.phaseCentreOffset = subreflectorVertexDistance(exactSurfaces(design));
  BudgetInputs beyondVertex;
  beyondVertex.phaseCentreOffset = 60.0;
  BudgetInputs blockNegative;
  blockNegative.blockageDiameter = -300.0;
  BudgetInputs blockNaN;
  blockNaN.blockageDiameter = kNaN;
  const Case kCases[] = {
      {"Ds above D", subTooLarge, &feed, {}, {}, false, false, false},
      {"no feed angle", noAngle, &feed, {}, {}, false, false, false},
      {"unphysical feed", design, &negative, {}, {}, false, false, false},
      {"pattern short of the edge", design, &short50, {}, {}, false, false, false},
      {"offset without wavelength", design, &feed, shifted, {}, true, false, false},
      {"offset, zero wavelength", design, &feed, shifted, 0.0, true, false, false},
      {"offset NaN", design, &feed, shiftedNaN, wavelength, false, false, false},
      {"offset at the vertex", design, &feed, atVertex, wavelength, false, false, false},
      {"offset beyond the vertex", design, &feed, beyondVertex, wavelength, false, false,
       false},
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
    EXPECT_TRUE(std::isnan(b.apertureEfficiency));
  }
}

}  // namespace efficiency_budget_test
}  // namespace gregorian
