#pragma once
// Profile table files: a two-line header and one line of radius and axial
// height (from the main reflector's vertex plane) per sample. Each writer
// returns how many of the heights it wrote are not finite.

#include "export/surface.h"
#include "format/record.h"

namespace gregorian {

std::int32_t writeSubreflectorTable(const GregorianDesign& design,
                                    const SubreflectorProfile& profile,
                                    const ExportDiameters& diameters, Destination& file);

std::int32_t writeMainReflectorTable(const GregorianDesign& design,
                                     const ExportDiameters& diameters, Destination& file);

}  // namespace gregorian
