#include "illumination/sweep.h"

#include "geometry/range.h"
#include "illumination/efficiency.h"
#include "illumination/feed.h"

namespace gregorian {

SweepRow computeSweepRow(SweepChoice choice, float x, float fixedValue,
                         float feedHalfAngle, ApertureDistribution& aperture) {
  SweepRow row;
  row.x = x;
  aperture.feedExponent = choice == SweepChoice::Beamwidth ? PATEXP(x, fixedValue, 1)
                                                           : PATEXP(fixedValue, x, 1);
  row.spillover = spilloverLoss(feedHalfAngle, aperture.feedExponent);
  applyFeed(aperture.feedExponent, aperture);
  row.taper =
      TAPERL(aperture.apertureRadius.data(), aperture.amplitude.data(), kApertureSamples);
  row.total = row.spillover + row.taper;
  return row;
}

void runSweep(SweepChoice choice, float fixedValue, float start, float stop, float step,
              float feedHalfAngle, ApertureDistribution& aperture, Destination& log,
              Destination& console) {
  const std::int32_t count = steppedCount(start, stop, step, 1.4f);
  const char* header = choice == SweepChoice::Beamwidth
                           ? "/' Beamwidth level dB = ' F8.2"
                             "/' Beamwidth  Spillover  Taper Loss   Total'"
                           : "/' Beamwidth = ' F8.2"
                             "/' Edge Taper Spillover  Taper Loss   Total'";
  log.write(header, {fixedValue});
  console.write(header, {fixedValue});
  for (std::int32_t i = 0; i < count; ++i) {
    const float x = static_cast<float>(i) * step + start;
    const SweepRow row = computeSweepRow(choice, x, fixedValue, feedHalfAngle, aperture);
    constexpr const char* kRow = "F8.2 F11.3 F12.3 F10.3";
    log.write(kRow, {row.x, row.spillover, row.taper, row.total});
    console.write(kRow, {row.x, row.spillover, row.taper, row.total});
  }
}

}  // namespace gregorian
