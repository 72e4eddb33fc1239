/*
 * Writes the profile table of either reflector through one shared writer: a header with the typed
 * diameters and the count, then one radius and height line per sample. Subreflector heights are
 * the profile height plus the design's vertexToFeed, and main-reflector heights come straight from
 * mainReflectorHeight. Both writers return the count of heights that were not finite.
 */
#include "export/table_export.h"

#include <cmath>

namespace gregorian {

namespace {

// Both tables: line 1 names the diameters as typed, line 2 the count and two
// flags (the last is 1 for the subreflector), then radius and height lines.
template <typename Height>
std::int32_t writeProfileTable(std::string_view firstLine, std::int32_t subFlag,
                               const ExportDiameters& diameters, Destination& file,
                               Height height) {
  // The two F8.3 fields take start and stop as typed, not the computed step.
  file.write(firstLine, {diameters.start, diameters.stop});
  file.write("3I4", {diameters.count, 1, subFlag});
  std::int32_t nonFinite = 0;
  // No node limit applies here, unlike the CHAMP export: every one of count samples is written,
  // and a count of 0 or less leaves only the two header lines.
  for (std::int32_t i = 0; i < diameters.count; ++i) {
    const float r = exportRadius(diameters, i + 1);
    const float z = height(r);
    if (!std::isfinite(z)) ++nonFinite;
    file.write("2E18.10", {r, z});
  }
  return nonFinite;
}

}  // namespace

std::int32_t writeSubreflectorTable(const GregorianDesign& design,
                                    const SubreflectorProfile& profile,
                                    const ExportDiameters& diameters, Destination& file) {
  return writeProfileTable(
      "' Displaced axis subreflector inner dia: ' F8.3 ' outer: ' F8.3", 1, diameters,
      file, [&](float r) { return profileHeight(profile, r) + design.vertexToFeed; });
}

std::int32_t writeMainReflectorTable(const GregorianDesign& design,
                                     const ExportDiameters& diameters,
                                     Destination& file) {
  return writeProfileTable("' Displaced axis reflector inner dia: ' F8.3 ' outer: ' F8.3",
                           0, diameters, file,
                           [&](float r) { return mainReflectorHeight(design, r); });
}

}  // namespace gregorian
