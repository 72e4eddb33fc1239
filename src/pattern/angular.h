#pragma once
// The pattern against the angle from the axis at a given frequency, and the
// directivity of the antenna without diffraction loss.

#include "format/record.h"
#include "geometry/design.h"
#include "geometry/length_unit.h"
#include "illumination/aperture.h"

namespace gregorian {

// Speed of light in metres times GHz, so that lambda in metres is c/f.
inline constexpr float kSpeedOfLight = 0.2997925f;

// Wavelength in the design's length unit.
float wavelength(float frequencyGHz, const LengthUnit& unit);

// 10 log10((pi D/lambda)^2) plus the spillover and taper losses. The taper is
// referred to the full disc and already counts the subreflector's shadow as
// unlit, so the blockage is not taken off the area a second time.
float directivityDb(const GregorianDesign& design, const ApertureDistribution& aperture,
                    float lambda);

// The directivity block: main diameter with its unit, frequency, directivity;
// console then log.
void writeDirectivityBlock(float mainDiameter, const LengthUnit& unit, float frequencyGHz,
                           float directivity, Destination& console, Destination& log);

// The table: the note (absolute tables only), the header and one row per
// angle start + (i - 1)*step, each to the console then the log, written as
// computed.
void runAngularTable(const GregorianDesign& design, const ApertureDistribution& aperture,
                     float lambda, float directivity, bool normalised, float start,
                     float step, std::int32_t n, Destination& console, Destination& log);

}  // namespace gregorian
