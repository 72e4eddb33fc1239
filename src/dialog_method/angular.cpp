/*
 * Computes the wavelength and directivity at a typed frequency and the rows of an angular table,
 * one block at a time. Each angle becomes k = pi D sin|theta|/lambda, aperture integrals are taken
 * at those values, and each result is scaled by 1/E(0) and expressed in dB.
 */
#include "dialog_method/angular.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dialog_method/integral.h"
#include "geometry/constants.h"

namespace gregorian {

float wavelength(float frequencyGHz, const LengthUnit& unit) {
  return kSpeedOfLight / (frequencyGHz * unit.metres);
}

float directivityDb(const GregorianDesign& design, const ApertureDistribution& aperture,
                    float lambda) {
  // With k = pi/lambda, k^2 D^2 equals (pi D/lambda)^2.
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

AngularSamples angularSamples(const ApertureDistribution& aperture) {
  return {radialSamples(aperture), 1.0f / onAxisIntegral(aperture)};
}

void computeAngularRows(const AngularPattern& pattern, const AngularSamples& samples,
                        std::int32_t first, std::span<PatternRow> out) {
  const float d = pattern.directivity.mainDiameter;
  std::array<float, kAngularBlock> k;
  std::array<float, kAngularBlock> e;
  // The count is capped at the array size, so a span longer than kAngularBlock only fills its
  // first rows.
  const std::size_t n = std::min(out.size(), k.size());
  for (std::size_t j = 0; j < n; ++j) {
    const float theta = pattern.range.at(first + static_cast<std::int32_t>(j));
    // Using the absolute angle gives +theta and -theta the same k, so the table is symmetric about
    // the axis.
    const float s = std::sin(std::fabs(theta * DegreeFactor));
    k[j] = d * Pi * s / pattern.directivity.wavelength;
    out[j].x = theta;
  }
  apertureIntegrals(samples.radial, std::span(k.data(), n), std::span(e.data(), n));
  for (std::size_t j = 0; j < n; ++j) {
    const float value = e[j] * samples.normalisation;
    // fabs is needed because the integral can be negative; a zero value gives minus infinity.
    float amplitude = 20.0f * std::log10(std::fabs(value));
    // An absolute pattern adds the directivity, so its on-axis row is near directivityDb rather
    // than 0 dB.
    if (!pattern.normalised) amplitude = amplitude + pattern.directivity.directivityDb;
    out[j].amplitudeDb = amplitude;
  }
}

}  // namespace gregorian
