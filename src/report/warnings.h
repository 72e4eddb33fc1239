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
#include "physical_optics/physical_optics.h"

namespace gregorian {

std::vector<std::string> designWarnings(const GregorianDesign& design);
std::vector<std::string> feedWarnings(const ApertureDistribution& aperture);
std::vector<std::string> frequencyWarnings(const Directivity& directivity);
// Beam figures that the edge of visible space (a small D/lambda) or the
// work's bound left unknown, at a frequency in GHz.
std::vector<std::string> beamWarnings(float frequencyGHz, const BeamFigures& beam);
std::vector<std::string> exportWarnings(const ExportSummary& summary);
// What refused or limits a PO pattern, each line saying at what frequency
// (the core's own lines name the value at fault).
std::vector<std::string> physicalOpticsWarnings(const PoResult& po);

// Below about this many wavelengths across, a reflector is no mirror:
// geometric optics, on which the budget and the beam figures rest, leaves
// out its diffraction.
inline constexpr double kGeometricOpticsWavelengths = 10.0;

// Where geometric optics stops at a frequency in GHz: the subreflector or
// the main reflector under about kGeometricOpticsWavelengths across, both
// sizes named.
std::vector<std::string> opticsWarnings(float frequencyGHz, const BeamFigures& beam);

// The same limit for a pattern picture without the budget's figures, from
// the picture's own sizes in wavelengths (sub NaN when no design is known):
// its pattern is geometric optics' estimate there.
std::vector<std::string> patternOpticsWarnings(float frequencyGHz, double sub,
                                               double main);

// The optics warnings of a session's designs, each once per design and
// frequency however many patterns and feeds ask at that frequency.
class OpticsWarningsOnce {
 public:
  void newDesign() { warned_.clear(); }
  std::vector<std::string> at(float frequencyGHz, const BeamFigures& beam);

 private:
  std::vector<float> warned_;
};

}  // namespace gregorian
