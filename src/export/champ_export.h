#pragma once
// Spline objects of type spline_circ_sym_reflector whose node heights are
// named real_variable objects ("variable Z"), heights measured from the feed.

#include "export/surface.h"
#include "format/record.h"
#include "geometry/length_unit.h"

namespace gregorian {

enum class Reflector { Sub, Main };

// Nodes past this number get no variable and no row.
inline constexpr std::int32_t kMaxChampNodes = 999;

// Block 1: the z_focal_point variable, written before the diameters are asked.
void writeChampFocalPoint(Destination& file);

// Blocks 2 to 5: one variable per node, the reflector object and its table.
// Returns how many of the heights written are not finite.
std::int32_t writeChampReflector(Reflector reflector, const GregorianDesign& design,
                                 const SubreflectorProfile& profile,
                                 const ExportDiameters& diameters, const LengthUnit& unit,
                                 Destination& file);

}  // namespace gregorian
