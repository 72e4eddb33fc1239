#pragma once
// The picture of a feed's aperture illumination and its CSV.

#include <ostream>

#include "illumination/aperture.h"

namespace gregorian {

// Relative amplitude in dB (20 log10) against aperture radius, from the
// amplitude table of the feed last applied, with the feed's beamwidth, level,
// exponent, spillover and taper in the caption. CSV: radius, amplitude, dB.
void writeApertureFigure(const ApertureDistribution& aperture, std::ostream& svg,
                         std::ostream& csv);

}  // namespace gregorian
