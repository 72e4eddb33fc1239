#pragma once
// What a picture says of the result it draws besides what it reads from its
// own rows, so that it stands on its own in a design review: the design,
// feed and frequency it belongs to, the warnings that concern it, and
// figures of the same result from other sources.

#include <string>
#include <vector>

#include "accurate/beam.h"
#include "accurate/efficiency_budget.h"
#include "dialog_method/angular.h"
#include "dialog_method/aperture.h"
#include "geometry/design.h"

namespace gregorian {

struct FigureText {
  // Why the result describes no physical antenna, one reason a line, as
  // the warnings on standard error give them; the picture shows them first.
  std::vector<std::string> warnings;
  // The design, feed and frequency the result belongs to, one a line.
  std::vector<std::string> about;
  // Figures of the result from another source than the table's rows, each
  // line naming its source ("computed ...").
  std::vector<std::string> otherFigures;
};

// Decimals that show a length of the design with enough significant digits
// for its scale: at least the report's three, and four significant digits
// of the main diameter (a 5 cm dish shows its depth 0.0046875 as 0.00469).
int lengthDecimals(float mainDiameter);
std::string lengthText(float value, int decimals);
std::string degreesText(float degrees, int decimals);

// "Design: F = 540.000, D = 1800.000, Ds = 180.000, f/D 0.43301, feed
// subtended angle 120.00°; lengths in the typed unit"
std::string designLine(const GregorianDesign& design);
// "Feed: beamwidth 110.00° at 12.00 dB below its peak (exponent P = 11.5227)"
std::string feedLine(const ApertureDistribution& aperture);
// "12.0000 GHz: wavelength 24.983 mm, D = 1800.000 mm = 72.05 wavelengths,
// Ds = 180.000 mm = 7.20 wavelengths (under about 10: see the warning)";
// without Ds when subDiameter is NaN (no design known).
std::string frequencyLine(const Directivity& directivity, float subDiameter);
// The accurate budget (--budget), named as such beside the dialog's own
// figures: "Accurate budget (double precision, exact surfaces): spillover
// 0.97275 (-0.120 dB), illumination 0.93629 (-0.286 dB), aperture
// efficiency 0.91077 (-0.406 dB)"
std::string budgetLine(const FeedBudget& budget);
// "Accurate beam (double precision, with the obliquity factor): gain
// 46.69 dBi, half-power beamwidth 0.799°, first null 0.914°, first
// sidelobe -14.09 dB"
std::string beamLine(const BeamFigures& beam);
// The name of a length unit without the padding of the log's field.
std::string unitName(const LengthUnit& unit);

// Each warning as the picture shows it.
std::vector<std::string> shownWarnings(const std::vector<std::string>& warnings);

}  // namespace gregorian
