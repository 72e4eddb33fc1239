#include "export/champ_export.h"

#include <array>
#include <cmath>
#include <string>

namespace gregorian {

namespace {

// Node numbers are written without blanks or leading zeros: I1, I2 or I3 by
// their digit count. Index 0, 1 or 2 of the layouts below.
int digitIndex(std::int32_t k) {
  if (k < 10) return 0;
  if (k < 100) return 1;
  return 2;
}

// The variable object and the table row of a node, one layout per digit
// count, built once per export rather than per node.
struct NodeLayouts {
  std::array<std::string, 3> variable;
  std::array<std::string, 3> row;
};

NodeLayouts nodeLayouts(std::string_view prefix) {
  NodeLayouts layouts;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "'" + std::string(prefix) + "' I" + std::to_string(i + 1);
    layouts.variable[i] = name + " '   real_variable'/'('/'   value    : ' 1PE13.6/')'/";
    layouts.row[i] = "4X 1PE13.6 3X '\"ref(' " + name + " ')\"'";
  }
  return layouts;
}

}  // namespace

void writeChampFocalPoint(Destination& file) {
  file.write("'z_focal_point   real_variable'/'('/'  value    : 0.0'/')'/");
}

std::int32_t writeChampReflector(Reflector reflector, const GregorianDesign& design,
                                 const SubreflectorProfile& profile,
                                 const ExportDiameters& diameters, const LengthUnit& unit,
                                 Destination& file) {
  const bool sub = reflector == Reflector::Sub;
  const NodeLayouts layouts = nodeLayouts(sub ? "zsub" : "zmain");
  auto height = [&](float r) {
    return sub ? profileHeight(profile, r)
               : mainReflectorHeight(design, r) - design.vertexToFeed;
  };

  // Samples past the last node are left out of both passes; their heights
  // would be computed for nothing.
  std::int32_t nonFinite = 0;
  for (std::int32_t i = 0; i < diameters.count && i < kMaxChampNodes; ++i) {
    const std::int32_t k = i + 1;
    const float z = height(exportRadius(diameters, k));
    if (!std::isfinite(z)) ++nonFinite;
    file.write(layouts.variable[digitIndex(k)], {k, z});
  }

  file.write(sub ? "'ring_focus_sub_reflector  spline_circ_sym_reflector'"
                 : "'ring_focus_main_reflector  spline_circ_sym_reflector'");
  file.write("'('");
  // The unit's symbol right-justified in three columns, as the format reads it.
  file.write("'  z_offset' 9X ': \"ref(z_focal_point)\"' A3 ','", {unit.label});
  file.write("'  length_unit' 6X ':' A3 ','", {unit.label});
  file.write("'  nodes' 12X ': table'/'    ('");

  for (std::int32_t i = 0; i < diameters.count && i < kMaxChampNodes; ++i) {
    const std::int32_t k = i + 1;
    const float r = exportRadius(diameters, k);
    file.write(layouts.row[digitIndex(k)], {r, k});
  }

  file.write("'    )'/')'/");
  return nonFinite;
}

}  // namespace gregorian
