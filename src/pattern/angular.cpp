#include "pattern/angular.h"

#include <cmath>

#include "geometry/constants.h"
#include "pattern/integral.h"

namespace gregorian {

float wavelength(float frequencyGHz, const LengthUnit& unit) {
  return kSpeedOfLight / (frequencyGHz * unit.metres);
}

float directivityDb(const GregorianDesign& design, const ApertureDistribution& aperture,
                    float lambda) {
  const float k = Pi / lambda;
  const float d = design.mainDiameter;
  return 10.0f * std::log10(k * k * (d * d)) + aperture.spilloverLossDb +
         aperture.amplitudeTaperDb;
}

void writeDirectivityBlock(float mainDiameter, const LengthUnit& unit, float frequencyGHz,
                           float directivity, Destination& console, Destination& log) {
  constexpr const char* kBlock =
      "' Main diameter:       ' F9.3 A3"
      "/' Frequency (GHz):     ' F9.4"
      "/' Directivity:         ' F9.2 ' dB without diffraction loss'";
  console.write(kBlock, {mainDiameter, unit.label, frequencyGHz, directivity});
  log.write(kBlock, {mainDiameter, unit.label, frequencyGHz, directivity});
}

void runAngularTable(const GregorianDesign& design, const ApertureDistribution& aperture,
                     float lambda, float directivity, bool normalised, float start,
                     float step, std::int32_t n, Destination& console, Destination& log) {
  const float normalisation = 1.0f / onAxisIntegral(aperture);
  if (!normalised) {
    constexpr const char* kNote = "/' Without Diffraction Loss from Finite Subreflector'";
    console.write(kNote);
    log.write(kNote);
  }
  constexpr const char* kHeader = "/' Pattern Angle  Amplitude dB'";
  console.write(kHeader);
  log.write(kHeader);
  const float d = design.mainDiameter;
  for (std::int32_t i = 0; i < n; ++i) {
    const float theta = start + static_cast<float>(i) * step;
    const float s = std::sin(std::fabs(theta * DegreeFactor));
    const float k = d * Pi * s / lambda;
    const float e = ApertureIntegral(aperture, k) * normalisation;
    float amplitude = 20.0f * std::log10(std::fabs(e));
    if (!normalised) amplitude = amplitude + directivity;
    console.write("F12.4 F13.2", {theta, amplitude});
    log.write("F12.4 F13.2", {theta, amplitude});
  }
}

}  // namespace gregorian
