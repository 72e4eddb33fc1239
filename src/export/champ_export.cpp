#include "export/champ_export.h"

#include <string>

namespace gregorian {

namespace {

// Node numbers without blanks or leading zeros: I1, I2 or I3 by digit count.
const char* nodeNumberField(std::int32_t k) {
  if (k < 10) return "I1";
  if (k < 100) return "I2";
  return "I3";
}

}  // namespace

void writeChampFocalPoint(Destination& file) {
  file.write("'z_focal_point   real_variable'/'('/'  value    : 0.0'/')'/");
}

void writeChampReflector(Reflector reflector, const GregorianDesign& design,
                         const SubreflectorProfile& profile, const DiameterSweep& sweep,
                         const LengthUnit& unit, Destination& file) {
  const bool sub = reflector == Reflector::Sub;
  const std::string_view prefix = sub ? "zsub" : "zmain";
  auto height = [&](float r) {
    return sub ? subreflectorHeight(profile, r)
               : mainReflectorHeight(design, r) - design.vertexToFeed;
  };
  std::string layout;

  // Samples past the last node are left out of both passes; their heights
  // would be computed for nothing.
  for (std::int32_t i = 0; i < sweep.count && i < kMaxChampNodes; ++i) {
    const std::int32_t k = i + 1;
    const float z = height(sweepRadius(sweep, k));
    layout = "A" + std::to_string(prefix.size()) + " " + nodeNumberField(k) +
             " '   real_variable'/'('/'   value    : ' 1PE13.6/')'/";
    file.write(layout, {prefix, k, z});
  }

  file.write(sub ? "'ring_focus_sub_reflector  spline_circ_sym_reflector'"
                 : "'ring_focus_main_reflector  spline_circ_sym_reflector'");
  file.write("'('");
  file.write("'  z_offset' 9X ': \"ref(z_focal_point)\"' A3 ','", {unit.label});
  file.write("'  length_unit' 6X ':' A3 ','", {unit.label});
  file.write("'  nodes' 12X ': table'/'    ('");

  for (std::int32_t i = 0; i < sweep.count && i < kMaxChampNodes; ++i) {
    const std::int32_t k = i + 1;
    const float r = sweepRadius(sweep, k);
    layout = "4X 1PE13.6 3X '\"ref(' A" + std::to_string(prefix.size()) + " " +
             nodeNumberField(k) + " ')\"'";
    file.write(layout, {r, prefix, k});
  }

  file.write("'    )'/')'/");
}

}  // namespace gregorian
