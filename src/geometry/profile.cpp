#include "geometry/profile.h"

#include <cmath>

#include "geometry/constants.h"
#include "geometry/range.h"

namespace gregorian {

void sampleProfile(float eccentricity, float directrixDistance, float axisTiltDeg,
                   float feedAngleDeg, SubreflectorProfile& profile) {
  const float e = eccentricity;
  const float p = directrixDistance;
  profile.stepDeg = feedAngleDeg / 400.0f;
  profile.zMin = 100000.0f;
  profile.zMax = 0.0f;
  CubicSpline& s = profile.spline;
  s.n = kProfileSamples;
  for (int i = 1; i <= kProfileSamples; ++i) {
    const float theta = static_cast<float>(i - 1) * profile.stepDeg;
    const float r = e * p / (1.0f - e * std::cos((theta - axisTiltDeg) * DegreeFactor));
    const float z = r * std::cos(theta * DegreeFactor);
    s.y[i - 1] = z;
    s.x[i - 1] = r * std::sin(theta * DegreeFactor);
    if (z < profile.zMin) profile.zMin = z;
    if (z > profile.zMax) profile.zMax = z;
  }
  fitSpline(s);
}

float profileHeight(const SubreflectorProfile& profile, float rho) {
  float value = 0.0f;
  float slope = 0.0f;
  float curvature = 0.0f;
  evaluateSpline(profile.spline, rho, value, slope, curvature);
  return value;
}

void writeMachiningTable(const SubreflectorProfile& profile, float start, float stop,
                         float step, Destination& console, Destination& log) {
  const std::int32_t count = steppedCount(start, stop, step, 1.3f);
  constexpr const char* kHeading = "/' Subreflector dimensions'/'   Diameter   Depth   '";
  log.write(kHeading);
  console.write(kHeading);
  for (std::int32_t k = 0; k < count; ++k) {
    const float diameter = static_cast<float>(k) * step + start;
    const float depth = profileHeight(profile, diameter / 2.0f) - profile.zMin;
    console.write("F10.3 F9.3", {diameter, depth});
    log.write("F10.3 F9.3", {diameter, depth});
  }
}

}  // namespace gregorian
