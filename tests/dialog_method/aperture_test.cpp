#include "dialog_method/aperture.h"

#include <gtest/gtest.h>

#include "geometry/conics.h"
#include "geometry/design.h"
#include "geometry/profile.h"
#include "support/test_support.h"

namespace gregorian {
namespace aperture_test {

void buildMap(const GregorianDesign& g, ApertureMap& map) {
  const float radius = 0.0f;
  float angle = -7.0f;
  float amplitude = -7.0f;
  ADEFRAD(map, 1, g.focalLength, g.subRadius, g.focusAxisLength, g.eccentricity,
          g.ellipseTwoC, g.feedHalfAngle, radius, angle, amplitude);
  // Building reports nothing through the evaluation arguments.
  EXPECT_EQ(angle, -7.0f);
  EXPECT_EQ(amplitude, -7.0f);
}

// The traced knots run from the inner edge of the aperture (ray at the feed
// half angle) to the rim (axial ray), radii strictly increasing and angles
// strictly decreasing: the radius falls as the feed angle grows.
void expectReversedMap(const ApertureMap& map, float innerRadius, float outerRadius,
                       float halfAngle) {
  const CubicSpline& s = map.spline;
  ASSERT_EQ(s.n, kApertureSamples);
  EXPECT_NEAR(s.x[0], innerRadius, 1e-5f);
  EXPECT_NEAR(s.y[0], halfAngle, 1e-6f);
  EXPECT_NEAR(s.x[kApertureSamples - 1], outerRadius, 1e-5f);
  EXPECT_EQ(s.y[kApertureSamples - 1], 0.0f);
  for (int i = 1; i < kApertureSamples; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(s.x[i - 1], s.x[i]);
    EXPECT_GT(s.y[i - 1], s.y[i]);
  }
}

// F = 0.8, D = 2, Ds = 0.4, f/D 0.6: the feed half angle is
// 2 atan(0.25/0.6) = 45.24 degrees and the ring focus lies ahead of the feed.
class ApertureMapTest : public testing::Test {
 protected:
  GregorianDesign design = designFor(0.8f, 2.0f, 0.4f, 0.6f).design;
  ApertureMap map;
};

TEST_F(ApertureMapTest, AxialRayReachesRimAndEdgeRayTheShadow) {
  ASSERT_GT(design.focusAxisLength, 0.0f);
  buildMap(design, map);
  expectReversedMap(map, 0.2f, 1.0f, design.feedHalfAngle);
}

TEST_F(ApertureMapTest, ModesOtherThanBuildAndEvaluateDoNothing) {
  buildMap(design, map);
  const ApertureMap before = map;
  for (int mode : {0, 3, -1}) {
    SCOPED_TRACE(mode);
    const float radius = 0.5f;
    float angle = -7.0f;
    float amplitude = -7.0f;
    // Design arguments of another design, which a rebuild would pick up.
    ADEFRAD(map, mode, 0.4f, 0.1f, -0.02f, 0.5f, 0.1f, 1.1f, radius, angle, amplitude);
    EXPECT_EQ(angle, -7.0f);
    EXPECT_EQ(amplitude, -7.0f);
    EXPECT_EQ(map.spline.n, before.spline.n);
    EXPECT_EQ(map.spline.x, before.spline.x);
    EXPECT_EQ(map.spline.y, before.spline.y);
    EXPECT_EQ(map.spline.b, before.spline.b);
    EXPECT_EQ(map.spline.c, before.spline.c);
    EXPECT_EQ(map.spline.d, before.spline.d);
  }
}

// Reference: the same tabulation in double precision with the exact trace
// inverted by bisection and dr/dtheta by central differences (no spline):
// g(r = 0.6)/g(r = 0.2) = 0.53608, theta(0.6) = 0.45699 rad.
TEST_F(ApertureMapTest, TabulatedIsotropicDistribution) {
  ApertureDistribution aperture;
  tabulateAperture(design, aperture);
  const float spacing = (2.0f - 0.4f) / 400.0f;
  EXPECT_NEAR(aperture.apertureRadius[0], 0.2f, 1e-6f);
  EXPECT_NEAR(aperture.apertureRadius[200], 1.0f, 1e-6f);
  for (int i = 1; i < kApertureSamples; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(aperture.apertureRadius[i] - aperture.apertureRadius[i - 1], spacing,
                1e-6f);
  }
  struct Case {
    const char* label;
    int index;
    float amplitude;
    float amplitudeTol;
    float angle;
    float angleTol;
  };
  const Case kCases[] = {
      {"inner edge, largest", 0, 1.0f, 0.0f, design.feedHalfAngle, 1e-5f},
      {"r = 0.6", 100, 0.5361f, 2e-3f, 0.45699f, 1e-4f},
      {"rim", 200, 0.0f, 1e-2f, 0.0f, 1e-4f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(aperture.isotropicAmplitude[c.index], c.amplitude, c.amplitudeTol);
    EXPECT_NEAR(aperture.rayAngle[c.index], c.angle, c.angleTol);
  }
  for (float g : aperture.isotropicAmplitude) {
    EXPECT_GE(g, 0.0f);
    EXPECT_LE(g, 1.0f);
  }
}

// F = 0.4, D = 1, Ds = 0.2, f/D 0.4: the ring focus lies 0.02 behind the
// feed. The major axis then points into the second quadrant; taken from the
// one-argument arctangent alone, the trace would put the axial ray at 0.4596
// instead of the rim (double-precision trace of the same design).
TEST(ApertureMapRingBehindFeedTest, MapStillRunsFromShadowToRim) {
  const GregorianDesign design = designFor(0.4f, 1.0f, 0.2f, 0.4f).design;
  ASSERT_NEAR(design.focusAxisLength, -0.02f, 1e-5f);
  ApertureMap map;
  buildMap(design, map);
  expectReversedMap(map, 0.1f, 0.5f, design.feedHalfAngle);
}

// The single-precision map against the exact one (conics.h) in double: its
// knots lie on the exact map within the rounding of their float terms, and
// the spline, inverted, gives the exact feed angle within 3e-5 rad; its
// largest errors lie next to the inner edge, where the map is steepest.
TEST(ApertureMapExactTest, FollowsTheExactRayMap) {
  struct Case {
    const char* label;
    float F, D, Ds, typedFD;
  };
  const Case kCases[] = {
      {"ring focus in front of the feed", 36.0f, 120.0f, 12.0f, 0.4f},
      {"ring focus behind the feed", 0.4f, 1.0f, 0.2f, 0.4f},
      {"wide feed angle", 50.0f, 200.0f, 40.0f, -170.0f},
      {"small subreflector", 20.0f, 60.0f, 3.0f, 0.25f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const GregorianDesign g = designFor(c.F, c.D, c.Ds, c.typedFD).design;
    const ExactSurfaces exact = exactSurfaces(g);
    const double D = static_cast<double>(c.D);
    ApertureMap map;
    buildMap(g, map);
    for (int i = 0; i < map.spline.n; ++i) {
      SCOPED_TRACE(i);
      const double theta = static_cast<double>(map.spline.y[i]);
      EXPECT_NEAR(static_cast<double>(map.spline.x[i]), exactRayMap(exact, theta).radius,
                  1e-6 * D);
    }
    constexpr int kRadii = 400;
    for (int k = 0; k <= kRadii; ++k) {
      SCOPED_TRACE(k);
      const float r = c.Ds / 2.0f + (c.D - c.Ds) / 2.0f * static_cast<float>(k) / kRadii;
      // The exact map falls from the rim to Ds/2 as psi grows: bisect.
      double lo = 0.0, hi = exact.feedHalfAngle;
      for (int step = 0; step < 60; ++step) {
        const double mid = (lo + hi) / 2.0;
        (exactRayMap(exact, mid).radius > static_cast<double>(r) ? lo : hi) = mid;
      }
      EXPECT_NEAR(static_cast<double>(evaluateApertureMap(map, r).rayAngle), lo, 3e-5);
    }
  }
}

}  // namespace aperture_test
}  // namespace gregorian
