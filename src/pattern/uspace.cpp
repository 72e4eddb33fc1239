#include "pattern/uspace.h"

#include <cmath>

#include "geometry/constants.h"
#include "pattern/integral.h"

namespace gregorian {

void runUSpaceTable(const ApertureDistribution& aperture, float start, float step,
                    std::int32_t n, PatternTable& table, float& patternPeak,
                    Destination& console, Destination& log) {
  const std::size_t rows = n > 0 ? static_cast<std::size_t>(n) : 0;
  table.abscissa.resize(rows);
  table.amplitude.resize(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    const float u = start + static_cast<float>(i) * step;
    const float e = ApertureIntegral(aperture, Pi * std::fabs(u));
    table.abscissa[i] = u;
    table.amplitude[i] = e;
    if (std::fabs(e) > patternPeak) patternPeak = std::fabs(e);
  }
  constexpr const char* kHeader = "' Sin(Theta)*dia/wavel  Amplitude dB'";
  console.write(kHeader);
  log.write(kHeader);
  for (std::size_t i = 0; i < rows; ++i) {
    const float ratio = std::fabs(table.amplitude[i] / patternPeak);
    // 1e-12 is where 20 log10 reaches the -240 dB floor; a zero peak gives no
    // ratio at all and lands on the floor too.
    table.amplitude[i] = ratio > 1e-12f ? 20.0f * std::log10(ratio) : -240.0f;
    log.write("F16.4 F16.3", {table.abscissa[i], table.amplitude[i]});
    console.write("F16.4 F16.3", {table.abscissa[i], table.amplitude[i]});
  }
}

}  // namespace gregorian
