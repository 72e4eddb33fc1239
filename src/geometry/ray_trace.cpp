#include "geometry/ray_trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/constants.h"
#include "geometry/design.h"

namespace gregorian {

namespace {

// The analytic surfaces in double precision, widened from the design's
// single-precision fields. The tilt goes back to radians with the same
// DegreeFactor that turned it into degrees, so the ellipse is the one the
// program samples for its profile.
struct Surfaces {
  double e = 0.0;          // eccentricity
  double eP = 0.0;         // semi-latus rectum e*P
  double tilt = 0.0;       // ellipse axis against the symmetry axis, radians
  double halfAngle = 0.0;  // feed half angle, radians
  double feedZ = 0.0;      // feed above the vertex plane
  double F = 0.0;
  double innerRadius = 0.0;  // Ds/2: the parabola's axis and the ring focus
  double rimRadius = 0.0;    // D/2
};

// Where a ray that goes astray would have been.
constexpr MeridianPoint kNowhere{std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::quiet_NaN()};

MeridianPoint mirrored(MeridianPoint p) { return {-p.rho, p.z}; }

double mainHeight(const Surfaces& s, double rho) {
  const double offset = rho - s.innerRadius;
  return offset * offset / (4.0 * s.F);
}

// Distance from the feed to the ellipse along the feed angle theta (polar
// form about the focus at the feed) and its derivative with respect to theta.
struct PolarRadius {
  double r;
  double drdTheta;
};

PolarRadius subreflectorRadius(const Surfaces& s, double theta) {
  const double denominator = 1.0 - s.e * std::cos(theta - s.tilt);
  const double r = s.eP / denominator;
  return {r, -r * s.e * std::sin(theta - s.tilt) / denominator};
}

MeridianPoint subreflectorPoint(const Surfaces& s, double theta) {
  const double r = subreflectorRadius(s, theta).r;
  return {r * std::sin(theta), s.feedZ + r * std::cos(theta)};
}

// d reflected at a surface of normal n (any length, either orientation).
MeridianPoint reflect(MeridianPoint d, MeridianPoint n) {
  const double length = std::hypot(n.rho, n.z);
  const double nr = n.rho / length;
  const double nz = n.z / length;
  const double dot = d.rho * nr + d.z * nz;
  return {d.rho - 2.0 * dot * nr, d.z - 2.0 * dot * nz};
}

// Smallest positive t at which p + t*d meets the paraboloid, or a negative
// value when it never does. The roots of A t^2 + B t + C = 0 are taken as
// q/A and C/q with q = -(B + sign(B) sqrt(B^2 - 4AC))/2, which loses no
// digits to cancellation and stays defined when A vanishes (a ray parallel
// to the axis).
double mainIntersection(const Surfaces& s, MeridianPoint p, MeridianPoint d) {
  const double offset = p.rho - s.innerRadius;
  const double a = d.rho * d.rho / (4.0 * s.F);
  const double b = 2.0 * offset * d.rho / (4.0 * s.F) - d.z;
  const double c = offset * offset / (4.0 * s.F) - p.z;
  const double discriminant = b * b - 4.0 * a * c;
  if (!(discriminant >= 0.0)) return -1.0;
  const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
  if (q == 0.0) return -1.0;
  double best = -1.0;
  for (const double t : {a != 0.0 ? q / a : -1.0, c / q}) {
    if (t > 0.0 && (best < 0.0 || t < best)) best = t;
  }
  return best;
}

bool finitePoint(MeridianPoint p) { return std::isfinite(p.rho) && std::isfinite(p.z); }

// Why design cannot be traced, or an empty text.
std::string unusable(const GregorianDesign& g) {
  const float fields[] = {g.focalLength,   g.mainDiameter, g.subDiameter,
                          g.feedHalfAngle, g.eccentricity, g.directrixDistance,
                          g.axisTiltDeg,   g.vertexToFeed};
  for (const float v : fields) {
    if (!std::isfinite(v)) return "the design's dimensions are not finite";
  }
  if (!(g.focalLength > 0.0f)) return "the focal length is not positive";
  if (!(g.subDiameter > 0.0f && g.mainDiameter > g.subDiameter)) {
    return "the subreflector diameter is not between 0 and the main diameter";
  }
  if (!(g.feedHalfAngle > 0.0f && g.feedHalfAngle < Pi)) {
    return "the feed half angle is not between 0 and 180 degrees";
  }
  if (!(g.eccentricity > 0.0f && g.eccentricity < 1.0f && g.directrixDistance > 0.0f)) {
    return "the subreflector is not an ellipse";
  }
  return {};
}

TracedRay traceRay(const Surfaces& s, double theta, double aperturePlane) {
  TracedRay ray;
  ray.feedAngle = theta;
  const MeridianPoint feed{0.0, s.feedZ};
  const MeridianPoint out{std::sin(theta), std::cos(theta)};
  const PolarRadius polar = subreflectorRadius(s, theta);
  const MeridianPoint hit{polar.r * out.rho, s.feedZ + polar.r * out.z};
  // Tangent of the polar curve: r' u_r + r u_theta, u_theta = (cos, -sin).
  const MeridianPoint tangent{polar.drdTheta * out.rho + polar.r * out.z,
                              polar.drdTheta * out.z - polar.r * out.rho};
  const MeridianPoint toMain = reflect(out, {tangent.z, -tangent.rho});
  const double t = mainIntersection(s, hit, toMain);
  ray.path[0] = feed;
  ray.path[1] = hit;
  if (!(t > 0.0)) {
    ray.path[2] = ray.path[3] = kNowhere;
    return ray;
  }
  const MeridianPoint onMain{hit.rho + t * toMain.rho, hit.z + t * toMain.z};
  // Gradient of (rho - Ds/2)^2/(4F) - z.
  const MeridianPoint normal{(onMain.rho - s.innerRadius) / (2.0 * s.F), -1.0};
  const MeridianPoint away = reflect(toMain, normal);
  ray.path[2] = onMain;
  if (!(away.z > 0.0)) {
    ray.path[3] = kNowhere;
    return ray;
  }
  const double toAperture = (aperturePlane - onMain.z) / away.z;
  ray.path[3] = {onMain.rho + toAperture * away.rho, aperturePlane};
  return ray;
}

}  // namespace

CrossSection traceCrossSection(const GregorianDesign& design, int rayCount,
                               int surfaceSamples) {
  CrossSection section;
  section.failure = unusable(design);
  if (!section.failure.empty()) return section;
  rayCount = std::max(rayCount, kMinimumRayCount);
  surfaceSamples = std::max(surfaceSamples, 2);

  Surfaces s;
  s.e = static_cast<double>(design.eccentricity);
  s.eP = s.e * static_cast<double>(design.directrixDistance);
  s.tilt = static_cast<double>(design.axisTiltDeg) * static_cast<double>(DegreeFactor);
  s.halfAngle = static_cast<double>(design.feedHalfAngle);
  s.feedZ = static_cast<double>(design.vertexToFeed);
  s.F = static_cast<double>(design.focalLength);
  s.innerRadius = static_cast<double>(design.subDiameter) / 2.0;
  s.rimRadius = static_cast<double>(design.mainDiameter) / 2.0;

  const double last = static_cast<double>(surfaceSamples - 1);
  std::vector<MeridianPoint> subHalf;
  std::vector<MeridianPoint> mainHalf;
  for (int k = 0; k < surfaceSamples; ++k) {
    const double fraction = static_cast<double>(k) / last;
    subHalf.push_back(subreflectorPoint(s, s.halfAngle * fraction));
    const double rho = s.innerRadius + (s.rimRadius - s.innerRadius) * fraction;
    mainHalf.push_back({rho, mainHeight(s, rho)});
  }
  for (auto p = subHalf.rbegin(); p + 1 != subHalf.rend(); ++p) {
    section.subreflector.push_back(mirrored(*p));
  }
  section.subreflector.insert(section.subreflector.end(), subHalf.begin(), subHalf.end());
  for (const MeridianPoint& p : mainHalf) section.mainReflector[0].push_back(mirrored(p));
  section.mainReflector[1] = mainHalf;

  section.feed = {0.0, s.feedZ};
  section.ringFocus[1] = {s.innerRadius, s.F};
  section.ringFocus[0] = mirrored(section.ringFocus[1]);
  // In front of everything, so that every ray, the one that meets the rim
  // included, leaves the main reflector along a segment of some length.
  double front = mainHeight(s, s.rimRadius);
  for (const MeridianPoint& p : subHalf) front = std::max(front, p.z);
  section.aperturePlane = front + kApertureClearance * 2.0 * s.rimRadius;

  for (int k = 0; k < rayCount; ++k) {
    const double theta =
        s.halfAngle * static_cast<double>(k) / static_cast<double>(rayCount - 1);
    section.rays.push_back(traceRay(s, theta, section.aperturePlane));
  }

  bool drawable = true;
  for (const auto* curve : {&section.subreflector, &section.mainReflector[0]}) {
    for (const MeridianPoint& p : *curve) drawable = drawable && finitePoint(p);
  }
  for (const TracedRay& ray : section.rays) {
    for (const MeridianPoint& p : ray.path) drawable = drawable && finitePoint(p);
  }
  if (!drawable) {
    CrossSection failed;
    failed.failure = "the feed rays do not reach the main reflector";
    return failed;
  }
  return section;
}

}  // namespace gregorian
