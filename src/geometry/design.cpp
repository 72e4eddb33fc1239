#include "geometry/design.h"

#include <cmath>

#include "geometry/constants.h"

namespace gregorian {

void convertFeedAngle(float typed, GregorianDesign& design) {
  if (typed > 0.0f) {
    design.effectiveFD = typed;
    design.feedHalfAngle = 2.0f * std::atan(0.25f / typed);
  } else if (typed < 0.0f) {
    design.feedHalfAngle = -(typed * DegreeFactor / 2.0f);
    design.effectiveFD = 0.25f / std::tan(design.feedHalfAngle / 2.0f);
  } else {
    design.effectiveFD = 0.0f;
  }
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

void computeDesign(GregorianDesign& design, SubreflectorProfile& profile) {
  GregorianDesign& g = design;
  g.subRadius = g.subDiameter / 2.0f;
  float axisTilt = 0.0f;
  ADEGEP(g.mainDiameter, g.focalLength, g.subDiameter, g.feedHalfAngle, g.vertexToFeed,
         axisTilt, g.feedToSub, g.ellipseMajorAxis, g.ellipseMinorAxis);
  g.diameterDifference = g.mainDiameter - g.subDiameter;
  g.focusAxisLength = g.focalLength - g.vertexToFeed;
  g.mainDepth = g.diameterDifference * g.diameterDifference / (16.0f * g.focalLength);
  g.feedAngleDeg = 2.0f * g.feedHalfAngle / DegreeFactor;
  g.axisTiltDeg = axisTilt / DegreeFactor;
  g.ellipseTwoC = std::sqrt(g.ellipseMajorAxis * g.ellipseMajorAxis -
                            g.ellipseMinorAxis * g.ellipseMinorAxis);
  g.eccentricity = g.ellipseTwoC / g.ellipseMajorAxis;
  const float e = g.eccentricity;
  g.directrixDistance = ((1.0f - e * e) * g.ellipseTwoC / (e * e)) / 2.0f;
  // The profile samples are those of the greatest axial distance zMax.
  sampleProfile(g.eccentricity, g.directrixDistance, g.axisTiltDeg, g.feedAngleDeg,
                profile);
  g.vertexToSubTop = profile.zMax + g.vertexToFeed;
}

void writeHeaderBlock(const GregorianDesign& design, Destination& out) {
  out.write(
      "/' Displaced axis Gregorian single offset dimensions'"
      "//' Supplement to Kestrovan by Dravelin'"
      "/' Main reflector focal length' F9.4"
      "/' Subreflector diameter:     ' F9.4"
      "/' Main diameter:             ' F9.4"
      "/' Feed half subtended angle: ' F9.2",
      {design.focalLength, design.subDiameter, design.mainDiameter,
       design.feedHalfAngle / DegreeFactor});
}

void writeDimensionBlock(const GregorianDesign& design, Destination& out) {
  out.write(
      "/' Effective f/D:       ' F9.5"
      "/' Focus Axis length:   ' F9.3"
      "/' Main Vertex to feed: ' F9.3"
      "/' Feed to subreflect.: ' F9.3"
      "/' Main diameter:       ' F9.3"
      "/' Main reflector depth:' F9.3"
      "/' Subreflector dia:    ' F9.3"
      "/' Vertex to subr. Top: ' F9.3"
      "/' Axis tilt:           ' F9.2"
      "/' Feed subtended angle:' F9.2"
      "/' Ellipse 2*C:         ' F9.3"
      "/' Eccentricity:        ' F9.5",
      {design.effectiveFD, design.focusAxisLength, design.vertexToFeed, design.feedToSub,
       design.mainDiameter, design.mainDepth, design.subDiameter, design.vertexToSubTop,
       design.axisTiltDeg, design.feedAngleDeg, design.ellipseTwoC, design.eccentricity});
}

}  // namespace gregorian
