#pragma once
// The picture of a design: its cross-section to scale with the ray fan, an
// enlarged view of the feed and subreflector, the dimensions the report
// lists, and the CSV of the traced points.

#include <ostream>

#include "geometry/design.h"
#include "report/figure_text.h"

namespace gregorian {

// Number of feed rays drawn, from the axis to the subreflector rim.
inline constexpr int kDesignRayCount = 9;

// The cross-section of design, traced from its fields. A design with
// warnings (they call it impossible), one whose dimensions are not finite
// or one that cannot be traced gets a small picture saying why instead, and
// a CSV of the header alone.
// CSV: curve,index,rho,z; one row per point of each drawn curve (the
// subreflector rim to rim, each half of the main reflector, the feed, the
// two ring-focus points, the ellipse axis and each ray from the feed to the
// aperture plane), z above the main reflector's vertex plane.
void writeDesignFigure(const GregorianDesign& design, const FigureText& text,
                       std::ostream& svg, std::ostream& csv);

}  // namespace gregorian
