/*
 * Turns each result callback into fixed-layout records for the console and the report log, then
 * asks the warning functions about the same result and writes their lines to the warnings
 * destination, so a warning follows the lines it concerns. The layout strings below are passed to
 * Destination::write with their values in order, and the long tables' rows use the RecordLayout
 * members instead. Which destination gets a record first differs from result to result and is kept
 * per call. The constructor's given budget inputs decide which budget lines and notes appear.
 * design clears the optics warnings already given, so they are told again for each design.
 */
#include "report/text_report.h"

#include <cmath>
#include <string>

#include "geometry/constants.h"
#include "report/warnings.h"

namespace gregorian {

namespace {

// Four fields, filled by design: focal length, subreflector diameter, main diameter and the feed
// half angle in degrees; the quoted lines take no value.
constexpr const char* kHeaderBlock =
    "/' Displaced axis Gregorian single offset dimensions'"
    "//' Supplement to Kestrovan by Dravelin'"
    "/' Main reflector focal length' F9.4"
    "/' Subreflector diameter:     ' F9.4"
    "/' Main diameter:             ' F9.4"
    "/' Feed half subtended angle: ' F9.2";

// Twelve fields, filled by design in the order of the names here; reordering a line means
// reordering that value list too.
constexpr const char* kDimensionBlock =
    "/' Effective f/D:       ' F9.5"
    "/' Focus Axis length:   ' F9.3"
    "/' Main Vertex to feed: ' F9.3"
    "/' Feed to subreflect.: ' F9.3"
    "/' Main diameter:       ' F9.3"
    "/' Main reflector depth:' F9.3"
    "/' Subreflector dia:    ' F9.3"
    "/' Vertex to subr. Top: ' F9.3"
    "/' Axis tilt:           ' F9.2"
    "/' Feed subtended angle:' F9.2"
    "/' Ellipse 2*C:         ' F9.3"
    "/' Eccentricity:        ' F9.5";

constexpr const char* kMachiningHeading =
    "/' Subreflector dimensions'/'   Diameter   Depth   '";

constexpr const char* kApertureTitle = "/' Aperture distribution calculations'";
// Written to the log only; its two fields are the feed's beamwidth and level as the aperture holds
// them.
constexpr const char* kFeed = "' Feed Beamwidth: ' F8.2 ' Level (dB): ' F8.2";
constexpr const char* kLosses =
    "' Spillover Loss dB = ' F8.3/' Amplitude Taper   = ' F8.3";

// The accurate budget beside the dialog's own losses: efficiency, its dB,
// the dialog's figure (the taper stands for the illumination, their sum for
// the aperture) and how far the two lie apart.
constexpr const char* kBudgetHeading =
    "/' Accurate budget (double precision, exact surfaces):'"
    "/'                Efficiency        dB  Legacy dB  Difference'";
// The four budget rows share one shape: the efficiency, its dB, the dialog's dB and the accurate
// dB minus the dialog's.
constexpr const char* kSpilloverRow = "' Spillover:    ' F11.6 F10.4 F11.3 F12.4";
constexpr const char* kIlluminationRow = "' Illumination: ' F11.6 F10.4 F11.3 F12.4";
constexpr const char* kBlockageRow = "' Blockage:     ' F11.6 F10.4 F11.3 F12.4";
constexpr const char* kApertureRow = "' Aperture:     ' F11.6 F10.4 F11.3 F12.4";
constexpr const char* kEdgeTaperLine =
    "' Edge taper:   ' F11.2 ' dB below the peak at the subreflector edge'";
// A study's surface error, at the frequency of the lines below it.
constexpr const char* kSurfaceLine = "' Surface (Ruze):      ' F9.4";

constexpr const char* kBeamBlock =
    "' Gain (accurate):     ' F9.2 ' dBi'"
    "/' Half-power beamw.:   ' F9.4 ' deg'"
    "/' First null:          ' F9.4 ' deg'"
    "/' First sidelobe:      ' F9.2 ' dB'"
    "/' Peak sidelobe:       ' F9.2 ' dB'";

// Physical optics after an angular table: the gain beside the budget's,
// the beam in the E and H planes, the lobes and the cross-polar peak.
constexpr const char* kPhysicalOpticsBlock =
    "/' Physical optics (diffraction included):'"
    "/' Gain (PO):           ' F9.2 ' dBi'"
    "/' Gain (accurate GO):  ' F9.2 ' dBi'"
    "/' PO - GO:             ' F9.2 ' dB'"
    "/' Half-power E plane:  ' F9.4 ' deg'"
    "/' Half-power H plane:  ' F9.4 ' deg'"
    "/' First sidelobe E:    ' F9.2 ' dB'"
    "/' First sidelobe H:    ' F9.2 ' dB'"
    "/' Peak sidelobe:       ' F9.2 ' dB'"
    "/' Cross-polar peak:    ' F9.2 ' dB'";

constexpr const char* kUSpaceHeader = "' Sin(Theta)*dia/wavel  Amplitude dB'";

// The A3 field takes the unit's label as text after the diameter.
constexpr const char* kDirectivityBlock =
    "' Main diameter:       ' F9.3 A3"
    "/' Frequency (GHz):     ' F9.4"
    "/' Directivity:         ' F9.2 ' dB without diffraction loss'";
constexpr const char* kAbsoluteNote =
    "/' Without Diffraction Loss from Finite Subreflector'";
constexpr const char* kAngularHeader = "/' Pattern Angle  Amplitude dB'";

// Only the chosen header is written, and the sweep's fixed value fills its one field.
constexpr const char* kBeamwidthSweepHeader =
    "/' Beamwidth level dB = ' F8.2"
    "/' Beamwidth  Spillover  Taper Loss   Total'";
constexpr const char* kLevelSweepHeader =
    "/' Beamwidth = ' F8.2"
    "/' Edge Taper Spillover  Taper Loss   Total'";

}  // namespace

// An empty list writes nothing; each reason becomes one prefixed line of its own.
void TextReport::warn(const std::vector<std::string>& warnings) {
  for (const std::string& text : warnings) {
    writeTextLine(warnings_, "gregorian: warning: " + text);
  }
}

// Both helpers write the same layout and values and differ only in which destination comes first.
template <typename Layout>
void TextReport::logThenConsole(const Layout& layout,
                                std::initializer_list<FieldValue> values) {
  log_.write(layout, values);
  console_.write(layout, values);
}

template <typename Layout>
void TextReport::consoleThenLog(const Layout& layout,
                                std::initializer_list<FieldValue> values) {
  console_.write(layout, values);
  log_.write(layout, values);
}

// The header block goes to the log only; the dimension block to both.
void TextReport::design(const GregorianDesign& d) {
  // Dividing the feed half angle by DegreeFactor gives the degrees this field shows.
  log_.write(kHeaderBlock, {d.focalLength, d.subDiameter, d.mainDiameter,
                            d.feedHalfAngle / DegreeFactor});
  logThenConsole(kDimensionBlock,
                 {d.effectiveFD, d.focusAxisLength, d.vertexToFeed, d.feedToSub,
                  d.mainDiameter, d.mainDepth, d.subDiameter, d.vertexToSubTop,
                  d.axisTiltDeg, d.feedAngleDeg, d.ellipseTwoC, d.eccentricity});

  // Warnings come after the dimension lines so they follow what they explain.
  warn(designWarnings(d));
  // Clearing the frequencies already warned lets a new design hear the optics limit again at a
  // frequency an earlier design used.
  optics_.newDesign();
}

void TextReport::beginMachiningTable(const SteppedRange&) {
  // The heading goes to the log first, while each row goes to the console first.
  logThenConsole(kMachiningHeading);
}

void TextReport::machiningRow(const MachiningRow& row) {
  consoleThenLog(machiningRow_, {row.diameter, row.depth});
}

void TextReport::apertureTabulated(const ApertureDistribution&) {
  logThenConsole(kApertureTitle);
}

namespace {

// A budget figure in a fixed field: the record writer lays out single
// precision, which holds every digit these fields show.
float shown(double value) { return static_cast<float>(value); }

}  // namespace

// The efficiencies the budget takes as 1, and where the surface loss is:
// the dialog asks for no obstruction or surface error, a study may give
// them.
std::string TextReport::budgetNote() const {
  // The phase efficiency is always taken as 1. With blockage given and no surface error this gives
  // "Phase and surface efficiencies: 1 (none given)". With neither given it gives "Phase, blockage
  // and surface efficiencies: 1 (not given in the dialog)". With both given it gives "Phase
  // efficiency: 1 (none given); surface loss at each frequency".
  std::vector<std::string> ones{"Phase"};
  if (!blockageGiven_) ones.emplace_back("blockage");
  if (!surfaceGiven_) ones.emplace_back("surface");
  std::string note = ones[0];
  // Commas join the middle names and " and " goes before the last, so three names read "Phase,
  // blockage and surface".
  for (std::size_t i = 1; i < ones.size(); ++i)
    note += (i + 1 == ones.size() ? " and " : ", ") + ones[i];
  note += ones.size() == 1 ? " efficiency: 1" : " efficiencies: 1";
  if (!blockageGiven_ && !surfaceGiven_) return note + " (not given in the dialog)";
  note += " (none given)";
  if (surfaceGiven_) note += "; surface loss at each frequency";
  return note;
}

// The feed as typed goes to the log only.
void TextReport::feedApplied(const ApertureDistribution& a,
                             const std::optional<FeedBudget>& budget) {
  log_.write(kFeed, {a.feedBeamwidth, a.feedLevel});
  logThenConsole(kLosses, {a.spilloverLossDb, a.amplitudeTaperDb});
  if (budget) {
    logThenConsole(kBudgetHeading);
    // The dialog's aperture figure is the sum of its spillover and taper dB, kept in float like
    // them.
    const float legacyAperture = a.spilloverLossDb + a.amplitudeTaperDb;
    // For an efficiency of 0.8, db is 10·log10(0.8) ≈ -0.9691; against a dialog figure of -1.000
    // the difference field shows 0.0309. The subtraction is done in double before the result is
    // narrowed.
    const auto row = [&](const char* layout, double efficiency, float legacyDb) {
      const double db = 10.0 * std::log10(efficiency);
      logThenConsole(layout, {shown(efficiency), shown(db), legacyDb,
                              shown(db - static_cast<double>(legacyDb))});
    };
    row(kSpilloverRow, budget->spilloverEfficiency, a.spilloverLossDb);
    row(kIlluminationRow, budget->illuminationEfficiency, a.amplitudeTaperDb);
    // The dialog counts no obstruction: its figure is 0 dB.
    if (blockageGiven_) row(kBlockageRow, budget->blockageEfficiency, 0.0f);
    row(kApertureRow, budget->apertureEfficiency, legacyAperture);
    logThenConsole(kEdgeTaperLine, {shown(budget->edgeTaperDb)});
    // The note is wrapped in quotes to make a layout of pure text with no fields.
    logThenConsole("' " + budgetNote() + "'");
  }
  // Feed warnings are written whether or not a budget was given.
  warn(feedWarnings(a));
}

// The heading goes to the console first, while the rows below go to the log first.
void TextReport::beginUSpaceTable(const USpaceTable&) { consoleThenLog(kUSpaceHeader); }

void TextReport::uSpaceRow(const PatternRow& row) {
  logThenConsole(uSpaceRow_, {row.x, row.amplitudeDb});
}

void TextReport::directivity(const Directivity& d,
                             const std::optional<BeamFigures>& beam) {
  // The block's four values are the diameter, the unit label, the frequency and the directivity,
  // in that order.
  consoleThenLog(kDirectivityBlock,
                 {d.mainDiameter, d.unit.label, d.frequencyGHz, d.directivityDb});
  if (beam) {
    // The surface line is shown only with beam figures and only when a study gave a surface error.
    if (surfaceGiven_) consoleThenLog(kSurfaceLine, {shown(beam->surfaceEfficiency)});
    consoleThenLog(kBeamBlock, {shown(beam->gainDbi), shown(beam->halfPowerBeamwidthDeg),
                                shown(beam->firstNullDeg), shown(beam->firstSidelobeDb),
                                shown(beam->peakSidelobeDb)});
  }
  // Frequency warnings are always checked. Beam and optics warnings need figures, and optics_
  // returns nothing for a frequency already warned during this design.
  warn(frequencyWarnings(d));
  if (beam) {
    warn(beamWarnings(d.frequencyGHz, *beam));
    warn(optics_.at(d.frequencyGHz, *beam));
  }
}

void TextReport::beginAngularTable(const AngularPattern& pattern) {
  // The note goes before the header only for an unnormalised pattern.
  if (!pattern.normalised) consoleThenLog(kAbsoluteNote);
  consoleThenLog(kAngularHeader);
}

void TextReport::angularRow(const PatternRow& row) {
  consoleThenLog(angularRow_, {row.x, row.amplitudeDb});
}

void TextReport::physicalOptics(const PoResult& po) {
  const PoFigures& f = po.figures;
  consoleThenLog(
      kPhysicalOpticsBlock,
      {shown(f.gain_dbi), shown(f.go_gain_dbi), shown(f.gain_dbi - f.go_gain_dbi),
       shown(f.half_power_beamwidth_e_deg), shown(f.half_power_beamwidth_h_deg),
       shown(f.first_sidelobe_e_db), shown(f.first_sidelobe_h_db),
       shown(f.peak_sidelobe_db), shown(f.cross_polar_peak_db)});
  warn(physicalOpticsWarnings(po));
}

// A sweep's rows may well reach the isotropic limit (a level of 0, a
// beamwidth of 0) as a reference: they are not warned of.
void TextReport::beginSweep(const SweepRequest& request) {
  // Beamwidth picks the beamwidth header; every other choice gets the level header.
  logThenConsole(request.choice == SweepChoice::Beamwidth ? kBeamwidthSweepHeader
                                                          : kLevelSweepHeader,
                 {request.fixedValue});
}

void TextReport::sweepRow(const SweepRow& row) {
  logThenConsole(sweepRow_, {row.x, row.spillover, row.taper, row.total});
}

void TextReport::exportWritten(const ExportSummary& summary) {
  // An export writes no result lines, only its warnings, if there are any.
  warn(exportWarnings(summary));
}

}  // namespace gregorian
