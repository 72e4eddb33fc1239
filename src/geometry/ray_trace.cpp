#include "geometry/ray_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "geometry/conics.h"
#include "geometry/design.h"

namespace gregorian {

namespace {

// Where a ray that goes astray would have been.
constexpr MeridianPoint kNowhere{std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::quiet_NaN()};
// How far inside Ds/2, as a fraction of D/2, a hit still lies on the main
// reflector.
constexpr double kOnReflector = 1e-9;

MeridianPoint mirrored(MeridianPoint p) { return {-p.rho, p.z}; }

MeridianPoint subreflectorPoint(const ExactSurfaces& s, double theta) {
  const double r = subreflectorRadius(s, theta).r;
  return {r * std::sin(theta), s.feedHeight + r * std::cos(theta)};
}

// d reflected at a surface of normal n (any length, either orientation).
MeridianPoint reflect(MeridianPoint d, MeridianPoint n) {
  const double length = std::hypot(n.rho, n.z);
  const double nr = n.rho / length;
  const double nz = n.z / length;
  const double dot = d.rho * nr + d.z * nz;
  return {d.rho - 2.0 * dot * nr, d.z - 2.0 * dot * nz};
}

// Smallest positive t at which p + t*d meets the main reflector: the
// paraboloid's half rho >= Ds/2 (the other half of the parabola's section,
// towards the axis, is no part of the reflector, and a ray from a large
// subreflector may cross it first), or a negative value when it never
// does. The roots of A t^2 + B t + C = 0 are taken as q/A and C/q with
// q = -(B + sign(B) sqrt(B^2 - 4AC))/2, which loses no digits to
// cancellation and stays defined when A vanishes (a ray parallel to the
// axis).
double mainIntersection(const ExactSurfaces& s, MeridianPoint p, MeridianPoint d) {
  const double offset = p.rho - s.innerRadius;
  const double fourF = 4.0 * s.focalLength;
  const double a = d.rho * d.rho / fourF;
  const double b = 2.0 * offset * d.rho / fourF - d.z;
  const double c = mainReflectorHeight(s, p.rho) - p.z;
  const double discriminant = b * b - 4.0 * a * c;
  if (!(discriminant >= 0.0)) return -1.0;
  const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
  if (q == 0.0) return -1.0;
  // The ray to the vertex ring lands on Ds/2 within rounding.
  const double innermost = s.innerRadius - kOnReflector * s.rimRadius;
  double best = -1.0;
  for (const double t : {a != 0.0 ? q / a : -1.0, c / q}) {
    if (t > 0.0 && p.rho + t * d.rho >= innermost && (best < 0.0 || t < best)) best = t;
  }
  return best;
}

bool finitePoint(MeridianPoint p) { return std::isfinite(p.rho) && std::isfinite(p.z); }

// Why design cannot be traced, or an empty text.
std::string unusable(const GregorianDesign& design, const ExactSurfaces& s) {
  // The surfaces' fault is the cause where a dimension is not finite
  // because of it.
  if (const std::string_view fault = surfacesFault(s); !fault.empty())
    return std::string(fault);
  if (!designIsFinite(design)) return "the design's dimensions are not finite";
  return {};
}

// A ray leaving a surface: where and in which direction (unit length).
struct Leg {
  MeridianPoint from;
  MeridianPoint direction;
};

// The feed ray at angle theta after the subreflector. Its normal is that of
// the polar curve r(theta), whose tangent is r' u_r + r u_theta with
// u_theta = (cos, -sin).
Leg offSubreflector(const ExactSurfaces& s, double theta) {
  const MeridianPoint out{std::sin(theta), std::cos(theta)};
  const PolarRadius polar = subreflectorRadius(s, theta);
  const MeridianPoint hit{polar.r * out.rho, s.feedHeight + polar.r * out.z};
  const MeridianPoint tangent{polar.drdPsi * out.rho + polar.r * out.z,
                              polar.drdPsi * out.z - polar.r * out.rho};
  return {hit, reflect(out, {tangent.z, -tangent.rho})};
}

// The ray after the main reflector, or kNowhere where it misses it. The
// normal is the gradient of (rho - Ds/2)^2/(4F) - z.
Leg offMainReflector(const ExactSurfaces& s, const Leg& in) {
  const double t = mainIntersection(s, in.from, in.direction);
  if (!(t > 0.0)) return {kNowhere, kNowhere};
  const MeridianPoint hit{in.from.rho + t * in.direction.rho,
                          in.from.z + t * in.direction.z};
  const MeridianPoint normal{(hit.rho - s.innerRadius) / (2.0 * s.focalLength), -1.0};
  return {hit, reflect(in.direction, normal)};
}

// Where the ray crosses the aperture plane, or kNowhere unless it heads
// towards it.
MeridianPoint atAperturePlane(const Leg& in, double aperturePlane) {
  if (!(in.direction.z > 0.0)) return kNowhere;
  const double toAperture = (aperturePlane - in.from.z) / in.direction.z;
  return {in.from.rho + toAperture * in.direction.rho, aperturePlane};
}

TracedRay traceRay(const ExactSurfaces& s, double theta, double aperturePlane) {
  const Leg toMain = offSubreflector(s, theta);
  const Leg away = offMainReflector(s, toMain);
  TracedRay ray;
  ray.feedAngle = theta;
  ray.path = {MeridianPoint{0.0, s.feedHeight}, toMain.from, away.from,
              finitePoint(away.from) ? atAperturePlane(away, aperturePlane) : kNowhere};
  return ray;
}

// Both reflectors, each half sampled at evenly spaced feed angles (the
// subreflector) or radii (the main reflector), mirrored across the axis.
void sampleSurfaces(const ExactSurfaces& s, int samples, CrossSection& section) {
  const double last = static_cast<double>(samples - 1);
  std::vector<MeridianPoint> subHalf;
  std::vector<MeridianPoint> mainHalf;
  for (int k = 0; k < samples; ++k) {
    const double fraction = static_cast<double>(k) / last;
    subHalf.push_back(subreflectorPoint(s, s.feedHalfAngle * fraction));
    const double rho = s.innerRadius + (s.rimRadius - s.innerRadius) * fraction;
    mainHalf.push_back({rho, mainReflectorHeight(s, rho)});
  }
  for (auto p = subHalf.rbegin(); p + 1 != subHalf.rend(); ++p) {
    section.subreflector.push_back(mirrored(*p));
  }
  section.subreflector.insert(section.subreflector.end(), subHalf.begin(), subHalf.end());
  for (const MeridianPoint& p : mainHalf) section.mainReflector[0].push_back(mirrored(p));
  section.mainReflector[1] = mainHalf;
}

// In front of everything, so that every ray, the one that meets the rim
// included, leaves the main reflector along a segment of some length.
double aperturePlaneOf(const ExactSurfaces& s, const CrossSection& section) {
  double front = mainReflectorHeight(s, s.rimRadius);
  for (const MeridianPoint& p : section.subreflector) front = std::max(front, p.z);
  return front + kApertureClearance * 2.0 * s.rimRadius;
}

double degreesOf(double radians) { return radians * (180.0 / 3.14159265358979323846); }

// Why the section cannot be drawn, naming the first thing that fails, or an
// empty text.
std::string whyNotDrawable(const CrossSection& section) {
  for (const auto* curve : {&section.subreflector, &section.mainReflector[0]}) {
    for (const MeridianPoint& p : *curve) {
      if (!finitePoint(p)) return "its surfaces have points that are not finite";
    }
  }
  for (const TracedRay& ray : section.rays) {
    const auto at = [&ray] {
      char angle[32];
      std::snprintf(angle, sizeof angle, "%.2f", degreesOf(ray.feedAngle));
      return std::string(angle) + "\u00b0 from the feed's axis";
    };
    if (!finitePoint(ray.path[1]))
      return "the feed ray at " + at() + " misses the subreflector";
    if (!finitePoint(ray.path[2])) {
      return "the feed ray at " + at() +
             " misses the main reflector between Ds/2 and D/2 after the subreflector";
    }
    if (!finitePoint(ray.path[3])) {
      return "the feed ray at " + at() +
             " leaves the main reflector away from the aperture plane";
    }
  }
  return {};
}

}  // namespace

CrossSection traceCrossSection(const GregorianDesign& design, int rayCount,
                               int surfaceSamples) {
  const ExactSurfaces s = exactSurfaces(design);
  CrossSection section;
  section.failure = unusable(design, s);
  if (!section.failure.empty()) return section;
  rayCount = std::max(rayCount, kMinimumRayCount);
  surfaceSamples = std::max(surfaceSamples, 2);

  sampleSurfaces(s, surfaceSamples, section);
  section.feed = {0.0, s.feedHeight};
  section.ringFocus[1] = {s.innerRadius, s.focalLength};
  section.ringFocus[0] = mirrored(section.ringFocus[1]);
  section.aperturePlane = aperturePlaneOf(s, section);
  for (int k = 0; k < rayCount; ++k) {
    const double theta =
        s.feedHalfAngle * static_cast<double>(k) / static_cast<double>(rayCount - 1);
    section.rays.push_back(traceRay(s, theta, section.aperturePlane));
  }
  if (std::string why = whyNotDrawable(section); !why.empty()) {
    CrossSection failed;
    failed.failure = std::move(why);
    return failed;
  }
  return section;
}

}  // namespace gregorian
