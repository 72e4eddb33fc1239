#include "geometry/ray_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/conics.h"
#include "geometry/design.h"
#include "support/test_support.h"

namespace gregorian {
namespace ray_trace_test {

double distance(MeridianPoint a, MeridianPoint b) {
  return std::hypot(a.rho - b.rho, a.z - b.z);
}

// Ring focus in front of the feed, and behind it (axis tilt 101.31 degrees).
constexpr NamedDesign kDesigns[] = {
    {"ring focus in front of the feed", 36.0f, 120.0f, 12.0f, 0.4f},
    {"ring focus behind the feed", 0.4f, 1.0f, 0.2f, 0.4f},
    // Rays from a subreflector this large cross the parabola's other half,
    // towards the axis, before the reflector itself.
    {"Ds/D 1/3", 180.0f, 1800.0f, 600.0f, 0.6f},
    {"Ds/D 2/3, 240 degree feed", 180.0f, 1800.0f, 1200.0f, -120.0f},
};

// The closed forms, in double from the typed values: with q = D - Ds and
// u = (1 + cos psi)/sin psi, the ellipse's major axis is 2a = Ds u/4 + F Ds/q;
// a ray from the feed travels 2a to the ring focus by way of the ellipse, and
// from a paraboloid's focus by way of its surface to a plane z = h above the
// vertex it travels F + h (the distance to the focus equals the height above
// the directrix, F below the vertex).
TEST(RayTraceTest, RaysFollowTheClosedFormsOfBothSurfaces) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const GregorianDesign g = c.design();
    const double F = c.F, D = c.D, Ds = c.Ds;
    const double psi = static_cast<double>(g.feedHalfAngle);
    const double u = (1.0 + std::cos(psi)) / std::sin(psi);
    const double majorAxis = Ds * u / 4.0 + F * Ds / (D - Ds);
    // The trace runs on the same double-precision design equations.
    const double tolerance = 1e-13 * D;

    const CrossSection s = traceCrossSection(g, 9, 50);
    ASSERT_TRUE(s.failure.empty()) << s.failure;
    ASSERT_EQ(s.rays.size(), 9u);
    const MeridianPoint ringFocus{Ds / 2.0, F};
    EXPECT_NEAR(s.ringFocus[1].rho, ringFocus.rho, tolerance);
    EXPECT_NEAR(s.ringFocus[1].z, ringFocus.z, tolerance);
    EXPECT_NEAR(s.feed.z, F - static_cast<double>(g.focusAxisLength), 1e-6 * D);
    for (const TracedRay& r : s.rays) {
      SCOPED_TRACE(r.feedAngle);
      const auto& p = r.path;
      EXPECT_NEAR(distance(p[0], p[1]) + distance(p[1], ringFocus), majorAxis, tolerance);
      // The ray reflected at the subreflector passes through the ring focus.
      const double cross = (p[2].rho - p[1].rho) * (ringFocus.z - p[1].z) -
                           (p[2].z - p[1].z) * (ringFocus.rho - p[1].rho);
      EXPECT_NEAR(cross / distance(p[1], p[2]), 0.0, tolerance);
      EXPECT_NEAR(distance(ringFocus, p[2]) + distance(p[2], p[3]), F + s.aperturePlane,
                  tolerance);
    }
    // The axial ray reaches the main reflector's rim, the ray at the feed
    // half angle meets the subreflector's rim and the main reflector's inner
    // edge.
    EXPECT_EQ(s.rays.front().feedAngle, 0.0);
    EXPECT_NEAR(s.rays.front().path[2].rho, D / 2.0, tolerance);
    EXPECT_NEAR(s.rays.back().feedAngle, psi, 1e-15);
    EXPECT_NEAR(s.rays.back().path[1].rho, Ds / 2.0, tolerance);
    EXPECT_NEAR(s.rays.back().path[2].rho, Ds / 2.0, tolerance);
  }
}

// The surfaces over their extents: the main reflector from its inner edge
// at the vertex plane to the rim at the depth (D - Ds)^2/(16F), mirrored;
// the subreflector from rim to rim across the axis, meeting the axis at the
// design's feed-to-subreflector distance; the aperture plane in front of
// both.
TEST(RayTraceTest, SurfacesCoverTheirExtentsOnBothHalves) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const GregorianDesign g = c.design();
    const double F = c.F, D = c.D, Ds = c.Ds;
    const double tolerance = 1e-6 * D;
    const CrossSection s = traceCrossSection(g, 7, 51);
    ASSERT_TRUE(s.failure.empty()) << s.failure;
    const double depth = (D - Ds) * (D - Ds) / (16.0 * F);
    for (int half = 0; half < 2; ++half) {
      const double sign = half == 0 ? -1.0 : 1.0;
      const auto& main = s.mainReflector[half];
      ASSERT_EQ(main.size(), 51u);
      EXPECT_NEAR(main.front().rho, sign * Ds / 2.0, tolerance);
      EXPECT_NEAR(main.front().z, 0.0, tolerance);
      EXPECT_NEAR(main.back().rho, sign * D / 2.0, tolerance);
      EXPECT_NEAR(main.back().z, depth, tolerance);
    }
    const auto& sub = s.subreflector;
    ASSERT_EQ(sub.size(), 101u);
    EXPECT_NEAR(sub.front().rho, -Ds / 2.0, tolerance);
    EXPECT_NEAR(sub.back().rho, Ds / 2.0, tolerance);
    EXPECT_EQ(sub[50].rho, 0.0);
    EXPECT_NEAR(sub[50].z, s.feed.z + static_cast<double>(g.feedToSub), 1e-5 * D);
    for (std::size_t i = 0; i < sub.size(); ++i) {
      EXPECT_EQ(sub[i].rho, -sub[sub.size() - 1 - i].rho);
      EXPECT_EQ(sub[i].z, sub[sub.size() - 1 - i].z);
      EXPECT_LT(sub[i].z, s.aperturePlane);
    }
    EXPECT_GT(s.aperturePlane, depth);
  }
}

// Two independent routes to where a feed ray meets the main reflector:
// reflections at both surfaces here, the ring focus and the parabola's
// closed form in the ray map.
TEST(RayTraceTest, RaysMeetTheMainReflectorWhereTheRayMapSays) {
  for (const NamedDesign& c : kDesigns) {
    SCOPED_TRACE(c.label);
    const GregorianDesign g = c.design();
    const ExactSurfaces exact = exactSurfaces(g);
    const CrossSection s = traceCrossSection(g, 41, 2);
    ASSERT_TRUE(s.failure.empty()) << s.failure;
    for (const TracedRay& r : s.rays) {
      SCOPED_TRACE(r.feedAngle);
      const double radius = exactRayMap(exact, r.feedAngle).radius;
      EXPECT_NEAR(r.path[2].rho, radius, 1e-12 * radius);
      EXPECT_NEAR(r.path[3].rho, radius, 1e-12 * radius);
    }
  }
}

TEST(RayTraceTest, AFanHasAtLeastSevenRays) {
  const GregorianDesign g = designFor(36.0f, 120.0f, 12.0f, 0.4f).design;
  EXPECT_EQ(traceCrossSection(g, 2, 10).rays.size(), 7u);
}

TEST(RayTraceTest, RefusesDesignsWithoutAnEllipseOrAParaboloid) {
  struct Refusal {
    const char* label;
    GregorianDesign design;
  };
  GregorianDesign negativeFocus = designFor(36.0f, 120.0f, 12.0f, 0.4f).design;
  negativeFocus.focalLength = -36.0f;
  GregorianDesign lostDirectrix = designFor(36.0f, 120.0f, 12.0f, 0.4f).design;
  lostDirectrix.directrixDistance = std::numeric_limits<float>::quiet_NaN();
  const Refusal kRefusals[] = {
      {"subreflector as large as the main reflector",
       designFor(36.0f, 120.0f, 120.0f, 0.4f).design},
      {"no feed angle yet", designFor(36.0f, 120.0f, 12.0f, 0.0f).design},
      {"negative focal length", negativeFocus},
      {"a field not finite", lostDirectrix},
      // 4F cot(psi/2) below D - Ds: the subreflector would be a hyperbola.
      {"not an ellipse", designFor(1.0f, 120.0f, 12.0f, 0.4f).design},
  };
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.label);
    const CrossSection s = traceCrossSection(r.design, 9, 20);
    EXPECT_FALSE(s.failure.empty());
    // The cause, not its consequence.
    EXPECT_EQ(s.failure.find("not finite") == std::string::npos,
              std::string_view(r.label) != "a field not finite")
        << s.failure;
    EXPECT_TRUE(s.rays.empty());
    EXPECT_TRUE(s.subreflector.empty());
  }
}

}  // namespace ray_trace_test
}  // namespace gregorian
