#pragma once
// What a result that describes no physical antenna is warned of: one line of
// text per reason, without the program's prefix. The text report writes them
// to standard error; a picture of an impossible design says them instead of
// drawing.

#include <string>
#include <vector>

#include "accurate/beam.h"
#include "dialog_method/angular.h"
#include "dialog_method/aperture.h"
#include "export/surface.h"
#include "geometry/design.h"

namespace gregorian {

std::vector<std::string> designWarnings(const GregorianDesign& design);
std::vector<std::string> feedWarnings(const ApertureDistribution& aperture);
std::vector<std::string> frequencyWarnings(const Directivity& directivity);
// Beam figures that the edge of visible space (a small D/lambda) or the
// work's bound left unknown, at a frequency in GHz.
std::vector<std::string> beamWarnings(float frequencyGHz, const BeamFigures& beam);
std::vector<std::string> exportWarnings(const ExportSummary& summary);

}  // namespace gregorian
