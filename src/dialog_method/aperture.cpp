#include "dialog_method/aperture.h"

#include <cmath>
#include <cstdint>

#include "geometry/constants.h"
#include "geometry/float_conics.h"

namespace gregorian {

namespace {

// The subreflector ellipse about the feed and the ring focus it reflects
// into, with the feed at the origin: z along the axis, rho across it.
struct FeedFrame {
  float e = 0.0f;                // eccentricity
  float p = 0.0f;                // directrix distance P
  float alpha = 0.0f;            // the major axis, from the feed towards the ring focus
  float ringFocusRadius = 0.0f;  // Ds/2
  float focusAxisLength = 0.0f;  // the ring focus above the feed
  float focalLength = 0.0f;      // F of the main reflector
};

FeedFrame feedFrame(float focalLength, float ringFocusRadius, float focusAxisLength,
                    float e, float twoC) {
  FeedFrame f{
      e, directrixDistance(e, twoC), 0.0f, ringFocusRadius, focusAxisLength, focalLength};
  // The one-argument arctangent points away from the ring focus when it lies
  // behind the feed, hence the half turn.
  f.alpha = std::atan(ringFocusRadius / focusAxisLength);
  if (focusAxisLength < 0.0f) f.alpha = f.alpha + Pi;
  return f;
}

// Aperture radius of the feed ray at theta (radians). The ray reflected at
// the subreflector passes through the ellipse's other focus, the ring focus;
// leaving it at beta from the -z direction it meets the main reflector, a
// parabola with its focus there, at 2F/(1 + cos beta) and leaves parallel
// to the axis at Ds/2 + 2F tan(beta/2). No intersection is solved: the two
// focal properties give the radius in closed form.
float apertureRadiusOfRay(const FeedFrame& f, float theta) {
  const float distance = ellipseRadius(f.e, f.p, theta - f.alpha);
  const float zs = distance * std::cos(theta);
  const float rhos = distance * std::sin(theta);
  const float beta = std::atan2(f.ringFocusRadius - rhos, zs - f.focusAxisLength);
  return f.ringFocusRadius + 2.0f * f.focalLength * std::tan(beta / 2.0f);
}

// Samples the ray map at 201 feed angles from 0 to the half angle and fits
// the feed angle as a spline over the aperture radius.
void buildMap(ApertureMap& map, float focalLength, float ringFocusRadius,
              float focusAxisLength, float e, float twoC, float feedHalfAngle) {
  CubicSpline& s = map.spline;
  s.n = kApertureSamples;
  const float dTheta = feedHalfAngle / static_cast<float>(kApertureIntervals);
  const FeedFrame frame =
      feedFrame(focalLength, ringFocusRadius, focusAxisLength, e, twoC);
  for (int i = 1; i <= kApertureSamples; ++i) {
    const float theta = static_cast<float>(i - 1) * dTheta;
    s.x[i - 1] = apertureRadiusOfRay(frame, theta);
    s.y[i - 1] = theta;
  }
  // The axial ray reaches the rim, so the trace runs from outside in.
  std::array<std::uint32_t, kApertureSamples> unused{};
  SORT3(s.n, s.x.data(), s.y.data(), unused.data());
  fitSpline(s);
}

}  // namespace

void ADEFRAD(ApertureMap& map, const int& mode, const float& focalLength,
             const float& ringFocusRadius, const float& focusAxisLength,
             const float& eccentricity, const float& interfocalDistance,
             const float& feedHalfAngle, const float& radius, float& rayAngle,
             float& isotropicAmplitude) {
  if (mode == 1) {
    buildMap(map, focalLength, ringFocusRadius, focusAxisLength, eccentricity,
             interfocalDistance, feedHalfAngle);
  } else if (mode == 2) {
    float theta = 0.0f;
    float slope = 0.0f;
    float curvature = 0.0f;
    evaluateSpline(map.spline, radius, theta, slope, curvature);
    rayAngle = theta;
    // Power of the cone sin(theta) dtheta spread over the ring 2 pi r dr.
    const float sine = std::sin(theta);
    isotropicAmplitude = sine > 0.0f ? std::sqrt(sine * std::fabs(slope) / radius) : 0.0f;
  }
}

// The arguments of the other mode are not read; zeros stand in for them.
ApertureMap buildApertureMap(const GregorianDesign& design) {
  ApertureMap map;
  const float unusedRadius = 0.0f;
  float unusedAngle = 0.0f;
  float unusedAmplitude = 0.0f;
  ADEFRAD(map, 1, design.focalLength, design.subRadius, design.focusAxisLength,
          design.eccentricity, design.ellipseTwoC, design.feedHalfAngle, unusedRadius,
          unusedAngle, unusedAmplitude);
  return map;
}

MapPoint evaluateApertureMap(const ApertureMap& map, float radius) {
  // Mode 2 only reads the map.
  ApertureMap& readOnly = const_cast<ApertureMap&>(map);
  const float unused = 0.0f;
  MapPoint point;
  ADEFRAD(readOnly, 2, unused, unused, unused, unused, unused, unused, radius,
          point.rayAngle, point.isotropicAmplitude);
  return point;
}

void tabulateAperture(const GregorianDesign& design, ApertureDistribution& aperture) {
  const ApertureMap map = buildApertureMap(design);
  // The radius step is (D - Ds)/400: half of the diameter difference in 200 steps.
  constexpr float kRadiusSteps = 2.0f * kApertureIntervals;
  float gmax = kLargestAmplitudeStart;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float r = static_cast<float>(i) * design.diameterDifference / kRadiusSteps +
                    design.subRadius;
    aperture.apertureRadius[i] = r;
    const MapPoint point = evaluateApertureMap(map, r);
    aperture.rayAngle[i] = point.rayAngle;
    aperture.isotropicAmplitude[i] = point.isotropicAmplitude;
    if (point.isotropicAmplitude > gmax) gmax = point.isotropicAmplitude;
  }
  for (float& g : aperture.isotropicAmplitude) g = g / gmax;
}

}  // namespace gregorian
