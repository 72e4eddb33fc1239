#pragma once
// The ray map from feed angle to aperture radius and the 201-point aperture
// distribution tabulated from it.

#include <array>

#include "geometry/design.h"
#include "geometry/spline.h"

namespace gregorian {

inline constexpr int kApertureSamples = 201;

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
  float spilloverLossDb = 0.0f;
  float amplitudeTaperDb = 0.0f;
};

// The spline of ray angle over aperture radius, kept from ADEFRAD's build
// call (mode 1) to its evaluation calls (mode 2).
struct ApertureMap {
  CubicSpline spline;
};

// ADEFRAD: mode 1 traces 201 feed rays through both reflectors and builds
// the map from the design arguments; mode 2 evaluates the map at radius,
// giving rayAngle (radians) and the unscaled isotropic amplitude. Other modes
// do nothing.
void ADEFRAD(ApertureMap& map, const int& mode, const float& focalLength,
             const float& ringFocusRadius, const float& focusAxisLength,
             const float& eccentricity, const float& interfocalDistance,
             const float& feedHalfAngle, const float& radius, float& rayAngle,
             float& isotropicAmplitude);

// Fills apertureRadius, rayAngle and isotropicAmplitude for the design.
void tabulateAperture(const GregorianDesign& design, ApertureMap& map,
                      ApertureDistribution& aperture);

}  // namespace gregorian
