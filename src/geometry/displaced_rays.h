#pragma once
// Rays from a feed whose phase centre lies off the design's feed point, on
// the axis: traced through both exact surfaces with their true normals to
// the aperture plane. The focal properties no longer hold for them, so
// nothing here assumes them.
//
// Coordinates as in conics.h. The offset delta is measured along the axis
// from the feed point, positive towards the subreflector; feed angles at the
// displaced point, from the +z direction.

#include "geometry/conics.h"

namespace gregorian {

// Distance from the feed point to the subreflector's vertex, on the axis
// (r at feed angle 0 of the ellipse's polar form): a phase centre there or
// beyond lies on or outside the subreflector.
double subreflectorVertexDistance(const ExactSurfaces& s);

// Half angle, at the displaced point, of the cone to the subreflector's rim.
double displacedEdgeAngle(const ExactSurfaces& s, double delta);

// Where the ray from the displaced point at feed angle psi crosses the
// aperture plane (the plane of the main reflector's rim, across the axis),
// the derivative of that radius with respect to psi, and the length of its
// path from the displaced point to that plane. NaN where the ray misses a
// surface (a phase centre at or beyond the subreflector's vertex).
struct DisplacedRay {
  double radius = 0.0;
  double dRadiusDPsi = 0.0;
  double pathLength = 0.0;
};

// Method: the ray X = P + s d meets the ellipse |X - F1| + |X - F2| = 2a at
// the larger root of the quadratic that squaring the focal sum twice gives
// (the ray leaves the ellipse's inside there, where the subreflector is); its
// normal is the sum of the unit vectors from the two foci. The reflected ray
// meets the paraboloid at the root of a quadratic taken in the form that
// avoids cancellation, whose gradient gives the second normal. The
// derivative is carried through every step by forward differentiation (dual
// numbers), exactly. With delta = 0 it reproduces the exact ray map within
// 1e-12 D (tests/geometry).
DisplacedRay displacedRay(const ExactSurfaces& s, double delta, double psi);

}  // namespace gregorian
