#include "geometry/conics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/constants.h"
#include "geometry/design.h"
#include "support/test_support.h"

namespace gregorian {
namespace conics_test {

// The ring focus in front of the feed, behind it (axis tilt past 90
// degrees), and a wide feed angle typed as an angle (-150 degrees).
constexpr NamedDesign kDesigns[] = {
    {"ring focus in front of the feed", 36.0f, 120.0f, 12.0f, 0.4f},
    {"ring focus behind the feed", 0.4f, 1.0f, 0.2f, 0.4f},
    {"wide feed angle", 30.0f, 100.0f, 20.0f, -150.0f},
};

struct Point {
  double rho;
  double z;
};

Point subreflectorPoint(const ExactSurfaces& s, double psi) {
  const double r = subreflectorRadius(s, psi).r;
  return {r * std::sin(psi), s.feedHeight + r * std::cos(psi)};
}

double distance(Point a, Point b) { return std::hypot(a.rho - b.rho, a.z - b.z); }

// The exact surfaces are the design's own, up to the rounding of its
// single-precision fields.
TEST(ConicsTest, MatchTheSinglePrecisionDesign) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const GregorianDesign g = c.design();
    const ExactSurfaces s = exactSurfaces(g);
    ASSERT_TRUE(surfacesFault(s).empty()) << surfacesFault(s);
    const double e = static_cast<double>(g.eccentricity);
    const double P = static_cast<double>(g.directrixDistance);
    const double D = static_cast<double>(g.mainDiameter);
    EXPECT_NEAR(s.eccentricity, e, 2e-5 * e);
    EXPECT_NEAR(s.semiLatusRectum, e * P, 2e-5 * e * P);
    EXPECT_NEAR(s.axisTilt,
                static_cast<double>(g.axisTiltDeg) * static_cast<double>(DegreeFactor),
                1e-5);
    EXPECT_NEAR(s.feedHeight, static_cast<double>(g.vertexToFeed), 1e-6 * D);
    EXPECT_EQ(s.innerRadius, static_cast<double>(g.subDiameter) / 2.0);
    EXPECT_EQ(s.rimRadius, D / 2.0);
  }
}

// Both focal properties, independently of the formulas that built the
// surfaces: a point of the ellipse has the distance sum 2a = 2l/(1 - e^2)
// to the feed and the ring focus, and a point of the parabola is as far
// from the ring focus as from the directrix F below the vertex plane.
TEST(ConicsTest, SurfacesHaveTheirFocalProperties) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const ExactSurfaces s = exactSurfaces(c.design());
    const Point feed{0.0, s.feedHeight};
    const Point ringFocus{s.innerRadius, s.focalLength};
    const double majorAxis =
        2.0 * s.semiLatusRectum / (1.0 - s.eccentricity * s.eccentricity);
    const double tolerance = 1e-13 * 2.0 * s.rimRadius;
    for (const double fraction : {0.0, 0.3, 0.7, 1.0}) {
      SCOPED_TRACE(fraction);
      const Point sub = subreflectorPoint(s, fraction * s.feedHalfAngle);
      EXPECT_NEAR(distance(feed, sub) + distance(sub, ringFocus), majorAxis, tolerance);
      const double rho = s.innerRadius + fraction * (s.rimRadius - s.innerRadius);
      const Point main{rho, mainReflectorHeight(s, rho)};
      EXPECT_NEAR(distance(main, ringFocus), main.z + s.focalLength, tolerance);
    }
  }
}

// The design equations put the axial ray on the rim and the ray at the feed
// half angle on the vertex ring, after the subreflector's rim directly above
// the ring focus.
TEST(ConicsTest, RayMapEndsOnTheRimAndTheVertexRing) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const ExactSurfaces s = exactSurfaces(c.design());
    const double tolerance = 1e-13 * 2.0 * s.rimRadius;
    EXPECT_NEAR(exactRayMap(s, 0.0).radius, s.rimRadius, tolerance);
    EXPECT_NEAR(exactRayMap(s, s.feedHalfAngle).radius, s.innerRadius, tolerance);
    EXPECT_NEAR(subreflectorPoint(s, s.feedHalfAngle).rho, s.innerRadius, tolerance);
  }
}

// Against a central difference of step 1e-5 rad, whose own error (h^2/6
// times the third derivative) stays below 1e-9 of the slope here.
TEST(ConicsTest, RayMapSlopeIsTheDerivativeOfItsRadius) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const ExactSurfaces s = exactSurfaces(c.design());
    constexpr double h = 1e-5;
    for (const double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      SCOPED_TRACE(fraction);
      const double psi = fraction * s.feedHalfAngle;
      const double difference =
          (exactRayMap(s, psi + h).radius - exactRayMap(s, psi - h).radius) / (2.0 * h);
      const double slope = exactRayMap(s, psi).dRadiusDPsi;
      EXPECT_LT(slope, 0.0);  // from the rim inwards
      EXPECT_NEAR(slope, difference, 1e-7 * std::fabs(slope));
    }
  }
}

// The cause, not the dimensions it leaves undefined.
TEST(ConicsTest, FaultsNameWhatIsMissing) {
  const GregorianDesign good = designFor(36.0f, 120.0f, 12.0f, 0.4f).design;
  struct Fault {
    const char* label;
    GregorianDesign design;
    std::string_view expected;
  };
  GregorianDesign negativeFocus = good;
  negativeFocus.focalLength = -36.0f;
  GregorianDesign noAngle = good;
  noAngle.feedHalfAngle = 0.0f;
  const Fault kFaults[] = {
      {"negative focal length", negativeFocus, "the focal length is not positive"},
      {"subreflector as large as the main reflector",
       designFor(36.0f, 120.0f, 120.0f, 0.4f).design,
       "the subreflector diameter is not between 0 and the main diameter"},
      {"subreflector larger than the main reflector",
       designFor(36.0f, 120.0f, 130.0f, 0.4f).design,
       "the subreflector diameter is not between 0 and the main diameter"},
      {"no feed angle", noAngle, "the feed half angle is not between 0 and 180 degrees"},
      // 4F cot(psi/2) below D - Ds: the subreflector would be a hyperbola.
      {"short focal length", designFor(1.0f, 120.0f, 12.0f, 0.4f).design,
       "the subreflector is not an ellipse"},
  };
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.label);
    EXPECT_EQ(surfacesFault(exactSurfaces(f.design)), f.expected);
  }
}

}  // namespace conics_test
}  // namespace gregorian
