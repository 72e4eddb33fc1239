/*
 * Lists each scalar figure of PoFigures once, with its result key, a pointer to the member and a
 * one-line meaning. Code that writes or describes results can then walk this single array instead
 * of naming members. The array's order is the order in which the figures are listed. Only double
 * members can appear, so PoFigures::samples is not among them.
 */
#pragma once
// The figures of a PO pattern as named fields, in the order results list
// them: the one table that the results' keys, columns and help are read
// from.

#include <string_view>

#include "physical_optics/physical_optics.h"

namespace gregorian {

struct PoFigureField {
  std::string_view key;
  // A pointer to a double member, read from a figures object as figures.*value.
  double PoFigures::*value;
  std::string_view meaning;
};

// Each meaning states the figure's unit or reference level. Levels in dB are relative to the
// co-polar peak, or "below the peak" for first sidelobes.
inline constexpr PoFigureField kPoFigureFields[] = {
    {"frequency_ghz", &PoFigures::frequency_ghz, "frequency, GHz"},
    {"gain_dbi", &PoFigures::gain_dbi, "PO gain on the axis, dBi"},
    {"go_gain_dbi", &PoFigures::go_gain_dbi, "the accurate budget's GO gain, dBi"},
    {"aperture_efficiency", &PoFigures::aperture_efficiency,
     "PO gain over (pi D/lambda)^2"},
    {"spillover_efficiency", &PoFigures::spillover_efficiency,
     "feed power intercepted by the subreflector"},
    {"main_spillover_efficiency", &PoFigures::main_spillover_efficiency,
     "of the power the subreflector intercepts, the part reaching the main reflector"},
    {"blockage_db", &PoFigures::blockage_db,
     "gain lost to the main reflector's currents in a central obstruction's shadow, dB"},
    {"half_power_beamwidth_e_deg", &PoFigures::half_power_beamwidth_e_deg,
     "half-power beamwidth in the E plane, degrees"},
    {"half_power_beamwidth_h_deg", &PoFigures::half_power_beamwidth_h_deg,
     "half-power beamwidth in the H plane, degrees"},
    {"first_sidelobe_e_db", &PoFigures::first_sidelobe_e_db,
     "first sidelobe in the E plane, dB below the peak"},
    {"first_sidelobe_h_db", &PoFigures::first_sidelobe_h_db,
     "first sidelobe in the H plane, dB below the peak"},
    {"peak_sidelobe_db", &PoFigures::peak_sidelobe_db,
     "largest lobe past the first null in the E, H and 45-degree planes, dB"},
    {"cross_polar_peak_db", &PoFigures::cross_polar_peak_db,
     "largest cross-polar level relative to the co-polar peak, dB"},
};

}  // namespace gregorian
