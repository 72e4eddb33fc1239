#pragma once
// The picture of a feed's aperture illumination and its CSV.

#include <ostream>

#include "dialog_method/aperture.h"
#include "geometry/design.h"
#include "report/figure_text.h"

namespace gregorian {

// Relative amplitude in dB (20 log10) against aperture radius, from the
// axis to the rim, the amplitude table of the feed last applied to the
// aperture of design drawn over the illuminated annulus, the disc inside
// Ds/2 shaded. The edge taper (the feed's own level along the ray to the
// subreflector's edge) is marked where that ray lands. A feed applied to a
// design with warnings gets a notice instead of a chart. CSV: radius,
// amplitude, dB.
void writeApertureFigure(const ApertureDistribution& aperture,
                         const GregorianDesign& design, const FigureText& text,
                         std::ostream& svg, std::ostream& csv);

// The feed's own level in dB at the subreflector's edge angle (the design's
// half angle): how far the feed's pattern has fallen at the rim of what it
// illuminates.
double edgeTaperDb(const ApertureDistribution& aperture, const GregorianDesign& design);

}  // namespace gregorian
