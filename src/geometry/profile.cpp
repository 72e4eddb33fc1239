/*
 * Samples the subreflector ellipse at 233 evenly spaced feed angles and fits a cubic spline of z
 * over rho through them. Heights and machining depths are then read back from that spline, so
 * fitSpline must run before any profileHeight call.
 */
#include "geometry/profile.h"

#include <cmath>

#include "geometry/constants.h"
#include "geometry/float_conics.h"

namespace gregorian {

namespace {

// The feed angle runs over twice the rim sample's 200 steps: stepDeg is the
// full feed angle divided by 400.
constexpr float kStepsPerFullAngle = 2.0f * (kProfileRimSample - 1);

}  // namespace

SubreflectorProfile sampleProfile(float eccentricity, float directrixDistance,
                                  float axisTiltDeg, float feedAngleDeg) {
  SubreflectorProfile profile;
  profile.stepDeg = feedAngleDeg / kStepsPerFullAngle;
  CubicSpline& s = profile.spline;
  s.n = kProfileSamples;
  for (int i = 1; i <= kProfileSamples; ++i) {
    // With a full angle of 120 degrees, stepDeg is 0.3. Sample 201 then falls at 60 degrees, the
    // half angle, and sample 233 at 69.6 degrees, 1.16 times it.
    const float theta = static_cast<float>(i - 1) * profile.stepDeg;
    // The polar form measures its angle from the tilted major axis, so the tilt is subtracted from
    // the feed angle.
    const float r = ellipseRadius(eccentricity, directrixDistance,
                                  (theta - axisTiltDeg) * DegreeFactor);
    const float z = r * std::cos(theta * DegreeFactor);
    s.y[i - 1] = z;
    s.x[i - 1] = r * std::sin(theta * DegreeFactor);
    if (z < profile.zMin) profile.zMin = z;
    if (z > profile.zMax) profile.zMax = z;
  }
  fitSpline(s);
  return profile;
}

float profileHeight(const SubreflectorProfile& profile, float rho) {
  float value = 0.0f;
  float slope = 0.0f;
  float curvature = 0.0f;
  evaluateSpline(profile.spline, rho, value, slope, curvature);
  return value;
}

MachiningRow machiningRow(const SubreflectorProfile& profile, float diameter) {
  // The depth is the spline height at radius diameter/2 less the least sampled z.
  return {diameter, profileHeight(profile, diameter / 2.0f) - profile.zMin};
}

}  // namespace gregorian
