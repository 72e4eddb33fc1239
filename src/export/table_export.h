#pragma once
// Profile table files: a two-line header and one line of radius and axial
// height (from the main reflector's vertex plane) per sample.

#include "export/surface.h"
#include "format/record.h"

namespace gregorian {

void writeSubreflectorTable(const GregorianDesign& design,
                            const SubreflectorProfile& profile,
                            const DiameterSweep& sweep, Destination& file);

void writeMainReflectorTable(const GregorianDesign& design, const DiameterSweep& sweep,
                             Destination& file);

}  // namespace gregorian
