/*
 * Formats the lines that pictures carry about the design, feed, frequency, accurate budget and
 * beam, plus the warnings. Each function returns one caption line from the values passed in.
 * Lengths share lengthDecimals, so a design's lengths all print to the same decimals scaled to the
 * main diameter.
 */
#include "report/figure_text.h"

#include <algorithm>
#include <cmath>

#include "plot/numbers.h"
#include "report/warnings.h"

namespace gregorian {

namespace {

// The fewest decimals any length shows, and also the fallback for a zero or non-finite diameter.
constexpr int kReportLengthDecimals = 3;
constexpr int kSignificantDigits = 4;
// More would show only the rounding of single precision.
constexpr int kMostLengthDecimals = 9;

}  // namespace

int lengthDecimals(float mainDiameter) {
  const double d = std::fabs(static_cast<double>(mainDiameter));
  if (!std::isfinite(d) || d == 0.0) return kReportLengthDecimals;
  // Decimal exponent of the diameter. Example: D = 0.05 gives floor(-1.301) = -2, so 4 - 1 + 2 = 5
  // decimals, while D = 1800 gives 4 - 1 - 3 = 0, raised to 3.
  const int exponent = static_cast<int>(std::floor(std::log10(d)));
  return std::clamp(kSignificantDigits - 1 - exponent, kReportLengthDecimals,
                    kMostLengthDecimals);
}

std::string lengthText(float value, int decimals) {
  return plot::shownFixed(static_cast<double>(value), decimals);
}

std::string degreesText(float degrees, int decimals) {
  return plot::shownFixed(static_cast<double>(degrees), decimals) + "\u00b0";
}

std::string designLine(const GregorianDesign& d) {
  // Decimals come from the main diameter only, so F, D and Ds print alike.
  const int decimals = lengthDecimals(d.mainDiameter);
  return "Design: F = " + lengthText(d.focalLength, decimals) +
         ", D = " + lengthText(d.mainDiameter, decimals) +
         ", Ds = " + lengthText(d.subDiameter, decimals) +
         ", f/D = " + plot::shownFixed(static_cast<double>(d.effectiveFD), 5) +
         ", feed subtended angle " + degreesText(d.feedAngleDeg, 2) +
         "; lengths in the typed unit";
}

std::string feedLine(const ApertureDistribution& a) {
  // fabs shows the level as a positive number of dB below the peak, whichever sign it is stored
  // with.
  return "Feed: beamwidth " + degreesText(a.feedBeamwidth, 2) + " at " +
         plot::shownFixed(static_cast<double>(std::fabs(a.feedLevel)), 2) +
         " dB below its peak (exponent P = " +
         plot::shownFixed(static_cast<double>(a.feedExponent), 4) + ")";
}

std::string unitName(const LengthUnit& unit) {
  // Only spaces are trimmed, at both ends; a label of spaces alone becomes empty.
  std::string_view name = unit.label;
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

namespace {

std::string efficiencyText(double efficiency) {
  // Example: 0.5 shows as "0.50000 (-3.010 dB)"; an efficiency of 0 or less gives a non-finite dB
  // figure.
  return plot::shownFixed(efficiency, 5) + " (" +
         plot::shownFixed(10.0 * std::log10(efficiency), 3) + " dB)";
}

}  // namespace

std::string budgetLine(const FeedBudget& b) {
  std::string line = "Accurate budget (double precision, exact surfaces): spillover " +
                     efficiencyText(b.spilloverEfficiency) + ", illumination " +
                     efficiencyText(b.illuminationEfficiency);
  // A phase or blockage factor only where the feed or the study gives one.
  if (b.phaseEfficiency != 1.0) line += ", phase " + efficiencyText(b.phaseEfficiency);
  // Both factors are left out only when exactly 1.0, so a value a rounding away from 1 still
  // prints.
  if (b.blockageEfficiency != 1.0)
    line += ", blockage " + efficiencyText(b.blockageEfficiency);
  return line + ", aperture efficiency " + efficiencyText(b.apertureEfficiency);
}

std::string beamLine(const BeamFigures& beam) {
  // The surface loss only where the study gives a surface error.
  const std::string surface =
      beam.surfaceEfficiency != 1.0
          ? " with a surface efficiency of " + efficiencyText(beam.surfaceEfficiency)
          : "";
  return "Accurate beam (double precision, with the obliquity factor): gain " +
         plot::shownFixed(beam.gainDbi, 2) + " dBi" + surface +
         ", half-power beamwidth " + plot::shownFixed(beam.halfPowerBeamwidthDeg, 3) +
         "\u00b0, first null " + plot::shownFixed(beam.firstNullDeg, 3) +
         "\u00b0, first sidelobe " + plot::shownFixed(beam.firstSidelobeDb, 2) +
         " dB, peak sidelobe " + plot::shownFixed(beam.peakSidelobeDb, 2) + " dB";
}

namespace {

// A size in wavelengths, marked when geometric optics no longer holds.
std::string wavelengthsText(double wavelengths) {
  std::string text = plot::shownFixed(wavelengths, 2) + " wavelengths";
  // Sizes under kGeometricOpticsWavelengths get the note pointing to the warning.
  if (wavelengths < kGeometricOpticsWavelengths)
    text += " (under about " + plot::shownFixed(kGeometricOpticsWavelengths, 0) +
            ": see the warning)";
  return text;
}

}  // namespace

std::string frequencyLine(const Directivity& d, float subDiameter) {
  const std::string unit = " " + unitName(d.unit);
  // Wavelength, D and Ds all print with the main diameter's decimals and the trimmed unit name.
  const int decimals = lengthDecimals(d.mainDiameter);
  // Sizes in wavelengths from the printed quantities, in double: caption
  // figures, not the dialog's.
  const double wavelength = static_cast<double>(d.wavelength);
  std::string line = plot::shownFixed(static_cast<double>(d.frequencyGHz), 4) +
                     " GHz: wavelength " + lengthText(d.wavelength, decimals) + unit +
                     ", D = " + lengthText(d.mainDiameter, decimals) + unit + " = " +
                     wavelengthsText(static_cast<double>(d.mainDiameter) / wavelength);
  // A NaN subDiameter drops the Ds part entirely.
  if (!std::isnan(subDiameter)) {
    line += ", Ds = " + lengthText(subDiameter, decimals) + unit + " = " +
            wavelengthsText(static_cast<double>(subDiameter) / wavelength);
  }
  return line;
}

std::vector<std::string> shownWarnings(const std::vector<std::string>& warnings) {
  std::vector<std::string> shown;
  // Order and duplicates are kept; each warning only gains the prefix.
  for (const std::string& w : warnings) shown.push_back("Warning: " + w);
  return shown;
}

}  // namespace gregorian
