#pragma once
// The sampled subreflector profile (axial distance z from the feed over the
// distance rho from the axis) and the machining depths drawn from it.

#include "geometry/range.h"
#include "geometry/spline.h"

namespace gregorian {

// Samples 1 to 201 run from the axis to the rim at the feed half angle; the
// 32 beyond reach 1.16 times the half angle, so the spline covers diameters
// somewhat larger than Ds.
inline constexpr int kProfileRimSample = 201;
inline constexpr int kProfileSamples = 233;
static_assert(kProfileSamples == kSplineCapacity,
              "the spline room is that of the longest curve, the profile");

// Starting values of the z tracking: zMin is measured from 100000 when every
// sample lies beyond it, and zMax is never below 0.
inline constexpr float kProfileZMinStart = 100000.0f;
inline constexpr float kProfileZMaxStart = 0.0f;

// 233 samples at feed angles (i - 1)*stepDeg; spline.x holds rho and
// spline.y holds z.
struct SubreflectorProfile {
  float stepDeg = 0.0f;
  CubicSpline spline;
  float zMin = kProfileZMinStart;  // least sampled z
  float zMax = kProfileZMaxStart;  // greatest sampled z, never below 0
};

// Samples the ellipse r = e*P/(1 - e*cos(theta - tilt)) about the feed and
// fits the spline. feedAngleDeg (the full angle) and axisTiltDeg in degrees.
SubreflectorProfile sampleProfile(float eccentricity, float directrixDistance,
                                  float axisTiltDeg, float feedAngleDeg);

// z of the profile at distance rho from the axis (the spline's value).
float profileHeight(const SubreflectorProfile& profile, float rho);

// One row of the machining table: a diameter and the depth of the surface
// there below the lowest sample of the profile.
struct MachiningRow {
  float diameter = 0.0f;
  float depth = 0.0f;
};

MachiningRow machiningRow(const SubreflectorProfile& profile, float diameter);

// Hands every row of the range to onRow, in order.
template <typename OnRow>
void forEachMachiningRow(const SubreflectorProfile& profile, const SteppedRange& range,
                         OnRow&& onRow) {
  for (std::int32_t i = 0; i < range.rows(); ++i) {
    onRow(machiningRow(profile, range.at(i)));
  }
}

}  // namespace gregorian
