#pragma once
// The two reflectors of a design as exact conics in double precision, and
// the ray map from feed angle to aperture radius that they imply.
//
// Coordinates of a meridian plane: rho across the symmetry axis, z along it
// above the main reflector's vertex plane (the plane of its innermost ring,
// rho = Ds/2), positive towards the subreflector. Feed angles are measured at
// the feed from the +z direction towards +rho. Lengths in the design's unit,
// angles in radians.

#include <string_view>

namespace gregorian {

struct GregorianDesign;

// Exact surfaces of a design: the design equations evaluated in double from
// its typed values F, D, Ds and the feed half angle, so that they do not
// inherit the rounding of the design's single-precision fields.
struct ExactSurfaces {
  // Subreflector: the ellipse with one focus at the feed and the other on the
  // ring focus at (Ds/2, F); about the feed r = l/(1 - e cos(psi - axisTilt)).
  double eccentricity = 0.0;     // e
  double semiLatusRectum = 0.0;  // l = a(1 - e^2)
  double axisTilt = 0.0;  // direction of the major axis, from the feed to the ring focus
  // Main reflector: the parabola z = (rho - innerRadius)^2/(4 focalLength),
  // focus on the ring focus, from the vertex ring at innerRadius to rimRadius.
  double focalLength = 0.0;  // F
  double innerRadius = 0.0;  // Ds/2
  double rimRadius = 0.0;    // D/2
  double feedHeight = 0.0;   // the feed above the vertex plane (main vertex to feed)
  double feedHalfAngle = 0.0;
};

// Method: with q = D - Ds and u = (1 + cos psi)/sin psi, the feed lies at
// V = F D/q - Ds u/4, the ring focus (Ds/2, F) at dz = Ds (u q - 4F)/(4q)
// above it, the interfocal distance is 2c = hypot(Ds/2, dz) and the major
// axis 2a = Ds u/4 + F Ds/q; e = c/a and l = (a - c)(a + c)/a. Any design is
// accepted; surfacesFault says whether the result is a usable pair.
ExactSurfaces exactSurfaces(const GregorianDesign& design);

// Why the surfaces are not a subreflector ellipse in front of a main
// reflector parabola that a ray trace can use, or an empty view.
std::string_view surfacesFault(const ExactSurfaces& s);

// Distance from the feed to the subreflector along feed angle psi and its
// derivative with respect to psi.
struct PolarRadius {
  double r = 0.0;
  double drdPsi = 0.0;
};

PolarRadius subreflectorRadius(const ExactSurfaces& s, double psi);

// Main reflector height above the vertex plane at distance rho from the axis.
double mainReflectorHeight(const ExactSurfaces& s, double rho);

// Where the feed ray at angle psi leaves the main reflector, parallel to the
// axis: the aperture radius and its derivative with respect to psi.
struct ApertureRay {
  double radius = 0.0;
  double dRadiusDPsi = 0.0;
  // The ray's path to the aperture plane less the axial ray's: 0 for every
  // ray from the feed point (the focal properties make all paths equal).
  double pathDifference = 0.0;
};

// Method: the ray reflected by the ellipse passes through its second focus,
// the ring focus. Leaving it at angle beta from the -z direction (towards
// +rho) it meets the parabola, whose focus that is, at distance
// 2F/(1 + cos beta) and leaves parallel to the axis at radius
// Ds/2 + 2F tan(beta/2); beta follows from the subreflector point by atan2,
// and the derivative by the chain rule through r(psi), exactly. psi = 0 lands
// on the rim D/2 and psi = the feed half angle on Ds/2 (the design equations
// are those two conditions). Against the reflections of the ray trace
// (ray_trace.h) on six designs, 201 rays each: within 2e-15 D.
ApertureRay exactRayMap(const ExactSurfaces& s, double psi);

}  // namespace gregorian
