/*
 * Builds the warning text for each kind of result: each function looks at a result's values and
 * returns one line per reason, or an empty list when there is nothing to say. Numbers are shown
 * through shownValue and electrical sizes through printf's %.3g. The design checks rely on the
 * faults from checkDesign and add a not-finite reason only when no fault already names that value.
 * OpticsWarningsOnce is the only part that keeps state: a list of frequencies already warned,
 * which its owner clears for each design.
 */
#include "report/warnings.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "format/shown_value.h"
#include "io/shown_text.h"

namespace gregorian {

std::vector<std::string> designWarnings(const GregorianDesign& d) {
  std::vector<std::string> warnings;
  // Each value gets one reason at most: a fault about it takes precedence over its own infinity
  // through the else-if chains.
  const DesignFaults faults = checkDesign(d);
  // A typed value past the float range is named itself, unless a reason
  // below already names it (a focal length of -Infinity ends the dialog's
  // loop and is never a design).
  const auto notFinite = [&](const char* what, float value) {
    warnings.push_back(std::string(what) + " " + shownValue(value) +
                       " is not finite: no physical design");
  };
  // Focal length has no fault of its own here, so only infinity is reported.
  if (std::isinf(d.focalLength)) notFinite("focal length", d.focalLength);
  if (faults.mainDiameterNotPositive) {
    warnings.push_back("main diameter " + shownValue(d.mainDiameter) +
                       " is not positive: no physical design");
  } else if (std::isinf(d.mainDiameter)) {
    notFinite("main diameter", d.mainDiameter);
  }
  if (faults.subNotBelowMain) {
    warnings.push_back("subreflector diameter " + shownValue(d.subDiameter) +
                       " is not below the main diameter " + shownValue(d.mainDiameter) +
                       ": no physical design");
  } else if (std::isinf(d.subDiameter)) {
    notFinite("subreflector diameter", d.subDiameter);
  }
  if (std::isinf(d.effectiveFD)) notFinite("effective f/D", d.effectiveFD);
  if (faults.feedAngleNotBelow180) {
    warnings.push_back("feed subtended angle " + shownValue(d.feedAngleDeg) +
                       " degrees is not below 180: no physical design");
  }
  // Said only when nothing above already explains it.
  if (faults.dimensionsNotFinite && warnings.empty()) {
    warnings.push_back(d.effectiveFD == 0.0f && d.feedHalfAngle == 0.0f
                           ? "f/D 0 keeps the feed angle of an earlier design, and there "
                             "is none: the dimensions are not finite, no physical design"
                           : "the dimensions of this design are not finite: no physical "
                             "design");
  }
  return warnings;
}

// The reasons of the model the feed was applied with; an aperture no feed
// has lit has none.
std::vector<std::string> feedWarnings(const ApertureDistribution& a) {
  if (!a.feedModel) return {};
  return a.feedModel->unphysical();
}

std::vector<std::string> frequencyWarnings(const Directivity& d) {
  // Only +infinity counts as not finite; 0, negative values, -infinity and NaN all fail the > 0
  // test below and are reported as not positive.
  if (std::isinf(d.frequencyGHz) && d.frequencyGHz > 0.0f) {
    return {"frequency " + shownValue(d.frequencyGHz) +
            " GHz is not finite: no physical wavelength, directivity or pattern"};
  }
  if (d.frequencyGHz > 0.0f) return {};
  return {"frequency " + shownValue(d.frequencyGHz) +
          " GHz is not positive: no physical wavelength, directivity or pattern"};
}

std::vector<std::string> beamWarnings(float frequencyGHz, const BeamFigures& beam) {
  char size[32];
  // An electrical size of 7.4832 becomes "7.48".
  std::snprintf(size, sizeof size, "%.3g", beam.electricalSize);
  const std::string at = "at " + shownValue(frequencyGHz) + " GHz ";
  const std::string visible = at + "(D/lambda " + size + ") ";
  // Whole and NoBeam give nothing. SidelobesUnresolved omits the D/lambda size that the other two
  // cases show.
  switch (beam.reach) {
    case BeamReach::Whole:
    case BeamReach::NoBeam:
      return {};
    case BeamReach::HalfPowerBeyond:
      return {visible +
              "the main beam stays above half power out to the edge of visible space: "
              "no half-power beamwidth, first null or sidelobe"};
    case BeamReach::NullBeyond:
      return {visible +
              "the first null lies beyond the edge of visible space: no first null or "
              "sidelobe"};
    case BeamReach::SidelobesUnresolved:
      return {at +
              "the far pattern could not be resolved to rule out a larger lobe: no peak "
              "sidelobe"};
  }
  return {};
}

std::vector<std::string> opticsWarnings(float frequencyGHz, const BeamFigures& beam) {
  const double sub = beam.subElectricalSize;
  const double main = beam.electricalSize;
  // A warning is given when either size is under the limit. A sub size of 6.2 with a main size of
  // 31 warns; if both are NaN, both comparisons are false and nothing is said.
  if (!(sub < kGeometricOpticsWavelengths || main < kGeometricOpticsWavelengths))
    return {};
  char sizes[96];
  std::snprintf(sizes, sizeof sizes,
                "the subreflector is %.3g and the main reflector %.3g wavelengths across",
                sub, main);
  char limit[16];
  // The limit is printed with no decimals, so 10.0 reads "10".
  std::snprintf(limit, sizeof limit, "%.0f", kGeometricOpticsWavelengths);
  return {"at " + shownValue(frequencyGHz) + " GHz " + sizes + ", under about " + limit +
          ": geometric optics leaves out their diffraction, and the budget's gain and "
          "beam are only its estimate"};
}

std::vector<std::string> patternOpticsWarnings(float frequencyGHz, double sub,
                                               double main) {
  if (!(sub < kGeometricOpticsWavelengths || main < kGeometricOpticsWavelengths))
    return {};
  char sizes[112];
  // A NaN sub size means no design is known, so only the main reflector is named.
  if (std::isnan(sub)) {
    std::snprintf(sizes, sizeof sizes, "the main reflector is %.3g wavelengths across",
                  main);
  } else {
    std::snprintf(
        sizes, sizeof sizes,
        "the subreflector is %.3g and the main reflector %.3g wavelengths across", sub,
        main);
  }
  char limit[16];
  std::snprintf(limit, sizeof limit, "%.0f", kGeometricOpticsWavelengths);
  return {"at " + shownValue(frequencyGHz) + " GHz " + sizes + ", under about " + limit +
          ": geometric optics leaves out their diffraction, and this pattern is only its "
          "estimate"};
}

std::vector<std::string> OpticsWarningsOnce::at(float frequencyGHz,
                                                const BeamFigures& beam) {
  // Frequencies compared as typed: the same bits are the same frequency.
  for (const float warned : warned_) {
    // The comparison is bytewise, so 0.0f and -0.0f count as different frequencies, and a NaN
    // matches a NaN with the same bits.
    if (std::memcmp(&warned, &frequencyGHz, sizeof warned) == 0) return {};
  }
  std::vector<std::string> warnings = opticsWarnings(frequencyGHz, beam);
  // Only a frequency that produced a warning is stored; one that gave none is checked again on the
  // next call.
  if (!warnings.empty()) warned_.push_back(frequencyGHz);
  return warnings;
}

std::vector<std::string> exportWarnings(const ExportSummary& summary) {
  // A count of 1 reads "1 height that is", and any other count uses the plural.
  if (summary.nonFiniteHeights == 0) return {};
  return {"the export file " + shownName(summary.fileName) + " holds " +
          std::to_string(summary.nonFiniteHeights) +
          (summary.nonFiniteHeights == 1 ? " height that is" : " heights that are") +
          " not finite"};
}

std::vector<std::string> physicalOpticsWarnings(const PoResult& po) {
  std::vector<std::string> out;
  // The double frequency is narrowed to float for shownValue, and each reason from the core gets
  // the same prefix.
  const std::string at = "physical optics at " +
                         shownValue(static_cast<float>(po.figures.frequency_ghz)) +
                         " GHz: ";
  for (const std::string& why : po.warnings) out.push_back(at + why);
  return out;
}

}  // namespace gregorian
