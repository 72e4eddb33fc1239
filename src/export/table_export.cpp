#include "export/table_export.h"

#include <cmath>

namespace gregorian {

namespace {

// Both tables: line 1 names the diameters as typed, line 2 the count and two
// flags (the last is 1 for the subreflector), then radius and height lines.
template <typename Height>
std::int32_t writeProfileTable(std::string_view firstLine, std::int32_t subFlag,
                               const DiameterSweep& sweep, Destination& file,
                               Height height) {
  file.write(firstLine, {sweep.start, sweep.stop});
  file.write("3I4", {sweep.count, 1, subFlag});
  std::int32_t nonFinite = 0;
  for (std::int32_t i = 0; i < sweep.count; ++i) {
    const float r = sweepRadius(sweep, i + 1);
    const float z = height(r);
    if (!std::isfinite(z)) ++nonFinite;
    file.write("2E18.10", {r, z});
  }
  return nonFinite;
}

}  // namespace

std::int32_t writeSubreflectorTable(const GregorianDesign& design,
                                    const SubreflectorProfile& profile,
                                    const DiameterSweep& sweep, Destination& file) {
  return writeProfileTable(
      "' Displaced axis subreflector inner dia: ' F8.3 ' outer: ' F8.3", 1, sweep, file,
      [&](float r) { return profileHeight(profile, r) + design.vertexToFeed; });
}

std::int32_t writeMainReflectorTable(const GregorianDesign& design,
                                     const DiameterSweep& sweep, Destination& file) {
  return writeProfileTable("' Displaced axis reflector inner dia: ' F8.3 ' outer: ' F8.3",
                           0, sweep, file,
                           [&](float r) { return mainReflectorHeight(design, r); });
}

}  // namespace gregorian
