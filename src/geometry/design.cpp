/*
 * Turns the four typed inputs into a full Gregorian design. convertFeedAngle resolves the typed
 * f/D into a feed half angle, and ADEGEP solves the design equations. computeDesign then derives
 * the remaining dimensions and samples the subreflector profile; vertexToSubTop is set last, from
 * the profile's zMax. checkDesign and designIsFinite judge a finished design without changing it,
 * so every formula is evaluated even when the inputs make it meaningless.
 */
#include "geometry/design.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "geometry/constants.h"
#include "geometry/float_conics.h"

namespace gregorian {

FeedAngle convertFeedAngle(float typedFD, float previousHalfAngle) {
  // A positive typed value is an effective f/D, and the half angle is 2 atan(1/(4 f/D)); for
  // example 0.25 gives 2 atan(1) = pi/2, a 90 degree half angle.
  if (typedFD > 0.0f) return {typedFD, 2.0f * std::atan(0.25f / typedFD)};
  if (typedFD < 0.0f) {
    // A negative typed value is minus the full angle: -120 halves to a 60 degree half angle in
    // radians, and the effective f/D becomes 0.25/tan(30 degrees), about 0.433.
    const float halfAngle = -(typedFD * DegreeFactor / 2.0f);
    return {0.25f / std::tan(halfAngle / 2.0f), halfAngle};
  }
  return {0.0f, previousHalfAngle};
}

void ADEGEP(const float& D, const float& F, const float& Ds, const float& psi,
            float& vertexToFeed, float& axisTilt, float& feedToSub,
            float& ellipseMajorAxis, float& ellipseMinorAxis) {
  const float q = D - Ds;
  const float u = (1.0f + std::cos(psi)) / std::sin(psi);
  vertexToFeed = F * D / q - Ds * u / 4.0f;
  // The one-argument arctangent gives the tilt less 180 degrees when the ring
  // focus lies behind the feed (u < 4F/q); the ring focus direction seen
  // from the feed is then in the second quadrant.
  const float denominator = u - 4.0f * F / q;
  axisTilt = std::atan(2.0f / denominator);
  if (denominator < 0.0f) axisTilt = axisTilt + Pi;
  const float g = Ds / (4.0f * std::sin(axisTilt));
  const float thetaMain = 2.0f * std::atan(q / (4.0f * F));
  feedToSub = 2.0f * g * std::cos(axisTilt) + Ds / (2.0f * std::tan(thetaMain));
  ellipseMajorAxis = Ds * u / 4.0f + F * Ds / q;
  ellipseMinorAxis =
      std::sqrt(ellipseMajorAxis * ellipseMajorAxis - (2.0f * g) * (2.0f * g));
}

DesignedAntenna computeDesign(const DesignInputs& inputs, float previousHalfAngle) {
  DesignedAntenna antenna;
  GregorianDesign& g = antenna.design;
  g.focalLength = inputs.focalLength;
  g.mainDiameter = inputs.mainDiameter;
  g.subDiameter = inputs.subDiameter;
  const FeedAngle angle = convertFeedAngle(inputs.typedFD, previousHalfAngle);
  g.effectiveFD = angle.effectiveFD;
  g.feedHalfAngle = angle.feedHalfAngle;

  g.subRadius = g.subDiameter / 2.0f;
  // The design stores the tilt only in degrees, so ADEGEP's radian result goes into this local.
  float axisTilt = 0.0f;
  ADEGEP(g.mainDiameter, g.focalLength, g.subDiameter, g.feedHalfAngle, g.vertexToFeed,
         axisTilt, g.feedToSub, g.ellipseMajorAxis, g.ellipseMinorAxis);
  g.diameterDifference = g.mainDiameter - g.subDiameter;
  g.focusAxisLength = g.focalLength - g.vertexToFeed;
  g.mainDepth = g.diameterDifference * g.diameterDifference / (16.0f * g.focalLength);
  // Doubling gives the full subtended angle that sampleProfile divides into steps and checkDesign
  // compares with 180.
  g.feedAngleDeg = 2.0f * g.feedHalfAngle / DegreeFactor;
  g.axisTiltDeg = axisTilt / DegreeFactor;
  g.ellipseTwoC = std::sqrt(g.ellipseMajorAxis * g.ellipseMajorAxis -
                            g.ellipseMinorAxis * g.ellipseMinorAxis);
  g.eccentricity = g.ellipseTwoC / g.ellipseMajorAxis;
  g.directrixDistance = directrixDistance(g.eccentricity, g.ellipseTwoC);
  // The profile samples are those of the greatest axial distance zMax.
  antenna.profile =
      sampleProfile(g.eccentricity, g.directrixDistance, g.axisTiltDeg, g.feedAngleDeg);
  // This must come after sampling, since it depends on the profile's greatest axial distance
  // measured from the feed.
  g.vertexToSubTop = antenna.profile.zMax + g.vertexToFeed;
  return antenna;
}

DesignFaults checkDesign(const GregorianDesign& g) {
  DesignFaults faults;
  // Each test is a negated comparison, so a NaN dimension counts as a fault, because !(NaN > 0) is
  // true.
  faults.mainDiameterNotPositive = !(g.mainDiameter > 0.0f);
  faults.subNotBelowMain = !(g.subDiameter < g.mainDiameter);
  faults.feedAngleNotBelow180 = !(g.feedAngleDeg < 180.0f);
  faults.dimensionsNotFinite = !designIsFinite(g);
  return faults;
}

bool designIsFinite(const GregorianDesign& g) {
  const float fields[] = {
      g.focalLength,     g.mainDiameter,      g.subDiameter,      g.effectiveFD,
      g.feedHalfAngle,   g.subRadius,         g.vertexToFeed,     g.axisTiltDeg,
      g.feedToSub,       g.ellipseMajorAxis,  g.ellipseMinorAxis, g.diameterDifference,
      g.focusAxisLength, g.mainDepth,         g.feedAngleDeg,     g.ellipseTwoC,
      g.eccentricity,    g.directrixDistance, g.vertexToSubTop};
  // A field added to the design joins this list.
  static_assert(sizeof fields == sizeof(GregorianDesign));
  return std::all_of(std::begin(fields), std::end(fields),
                     [](float v) { return std::isfinite(v); });
}

}  // namespace gregorian
