#pragma once
// The design's cross-section traced in double precision on its exact
// surfaces: the subreflector ellipse and the main paraboloid, with a fan of
// feed rays reflected at both and carried to the aperture plane.

#include <array>
#include <string>
#include <vector>

namespace gregorian {

struct GregorianDesign;

// A point of a meridian plane: rho across the axis (negative on the mirrored
// half), z along the axis above the main reflector's vertex plane (the plane
// of its innermost ring, at rho = Ds/2), positive towards the subreflector.
// Lengths in the design's unit.
struct MeridianPoint {
  double rho = 0.0;
  double z = 0.0;
};

// One feed ray: the feed, the subreflector hit, the main reflector hit and
// the point where it crosses the aperture plane.
struct TracedRay {
  double feedAngle = 0.0;  // radians from the axis
  std::array<MeridianPoint, 4> path{};
};

// Both halves of the section. The rays run in the half rho >= 0; the other
// half is its mirror image.
struct CrossSection {
  std::vector<MeridianPoint> subreflector;  // rim to rim through the axis
  // Half rho < 0 then half rho > 0, each from the inner edge Ds/2 to the rim.
  std::array<std::vector<MeridianPoint>, 2> mainReflector;
  MeridianPoint feed;
  std::array<MeridianPoint, 2> ringFocus;  // rho = -Ds/2 and +Ds/2
  // z of the aperture plane: kApertureClearance times D in front of the
  // antenna's highest point (the subreflector's top or the main reflector's
  // rim).
  double aperturePlane = 0.0;
  std::vector<TracedRay> rays;  // feed angles 0 to the half angle, evenly spaced
  // Empty when the section could be traced; otherwise why not, and the
  // other fields hold nothing to draw.
  std::string failure;
};

inline constexpr int kMinimumRayCount = 7;

// Distance of the aperture plane in front of the antenna's highest point, as
// a fraction of the main diameter.
inline constexpr double kApertureClearance = 0.02;

// Traces the section of design. rayCount (at least kMinimumRayCount) rays;
// each surface half sampled at surfaceSamples points (at least 2).
// What it traces: the exact surfaces of the design (conics.h), computed in
// double from its typed values, not the rounded single-precision fields.
// Method: a feed ray meets the subreflector ellipse at r(theta) of its polar
// form about the feed; its normal is that of the polar curve. The reflected
// ray meets the paraboloid at the root of a quadratic taken in the form that
// avoids cancellation; the second reflection uses the paraboloid's gradient.
// Nothing in the trace assumes the focal properties it is meant to show.
// Accuracy, measured on six designs (f/D 0.25 to 1 and full feed angles up to
// 170 degrees, the ring focus in front of the feed and behind it) with 201
// rays each: rays leave the main reflector parallel to the axis within
// 1e-15 rad, their paths to the aperture plane agree within 1.2e-15 D, and
// they meet the main reflector within 2e-15 D of the exact ray map.
CrossSection traceCrossSection(const GregorianDesign& design, int rayCount,
                               int surfaceSamples);

}  // namespace gregorian
