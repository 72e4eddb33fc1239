#pragma once
// The ray map from feed angle to aperture radius and the 201-point aperture
// distribution tabulated from it.

#include <array>
#include <memory>

#include "feeds/feed_model.h"
#include "geometry/design.h"
#include "geometry/spline.h"

namespace gregorian {

// Radii of the aperture distribution, from the subreflector's shadow to the
// rim in 200 equal steps; as many feed rays are traced for the map.
inline constexpr int kApertureSamples = 201;
inline constexpr int kApertureIntervals = kApertureSamples - 1;

// Start of the scans for the largest isotropic amplitude, below any value.
inline constexpr float kLargestAmplitudeStart = -5000.0f;

struct ApertureDistribution {
  // Radii from Ds/2 to D/2 in 200 equal steps.
  std::array<float, kApertureSamples> apertureRadius{};
  // Feed-axis angle (radians) of the ray reaching each radius.
  std::array<float, kApertureSamples> rayAngle{};
  // Amplitude of an isotropic feed, largest entry 1.
  std::array<float, kApertureSamples> isotropicAmplitude{};
  // Amplitude with the feed pattern applied, largest entry 1.
  std::array<float, kApertureSamples> amplitude{};
  float feedBeamwidth = 0.0f;  // degrees, as typed
  float feedLevel = 0.0f;      // dB, as typed
  float feedExponent = 0.0f;   // P of the feed model
  // The model the typed feed became, for what it says of itself (why it
  // describes no physical feed), and its amplitude along the ray to the
  // subreflector's edge (the design's half angle): the edge taper in the
  // dialog's single precision. Both set where a feed is illuminated.
  std::shared_ptr<const FeedModel> feedModel;
  float edgeAmplitude = 0.0f;
  float spilloverLossDb = 0.0f;
  float amplitudeTaperDb = 0.0f;
};

// The spline of ray angle over aperture radius, kept from ADEFRAD's build
// call (mode 1) to its evaluation calls (mode 2).
struct ApertureMap {
  CubicSpline spline;
};

// ADEFRAD: mode 1 follows 201 feed rays through both reflectors (by their
// focal properties, in closed form) and fits the feed angle as a spline over
// the aperture radius, from the design arguments; mode 2 evaluates the map at
// radius, giving rayAngle (radians) and the unscaled isotropic amplitude.
// Other modes do nothing. Callers use the two functions below.
// Accuracy against the exact ray map in double (conics.h), measured on six
// designs (f/D 0.25 to 1, full feed angles up to 170 degrees): the knots
// within 6e-7 D; the evaluated angle at 401 radii within 2e-5 rad, the
// largest errors in the first intervals next to Ds/2, where the map is
// steepest.
void ADEFRAD(ApertureMap& map, const int& mode, const float& focalLength,
             const float& ringFocusRadius, const float& focusAxisLength,
             const float& eccentricity, const float& interfocalDistance,
             const float& feedHalfAngle, const float& radius, float& rayAngle,
             float& isotropicAmplitude);

// The map of a design (ADEFRAD mode 1).
ApertureMap buildApertureMap(const GregorianDesign& design);

struct MapPoint {
  float rayAngle = 0.0f;            // radians
  float isotropicAmplitude = 0.0f;  // unscaled
};

// The map at one aperture radius (ADEFRAD mode 2).
MapPoint evaluateApertureMap(const ApertureMap& map, float radius);

// Fills apertureRadius, rayAngle and isotropicAmplitude for the design. The
// feed fields and amplitude keep what the last feed left until a feed is
// applied (efficiency.h).
void tabulateAperture(const GregorianDesign& design, ApertureDistribution& aperture);

}  // namespace gregorian
