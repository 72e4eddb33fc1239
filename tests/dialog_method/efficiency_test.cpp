#include "dialog_method/efficiency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/constants.h"
#include "geometry/design.h"
#include "geometry/profile.h"
#include "support/test_support.h"

namespace gregorian {
namespace efficiency_test {

// Integrals by hand: each case is a polynomial of degree 2 at most over its
// integration pairs, or (last case) a hand-built parabola.
TEST(StintTest, IntegratesTabulatedData) {
  struct Case {
    const char* label;
    std::vector<float> x;
    std::vector<float> y;
    float expected;
    float tol;
  };
  const Case kCases[] = {
      {"no interval", {1.0f}, {5.0f}, 0.0f, 0.0f},
      {"N = 2, trapezoid", {1.0f, 3.0f}, {2.0f, 5.0f}, 7.0f, 1e-6f},
      // x^2 at unequal spacing: 8/3 exactly.
      {"N = 3, x^2 at 0, 0.5, 2",
       {0.0f, 0.5f, 2.0f},
       {0.0f, 0.25f, 4.0f},
       8.0f / 3.0f,
       1e-6f},
      // 3x^2 - 2x + 1 from 1 to 3: [x^3 - x^2 + x] = 21 - 1 = 20.
      {"N = 3, full parabola", {1.0f, 1.2f, 3.0f}, {2.0f, 2.92f, 22.0f}, 20.0f, 1e-5f},
      // x^2 from 0 to 5 at uneven steps: 125/3, the last interval included.
      {"N = 6, x^2",
       {0.0f, 0.5f, 2.0f, 2.5f, 4.0f, 5.0f},
       {0.0f, 0.25f, 4.0f, 6.25f, 16.0f, 25.0f},
       125.0f / 3.0f,
       2e-5f},
      // First pair all zero. The last interval [2, 3] follows the parabola
      // (x - 1)(x - 2)/2 through the last three points: its integral is 5/12
      // (the trapezoid would give 1/2, the first pair's parabola 0).
      {"N = 4, last interval",
       {0.0f, 1.0f, 2.0f, 3.0f},
       {0.0f, 0.0f, 0.0f, 1.0f},
       5.0f / 12.0f,
       1e-6f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    float s = -99.0f;
    const int n = static_cast<int>(c.x.size());
    STINT(c.x.data(), c.y.data(), n, s);
    EXPECT_NEAR(s, c.expected, c.tol);
  }
}

// Equally spaced radii from r0 to 1 in 200 steps.
std::array<float, 201> radii(float r0) {
  std::array<float, 201> r{};
  for (int i = 0; i < 201; ++i) r[i] = r0 + static_cast<float>(i) * (1.0f - r0) / 200.0f;
  return r;
}

// Closed forms: uniform illumination of the ring r0..1 gives 1 - r0^2; the
// taper 1 - r^2 over the full disc gives 2(1/4)^2/(1/6) = 3/4; (1 - r^2)^2
// over the ring 0.2..1 gives 20(0.96)/36; sqrt(1 - r^2) over the disc gives
// 8/9. A sign flip halfway out is a uniform magnitude: the sign of the field
// does not lower the efficiency (taking A rather than |A| would give 1/4).
// The square-root rim is the one the 201 samples follow worst: TAPERL reads
// about 1.1e-3 dB low there.
TEST(TaperlTest, EfficiencyAgainstUniformDisc) {
  struct Case {
    const char* label;
    float innerRadius;
    float (*amplitude)(float r);
    float expectedDb;
    float tol;
  };
  const Case kCases[] = {
      {"uniform full disc", 0.0f, [](float) { return 1.0f; }, 0.0f, 1e-4f},
      // 10 log10(1 - 0.2^2) = -0.17729
      {"uniform ring 0.2 to 1", 0.2f, [](float) { return 1.0f; }, -0.17729f, 1e-4f},
      {"negative uniform ring", 0.2f, [](float) { return -1.0f; }, -0.17729f, 1e-4f},
      // 10 log10(0.75) = -1.24939
      {"1 - r^2 over the disc", 0.0f, [](float r) { return 1.0f - r * r; }, -1.24939f,
       1e-4f},
      {"its negative", 0.0f, [](float r) { return r * r - 1.0f; }, -1.24939f, 1e-4f},
      {"sign flip at r = 0.5", 0.0f, [](float r) { return r < 0.5f ? 1.0f : -1.0f; },
       0.0f, 1e-4f},
      // 10 log10(20 * 0.96/36) = -2.7300127
      {"(1 - r^2)^2 over the ring 0.2 to 1", 0.2f,
       [](float r) { return (1.0f - r * r) * (1.0f - r * r); }, -2.7300127f, 1e-5f},
      // 10 log10(8/9) = -0.5115252
      {"sqrt(1 - r^2) over the disc", 0.0f,
       [](float r) { return std::sqrt(1.0f - r * r); }, -0.5115252f, 1.1e-3f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::array<float, 201> r = radii(c.innerRadius);
    std::array<float, 201> a{};
    for (int i = 0; i < 201; ++i) a[i] = c.amplitude(r[i]);
    EXPECT_NEAR(TAPERL(r.data(), a.data(), 201), c.expectedDb, c.tol);
  }
}

// 20 log10(sin(psi/2)) for psi = 2 atan(0.25/0.6), the example design's
// feed half angle:
//   python3 -c "import math; print(20*math.log10(math.sin(math.atan(0.25/0.6))))"
// gives -8.29947.
TEST(SpilloverTest, IsotropicFeedLosesOutsideTheSubreflector) {
  const GregorianDesign design = designFor(0.8f, 2.0f, 0.4f, 0.6f).design;
  EXPECT_NEAR(design.feedHalfAngle, 2.0f * std::atan(0.25f / 0.6f), 1e-6f);
  ApertureDistribution aperture;
  tabulateAperture(design, aperture);
  // Level 0: the dialog's law takes it as isotropic.
  const FeedLosses losses =
      applyFeed(*dialogFeed({60.0f, 0.0f}), design.feedHalfAngle, aperture);
  EXPECT_NEAR(losses.spilloverDb, -8.299f, 1e-3f);
}

// F = 0.8, D = 2, Ds = 0.4, f/D 0.6 with a feed of beamwidth 60 and level 10.
// Reference (double precision, no spline): the 201 radii of the tabulation,
// each ray angle by bisection on the exact two-reflector trace, dr/dtheta by
// central differences, amplitudes scaled to 1 and integrated by Simpson's
// rule: spillover -0.018212 dB, taper -0.638898 dB.
TEST(FeedApplicationTest, LossesOfTheExampleDesign) {
  const GregorianDesign design = designFor(0.8f, 2.0f, 0.4f, 0.6f).design;
  ApertureDistribution aperture;
  tabulateAperture(design, aperture);
  ApertureDistribution illuminated = aperture;

  const std::unique_ptr<FeedModel> feed = dialogFeed({60.0f, 10.0f});
  EXPECT_NEAR(feed->exponent(), 33.21f, 5e-3f);
  const FeedLosses losses = applyFeed(*feed, design.feedHalfAngle, aperture);
  EXPECT_NEAR(losses.spilloverDb, -0.018212f, 1e-4f);
  EXPECT_NEAR(losses.taperDb, -0.638898f, 5e-4f);
  EXPECT_EQ(aperture.feedExponent, feed->exponent());
  float largest = 0.0f;
  for (float a : aperture.amplitude) largest = std::max(largest, a);
  EXPECT_EQ(largest, 1.0f);
  // Applying a feed is not yet the dialog's feed: what was typed and the
  // losses shown stay as they were.
  EXPECT_EQ(aperture.feedBeamwidth, 0.0f);
  EXPECT_EQ(aperture.spilloverLossDb, 0.0f);
  EXPECT_EQ(aperture.amplitudeTaperDb, 0.0f);

  // The feed as the dialog applies it: every feed field rewritten.
  illuminate(dialogFeed, {60.0f, 10.0f}, design.feedHalfAngle, illuminated);
  EXPECT_EQ(illuminated.feedBeamwidth, 60.0f);
  EXPECT_EQ(illuminated.feedLevel, 10.0f);
  EXPECT_EQ(illuminated.feedExponent, feed->exponent());
  EXPECT_EQ(illuminated.spilloverLossDb, losses.spilloverDb);
  EXPECT_EQ(illuminated.amplitudeTaperDb, losses.taperDb);
  EXPECT_EQ(illuminated.amplitude, aperture.amplitude);
}

// The dialog's numbers for these feeds on the example design, to the bit (the
// transcripts print them rounded): the dialog's law in single precision, the
// spillover, the amplitude and TAPERL's sums each in their order. A change
// of operation or order anywhere in the chain moves some of them.
TEST(FeedApplicationTest, DialogLawGivesTheDialogsBits) {
  struct Case {
    const char* label;
    FeedRequest feed;
    float exponent;
    float spilloverDb;
    float taperDb;
  };
  const Case kCases[] = {
      {"60, 10", {60.0f, 10.0f}, 0x1.09abc4p+5f, -0x1.2a6122p-6f, -0x1.471d98p-1f},
      {"100, -12", {100.0f, -12.0f}, 0x1.c164a8p+3f, -0x1.a34834p-2f, -0x1.c5b98p-2f},
      {"isotropic", {0.0f, 10.0f}, 0.0f, -0x1.09953ap+3f, -0x1.009c2p+0f},
      {"40, 10", {40.0f, 10.0f}, 0x1.2cd164p+6f, -0x1.6cceeep-16f, -0x1.be079p+0f},
  };
  const GregorianDesign design = designFor(0.8f, 2.0f, 0.4f, 0.6f).design;
  ApertureDistribution tabulated;
  tabulateAperture(design, tabulated);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    ApertureDistribution aperture = tabulated;
    illuminate(dialogFeed, c.feed, design.feedHalfAngle, aperture);
    EXPECT_EQ(aperture.feedExponent, c.exponent);
    EXPECT_EQ(aperture.spilloverLossDb, c.spilloverDb);
    EXPECT_EQ(aperture.amplitudeTaperDb, c.taperDb);
  }
}

// A law that radiates the same field in every direction and holds half its
// power inside any cone: every number applyFeed gives comes from the model
// it is handed, none from the dialog's law.
class HalfInsideFeed final : public FeedModel {
 public:
  float amplitude(float) const override { return 1.0f; }
  float powerInsideCone(float) const override { return 0.5f; }
  FeedField field(double) const override { return {1.0, 0.0}; }
  double accuratePowerInsideCone(double) const override { return 0.5; }
  std::vector<std::string> unphysical() const override { return {}; }
};

// The amplitude is then the isotropic one, whose taper on the example design
// is -1.0023849 dB (reference of the sweep tests); 10 log10(1/2) = -3.0103.
TEST(FeedApplicationTest, NumbersComeFromTheModelApplied) {
  const GregorianDesign design = designFor(0.8f, 2.0f, 0.4f, 0.6f).design;
  ApertureDistribution aperture;
  tabulateAperture(design, aperture);
  const FeedLosses losses = applyFeed(HalfInsideFeed(), design.feedHalfAngle, aperture);
  EXPECT_NEAR(losses.spilloverDb, -3.0103f, 1e-4f);
  EXPECT_NEAR(losses.taperDb, -1.0023849f, 5e-4f);
  EXPECT_EQ(aperture.amplitude, aperture.isotropicAmplitude);
  // A law not of the form cos(psi/2)^P leaves no exponent to show.
  EXPECT_TRUE(std::isnan(aperture.feedExponent));
}

}  // namespace efficiency_test
}  // namespace gregorian
