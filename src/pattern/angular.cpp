/*
 * Turns the aperture's radial integral into the angular pattern and the directivity.
 * computeAngularRows scales each integral by the value from angularNormalisation, so rows are
 * relative to the on-axis field, and absolute rows add the directivity from directivityDb.
 */
#include "pattern/angular.h"

#include <cmath>

#include "geometry/constants.h"
#include "pattern/integral.h"

namespace gregorian {

float wavelength(float frequencyGHz, const LengthUnit& unit) {
  // c/f gives metres, and dividing by the unit's metres gives the design's unit: 30 GHz with a
  // millimetre unit (0.001) gives 0.2997925/0.03 = 9.99.
  return kSpeedOfLight / (frequencyGHz * unit.metres);
}

float directivityDb(const GregorianDesign& design, const ApertureDistribution& aperture,
                    float lambda) {
  const float k = Pi / lambda;
  const float d = design.mainDiameter;
  return 10.0f * std::log10(k * k * (d * d)) + aperture.spilloverLossDb +
         aperture.amplitudeTaperDb;
}

Directivity computeDirectivity(const GregorianDesign& design,
                               const ApertureDistribution& aperture, float frequencyGHz,
                               const LengthUnit& unit) {
  const float lambda = wavelength(frequencyGHz, unit);
  return {design.mainDiameter, unit, frequencyGHz, lambda,
          directivityDb(design, aperture, lambda)};
}

float angularNormalisation(const ApertureDistribution& aperture) {
  return 1.0f / onAxisIntegral(aperture);
}

void computeAngularRows(const AngularPattern& pattern,
                        const ApertureDistribution& aperture, float normalisation,
                        std::int32_t first, std::span<PatternRow> out) {
  const float d = pattern.mainDiameter;
  for (std::size_t j = 0; j < out.size(); ++j) {
    const float theta = pattern.range.at(first + static_cast<std::int32_t>(j));
    // sin and J0 are both even, so taking the magnitude gives an angle and its negative the same
    // row.
    const float s = std::sin(std::fabs(theta * DegreeFactor));
    const float k = d * Pi * s / pattern.wavelength;
    const float e = ApertureIntegral(aperture, k) * normalisation;
    float amplitude = 20.0f * std::log10(std::fabs(e));
    // Normalised rows stay relative to the axis; absolute rows add the directivity in dB.
    if (!pattern.normalised) amplitude = amplitude + pattern.directivityDb;
    out[j] = {theta, amplitude};
  }
}

}  // namespace gregorian
