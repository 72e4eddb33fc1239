#include "export/table_export.h"

namespace gregorian {

namespace {

// Both tables: line 1 names the diameters as typed, line 2 the count and two
// flags (the last is 1 for the subreflector), then radius and height lines.
template <typename Height>
void writeProfileTable(std::string_view firstLine, std::int32_t subFlag,
                       const DiameterSweep& sweep, Destination& file, Height height) {
  file.write(firstLine, {sweep.start, sweep.stop});
  file.write("3I4", {sweep.count, 1, subFlag});
  for (std::int32_t i = 0; i < sweep.count; ++i) {
    const float r = sweepRadius(sweep, i + 1);
    file.write("2E18.10", {r, height(r)});
  }
}

}  // namespace

void writeSubreflectorTable(const GregorianDesign& design,
                            const SubreflectorProfile& profile,
                            const DiameterSweep& sweep, Destination& file) {
  writeProfileTable(
      "' Displaced axis subreflector inner dia: ' F8.3 ' outer: ' F8.3", 1, sweep, file,
      [&](float r) { return profileHeight(profile, r) + design.vertexToFeed; });
}

void writeMainReflectorTable(const GregorianDesign& design, const DiameterSweep& sweep,
                             Destination& file) {
  writeProfileTable("' Displaced axis reflector inner dia: ' F8.3 ' outer: ' F8.3", 0,
                    sweep, file, [&](float r) { return mainReflectorHeight(design, r); });
}

}  // namespace gregorian
