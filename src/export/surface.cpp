#include "export/surface.h"

namespace gregorian {

ExportDiameters makeExportDiameters(float start, float stop, std::int32_t count) {
  ExportDiameters diameters{start, stop, count, 0.0f};
  // With one sample the spacing is undefined; that sample lies at start.
  if (count != 1) {
    const float intervals = static_cast<float>(static_cast<std::int64_t>(count) - 1);
    diameters.step = (stop - start) / intervals;
  }
  return diameters;
}

float exportRadius(const ExportDiameters& diameters, std::int32_t k) {
  const float diameter = diameters.start + static_cast<float>(k - 1) * diameters.step;
  return diameter / 2.0f;
}

}  // namespace gregorian
