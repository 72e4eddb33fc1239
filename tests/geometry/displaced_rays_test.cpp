#include "geometry/displaced_rays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/design.h"
#include "support/test_support.h"

namespace gregorian {
namespace displaced_rays_test {

constexpr double kDegree = std::numbers::pi / 180.0;

// The ring focus in front of the feed, behind it (axis tilt past 90
// degrees), and a wide feed angle typed as an angle.
constexpr NamedDesign kDesigns[] = {
    {"ring focus in front of the feed", 36.0f, 120.0f, 12.0f, 0.4f},
    {"ring focus behind the feed", 0.4f, 1.0f, 0.2f, 0.4f},
    {"wide feed angle", 30.0f, 100.0f, 20.0f, -150.0f},
};

// From the feed point itself the trace, which assumes no focal property,
// lands every ray where the exact map does, each path of one length, and
// its derivative is the map's.
TEST(DisplacedRaysTest, FromTheFeedPointTheExactMap) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const ExactSurfaces s = exactSurfaces(c.design());
    const double D = 2.0 * s.rimRadius;
    const double axialPath = displacedRay(s, 0.0, 0.0).pathLength;
    EXPECT_NEAR(displacedEdgeAngle(s, 0.0), s.feedHalfAngle, 1e-15);
    for (int i = 0; i <= 20; ++i) {
      const double psi = s.feedHalfAngle * i / 20.0;
      const ApertureRay exact = exactRayMap(s, psi);
      const DisplacedRay traced = displacedRay(s, 0.0, psi);
      EXPECT_NEAR(traced.radius, exact.radius, 1e-13 * D);
      EXPECT_NEAR(traced.dRadiusDPsi, exact.dRadiusDPsi, 1e-12 * D);
      EXPECT_NEAR(traced.pathLength, axialPath, 1e-13 * D);
    }
  }
}

// The ring-focus example, its phase centre a quarter wavelength at 12 GHz
// behind and in front of the feed point. Reference:
// tests/accurate/reference_phase_centre.py (the ellipse and the parabola as
// focal loci solved by findroot, 20 digits): the cone to the rim and where
// its edge ray lands. The derivative against central differences of the
// trace itself.
TEST(DisplacedRaysTest, RingFocusExampleAgainstIndependentTrace) {
  const ExactSurfaces s =
      exactSurfaces(computeDesign({540.0f, 1800.0f, 180.0f, -120.0f}, 0.0f).design);
  EXPECT_NEAR(subreflectorVertexDistance(s), 44.1922944467528, 1e-10);
  struct Case {
    const char* label;
    double delta;
    double edgeDeg;
    double edgeLands;
  };
  const Case kCases[] = {
      {"behind", -6.24567620833, 57.1073607598506, 61.9788320944},
      {"in front", 6.24567620833, 63.0715260695069, 119.755150811},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const double edge = displacedEdgeAngle(s, c.delta);
    EXPECT_NEAR(edge / kDegree, c.edgeDeg, 1e-9);
    EXPECT_NEAR(displacedRay(s, c.delta, edge).radius, c.edgeLands, 1e-8);
    for (const double psi : {0.2, 0.6, 0.9}) {
      const double h = 1e-6;
      const double slope = (displacedRay(s, c.delta, psi + h).radius -
                            displacedRay(s, c.delta, psi - h).radius) /
                           (2.0 * h);
      EXPECT_NEAR(displacedRay(s, c.delta, psi).dRadiusDPsi, slope,
                  1e-5 * std::fabs(slope));
    }
    // The axial ray meets the subreflector's vertex square on the axis:
    // it lands on the rim whatever the offset.
    EXPECT_NEAR(displacedRay(s, c.delta, 0.0).radius, 900.0, 1e-12);
  }
  // At the vertex or beyond, no ray meets the subreflector from inside.
  const DisplacedRay outside = displacedRay(s, 50.0, 0.3);
  EXPECT_TRUE(std::isnan(outside.radius));
}

}  // namespace displaced_rays_test
}  // namespace gregorian
