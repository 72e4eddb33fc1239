#include "accurate/aperture_field.h"

#include <gtest/gtest.h>

#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "accurate/design_aperture.h"
#include "accurate/efficiency_budget.h"
#include "accurate/ring_focus_example.h"
#include "feeds/cone_power.h"
#include "feeds/cosq_feed.h"
#include "feeds/measured_feed.h"
#include "geometry/conics.h"
#include "study/pattern_file.h"

namespace gregorian {
namespace aperture_field_test {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Rings with closed-form integrals: the uniform disc and annulus, and the
// disc tapered as 1 - (r/R)^2 (int A r dr = R^2/4, int A^2 r dr = R^2/6).
// Blockage of a uniform disc by Db: (1 - (Db/D)^2)^2.
TEST(ApertureFieldTest, RingsOfKnownEfficiency) {
  const double R = 2.5;
  struct Case {
    const char* label;
    double innerRadius;
    double blockRadius;
    bool tapered;
    double illumination;
    double blockage;
  };
  const Case kCases[] = {
      {"uniform disc", 0.0, 0.0, false, 1.0, 1.0},
      {"uniform annulus", 1.0, 0.0, false, 1.0 - 0.16, 1.0},
      {"uniform disc, blocked", 0.0, 1.0, false, 1.0, std::pow(1.0 - 0.16, 2.0)},
      {"uniform disc, all blocked", 0.0, 3.0, false, 1.0, 0.0},
      {"tapered disc", 0.0, 0.0, true, 0.75, 1.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto amplitude = [&](double r) {
      return c.tapered ? 1.0 - (r / R) * (r / R) : 1.0;
    };
    const ApertureFunction ring = ringAperture(amplitude, c.innerRadius, R);
    const FeedBudget b =
        budgetFromIntegrals(integrateAperture(ring, c.blockRadius), R, 1.0);
    EXPECT_NEAR(b.illuminationEfficiency, c.illumination, 1e-14);
    EXPECT_NEAR(b.phaseEfficiency, 1.0, 1e-14);
    EXPECT_NEAR(b.blockageEfficiency, c.blockage, 1e-14);
  }
}

// Blockage is no loss when the blocked field is in antiphase with the rest:
// a uniform disc of radius 1 whose centre, r < 1/2, has the phase pi, blocked
// there, keeps (1 - 1/4)/2 of a field (1 - 1/4)/2 - (1/4)/2:
// |0.375/0.25|^2 = 2.25.
TEST(ApertureFieldTest, BlockageAboveOneWhenTheBlockedFieldIsInAntiphase) {
  ApertureFunction antiphase;
  antiphase.at = [](double r) { return AperturePoint{r, {r < 0.5 ? -r : r, 0.0}, r}; };
  antiphase.tBegin = 0.0;
  antiphase.tEnd = 1.0;
  antiphase.outerRadius = 1.0;
  antiphase.joins = {0.5};
  const FeedBudget b = budgetFromIntegrals(integrateAperture(antiphase, 0.5), 1.0, 1.0);
  EXPECT_NEAR(b.blockageEfficiency, 2.25, 1e-13);
  EXPECT_NEAR(b.phaseEfficiency, 0.25, 1e-13);  // |0.25|^2 / 0.5^2
  EXPECT_NEAR(b.illuminationEfficiency, 1.0, 1e-13);
}

// A ray map that spreads an evenly lit cone evenly over an annulus,
// r^2 = Rs^2 + (R^2 - Rs^2)(cos psi - cos psiE)/(1 - cos psiE): with the
// uniform hemisphere (cos^0) the feed path must give the uniform annulus,
// and its power must be the feed's power in the cone.
TEST(ApertureFieldTest, FeedThroughAnEvenMapLightsTheAnnulusEvenly) {
  const double R = 10.0;
  const double Rs = 2.0;
  const double psiE = radians(50.0);
  const double spread = (R * R - Rs * Rs) / (1.0 - std::cos(psiE));
  const RayMap map = [&](double psi) {
    const double r = std::sqrt(Rs * Rs + spread * (std::cos(psi) - std::cos(psiE)));
    return ApertureRay{r, -spread * std::sin(psi) / (2.0 * r)};
  };
  const CosQFeed feed(0.0);
  const ApertureFunction lit = feedAperture(map, feed, psiE, R, 0.0);
  const ApertureIntegrals sums = integrateAperture(lit, 5.0);
  const FeedBudget b = budgetFromIntegrals(sums, R, 1.0);
  EXPECT_NEAR(b.illuminationEfficiency, 1.0 - (Rs / R) * (Rs / R), 1e-14);
  EXPECT_NEAR(b.blockageEfficiency, std::pow(1.0 - (25.0 - 4.0) / (100.0 - 4.0), 2.0),
              1e-14);
  EXPECT_NEAR(sums.power, conePower(feed, 0.0, psiE), 1e-15);
  EXPECT_NEAR(parameterAtRadius(lit, Rs), std::sqrt(psiE), 1e-15);
  EXPECT_NEAR(lit.at(parameterAtRadius(lit, 5.0)).radius, 5.0, 1e-14);
}

// Energy conservation on the exact surfaces, checked in the other variable:
// the aperture field A(r) = F(psi) sqrt(sin(psi) / (r |dr/dpsi|)), with psi(r)
// found by root finding, integrated over r (tanh-sinh, which takes the
// square-root edge at the rim), against the budget's integrals over psi.
TEST(ApertureFieldTest, AperturePowerIsTheFeedPowerInTheCone) {
  const ExactSurfaces s = exactSurfaces(ringFocusDesign());
  const BeamwidthFeed feed = ringFocusFeed();
  const auto psiAt = [&](double r) {
    // The quadrature comes within rounding of the ends, where the map's
    // radius may not bracket r.
    if (r >= exactRayMap(s, 0.0).radius) return 0.0;
    if (r <= exactRayMap(s, s.feedHalfAngle).radius) return s.feedHalfAngle;
    std::uintmax_t iterations = 200;
    const auto [lo, hi] = boost::math::tools::toms748_solve(
        [&](double psi) { return exactRayMap(s, psi).radius - r; }, 0.0, s.feedHalfAngle,
        boost::math::tools::eps_tolerance<double>(), iterations);
    return (lo + hi) / 2.0;
  };
  const auto fieldAt = [&](double r) {
    const double psi = psiAt(r);
    const ApertureRay ray = exactRayMap(s, psi);
    return feed.field(psi).amplitude *
           std::sqrt(std::sin(psi) / (r * std::fabs(ray.dRadiusDPsi)));
  };
  boost::math::quadrature::tanh_sinh<double> rule;
  const double powerOverR = rule.integrate(
      [&](double r) { return fieldAt(r) * fieldAt(r) * r; }, s.innerRadius, s.rimRadius);
  const double amplitudeOverR = rule.integrate([&](double r) { return fieldAt(r) * r; },
                                               s.innerRadius, s.rimRadius);

  const RayMap map = [&](double psi) { return exactRayMap(s, psi); };
  const ApertureIntegrals sums =
      integrateAperture(feedAperture(map, feed, s.feedHalfAngle, s.rimRadius, 0.0), 0.0);
  EXPECT_NEAR(sums.power / conePower(feed, 0.0, s.feedHalfAngle), 1.0, 1e-13);
  EXPECT_NEAR(powerOverR / sums.power, 1.0, 1e-9);
  EXPECT_NEAR(amplitudeOverR / sums.amplitude, 1.0, 1e-9);
}

// A subreflector that subtends 100 degrees at a cos^q feed: the feed's
// field ends at 90 degrees, inside the range, with a kink (q = 0.5) that the
// quadrature must take in its stride. The aperture's power is then the
// whole hemisphere's, 1/(2q + 1).
TEST(ApertureFieldTest, FieldEndingInsideTheRange) {
  const ExactSurfaces s =
      exactSurfaces(computeDesign({540.0f, 1800.0f, 180.0f, -200.0f}, 0.0f).design);
  ASSERT_EQ(surfacesFault(s), "");
  const CosQFeed feed(0.5);
  const RayMap map = [&](double psi) { return exactRayMap(s, psi); };
  const ApertureIntegrals sums =
      integrateAperture(feedAperture(map, feed, s.feedHalfAngle, s.rimRadius, 0.0), 0.0);
  EXPECT_NEAR(sums.power, 0.5, 1e-13);
  EXPECT_TRUE(std::isfinite(sums.amplitude));
}

// The phase centre's offset and a measured phase speak the same convention
// (time as exp(j omega t), so that a longer path is a more negative phase):
// a phase centre delta in front of the feed point radiates, about the feed
// point, with the phase +k delta cos(psi), which a table measured there
// gives as -k delta (1 - cos psi) relative to the axis. The exact trace
// and that table agree to first order in delta over the distance to the
// subreflector (44 here); a table of the opposite sign undoes the offset
// to that order. Tables every half degree of cos^2(psi) in dB; delta 0.5.
TEST(ApertureFieldTest, MeasuredPhaseAndPhaseCentreOffsetAgree) {
  const double wavelength = ringFocusWavelength();
  const double offset = 0.5;
  const double kDelta = 2.0 * std::numbers::pi / wavelength * offset;
  const auto table = [&](double phaseSign) {
    std::string text;
    for (int i = 0; i <= 180; ++i) {
      const double psi = radians(0.5 * i);
      char row[96];
      std::snprintf(
          row, sizeof row, "%.1f %.17g %.17g\n", 0.5 * i,
          40.0 * std::log10(std::cos(psi)),
          phaseSign * kDelta * (1.0 - std::cos(psi)) * 180.0 / std::numbers::pi);
      text += row;
    }
    return MeasuredFeed(*parseMeasuredPattern(text, "phase.txt").pattern);
  };
  const GregorianDesign design = ringFocusDesign();
  BudgetInputs shifted;
  shifted.phaseCentreOffset = offset;
  const FeedBudget byOffset = computeFeedBudget(design, table(0.0), shifted, wavelength);
  const FeedBudget byTable = computeFeedBudget(design, table(-1.0), {}, wavelength);
  const FeedBudget undone = computeFeedBudget(design, table(+1.0), shifted, wavelength);
  const double loss = 1.0 - byOffset.phaseEfficiency;
  EXPECT_GT(loss, 1e-4);
  // Measured: the losses 2.674e-4 and 2.664e-4; undone, 9e-9.
  EXPECT_NEAR(1.0 - byTable.phaseEfficiency, loss, 0.01 * loss);
  EXPECT_LT(1.0 - undone.phaseEfficiency, 1e-3 * loss);
}

}  // namespace aperture_field_test
}  // namespace gregorian
