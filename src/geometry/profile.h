#pragma once
// The sampled subreflector profile (axial distance z from the feed over the
// distance rho from the axis) and the machining table drawn from it.

#include "format/record.h"
#include "geometry/spline.h"

namespace gregorian {

inline constexpr int kProfileSamples = 233;

// 233 samples at feed angles (i - 1)*stepDeg; sample 201 is the rim, the
// samples beyond it reach 1.16 times the half angle. spline.x holds rho and
// spline.y holds z.
struct SubreflectorProfile {
  float stepDeg = 0.0f;
  CubicSpline spline;
  float zMin = 100000.0f;  // least sampled z
  float zMax = 0.0f;       // greatest sampled z, never below 0
};

// Samples the ellipse r = e*P/(1 - e*cos(theta - tilt)) about the feed and
// fits the spline. feedAngleDeg and axisTiltDeg in degrees.
void sampleProfile(float eccentricity, float directrixDistance, float axisTiltDeg,
                   float feedAngleDeg, SubreflectorProfile& profile);

// z of the profile at distance rho from the axis (the spline's value).
float profileHeight(const SubreflectorProfile& profile, float rho);

// The machining table: heading to log then console, each row (diameter,
// depth below the lowest sample) to console then log.
void writeMachiningTable(const SubreflectorProfile& profile, float start, float stop,
                         float step, Destination& console, Destination& log);

}  // namespace gregorian
