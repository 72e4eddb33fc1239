#pragma once
// Design equations of the displaced-axis Gregorian pair.

#include "geometry/profile.h"

namespace gregorian {

// A design: typed inputs and derived dimensions, single precision, lengths in
// the user's unit.
struct GregorianDesign {
  float focalLength = 0.0f;   // main reflector focal length F
  float mainDiameter = 0.0f;  // D
  float subDiameter = 0.0f;   // Ds
  float effectiveFD = 0.0f;
  float feedHalfAngle = 0.0f;       // psi, radians
  float subRadius = 0.0f;           // Ds/2
  float vertexToFeed = 0.0f;        // main vertex to feed, along the axis
  float axisTiltDeg = 0.0f;         // ellipse axis against the symmetry axis
  float feedToSub = 0.0f;           // feed to subreflector along the axis
  float ellipseMajorAxis = 0.0f;    // 2a
  float ellipseMinorAxis = 0.0f;    // 2b
  float diameterDifference = 0.0f;  // D - Ds
  float focusAxisLength = 0.0f;     // F - vertexToFeed: feed to focal ring
  float mainDepth = 0.0f;
  float feedAngleDeg = 0.0f;  // full feed subtended angle
  float ellipseTwoC = 0.0f;   // interfocal distance 2c
  float eccentricity = 0.0f;
  float directrixDistance = 0.0f;  // feed focus to directrix, P
  float vertexToSubTop = 0.0f;
};

// The four values typed for a design. typedFD > 0 is an effective f/D,
// typedFD < 0 minus the full feed subtended angle in degrees.
struct DesignInputs {
  float focalLength = 0.0f;
  float mainDiameter = 0.0f;
  float subDiameter = 0.0f;
  float typedFD = 0.0f;
};

struct FeedAngle {
  float effectiveFD = 0.0f;
  float feedHalfAngle = 0.0f;  // radians
};

// The typed f/D answer as an effective f/D and a feed half angle. A typed 0
// has no angle of its own: it keeps the previous design's half angle (0
// before the first design) and reports an f/D of 0.
FeedAngle convertFeedAngle(float typedFD, float previousHalfAngle);

// ADEGEP: the Gregorian design equations. Inputs D, F, Ds and the feed half
// angle psi (radians); outputs through the last five arguments, axisTilt in
// radians.
// Geometry, in a meridian plane with z along the axis from the main
// reflector's vertex plane: the main reflector is a parabola of focal length
// F whose own axis is displaced to rho = Ds/2; turned about the symmetry axis
// its vertex becomes the inner ring of radius Ds/2 and its focus the ring
// focus (Ds/2, F). The subreflector is an ellipse with one focus at the feed
// on the symmetry axis and the other on the ring focus. Two conditions fix
// the pair: the feed ray along the axis reaches the main reflector's rim
// D/2, and the ray at psi meets the subreflector's rim directly above the
// ring focus and goes on to the main reflector's inner edge.
// - q = D - Ds: twice the width of the main reflector's annulus, whose
//   parabola runs q/2 from the inner ring to the rim.
// - u = (1 + cos psi)/sin psi = cot(psi/2): with the subreflector's rim at
//   rho = Ds/2, Ds u/2 is the feed-to-rim distance plus the rim's height
//   above the feed.
// - thetaMain = 2 atan(q/(4F)): at the ring focus, the angle between -z and
//   the ray to the rim, q/2 out along the parabola.
// - vertexToFeed = F D/q - Ds u/4: the feed height that meets both
//   conditions; the ring focus then lies Ds(u - 4F/q)/4 above the feed, and
//   axisTilt is the direction of the ring focus seen from the feed, from the
//   symmetry axis (past 90 degrees when the ring focus lies behind the feed).
// - g = Ds/(4 sin axisTilt): half the interfocal distance c, the feed being
//   Ds/2 off the ring focus across the axis.
// - feedToSub: the ring focus's height above the feed, 2g cos(axisTilt), plus
//   the subreflector's axial point's height above the ring focus, where the
//   axial ray turns towards the rim at thetaMain.
// - ellipseMajorAxis 2a = Ds u/4 + F Ds/q: the path from the feed over the
//   subreflector's rim to the ring focus; ellipseMinorAxis 2b = sqrt((2a)^2 -
//   (2g)^2).
// The directrix belonging to the feed focus lies P = (a^2 - c^2)/c beyond
// it, away from the ellipse's centre; the design step after ADEGEP computes P from e and
// 2c (float_conics.h) for the subreflector's polar form r = eP/(1 - e cos(theta - tilt)).
void ADEGEP(const float& D, const float& F, const float& Ds, const float& psi,
            float& vertexToFeed, float& axisTilt, float& feedToSub,
            float& ellipseMajorAxis, float& ellipseMinorAxis);

// A computed design with the subreflector profile sampled on the way (the
// profile's samples give the design its vertex-to-subreflector-top).
struct DesignedAntenna {
  GregorianDesign design;
  SubreflectorProfile profile;
};

// Every design step in order; previousHalfAngle is the half angle that a
// typed f/D of 0 keeps.
DesignedAntenna computeDesign(const DesignInputs& inputs, float previousHalfAngle);

// What makes a design impossible to build. The formulas are evaluated all
// the same and their values reported; these say why they mean nothing.
struct DesignFaults {
  bool mainDiameterNotPositive = false;
  bool subNotBelowMain = false;       // Ds >= D
  bool feedAngleNotBelow180 = false;  // the full feed subtended angle
  bool dimensionsNotFinite = false;   // a field of the design is not finite
};

DesignFaults checkDesign(const GregorianDesign& design);

// Whether every field of the design is a finite number: the one test behind
// the design warnings, the design figure and the ray trace.
bool designIsFinite(const GregorianDesign& design);

}  // namespace gregorian
