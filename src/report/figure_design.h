#pragma once
// The picture of a design: its cross-section to scale with the ray fan, and
// the CSV of the traced points.

#include <ostream>
#include <string_view>

#include "geometry/design.h"

namespace gregorian {

// Number of feed rays drawn, from the axis to the subreflector rim.
inline constexpr int kDesignRayCount = 9;

// The cross-section of design, traced from its fields. A non-empty
// impossibleReason (the warning that calls the design impossible), a design
// whose dimensions are not finite or one that cannot be traced gets a small
// picture saying so instead, and a CSV of the header alone.
// CSV: curve,index,rho,z; one row per point of each drawn curve (the
// subreflector rim to rim, each half of the main reflector, the feed, the
// two ring-focus points, the ellipse axis and each ray from the feed to the
// aperture plane), z above the main reflector's vertex plane.
void writeDesignFigure(const GregorianDesign& design, std::string_view impossibleReason,
                       std::ostream& svg, std::ostream& csv);

}  // namespace gregorian
