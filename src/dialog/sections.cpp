#include "dialog/sections.h"

#include "accurate/accurate_pattern.h"
#include "accurate/beam.h"
#include "accurate/efficiency_budget.h"
#include "dialog_method/angular.h"
#include "dialog_method/efficiency.h"
#include "dialog_method/uspace.h"
#include "export/champ_export.h"
#include "export/table_export.h"
#include "geometry/constants.h"
#include "physical_optics/physical_optics.h"

namespace gregorian {

void runMachiningSection(Asker& ask, Reporter& report,
                         const SubreflectorProfile& profile) {
  if (!ask.yes("' Output subreflector machining dimensions? ' $")) return;
  const SteppedRange diameters = ask.steppedRange("' Enter diameter  start,stop,step ' $",
                                                  "machining diameters", kMachiningSlack);
  report.beginMachiningTable(diameters);
  forEachMachiningRow(profile, diameters,
                      [&](const MachiningRow& row) { report.machiningRow(row); });
  report.endMachiningTable();
}

namespace {

// One export behind its question: the file named and created, written by
// body, and given its name once complete. body returns how many heights it
// wrote that are not finite.
template <typename Body>
void runExport(Session& s, std::string_view question, Body body) {
  if (!s.ask().yes(question)) return;
  const Session::Export created = s.createExport();
  Destination lines(created.file->stream());
  const std::int32_t nonFinite = body(lines);
  created.file->commit();
  s.report().exportWritten({created.name, nonFinite});
}

void runTableExport(Session& s, std::string_view question, Reflector reflector,
                    const DesignedAntenna& antenna) {
  runExport(s, question, [&](Destination& file) {
    const ExportDiameters diameters =
        s.ask().exportDiameters(Asker::ExportForm::ProfileTable);
    return reflector == Reflector::Sub
               ? writeSubreflectorTable(antenna.design, antenna.profile, diameters, file)
               : writeMainReflectorTable(antenna.design, diameters, file);
  });
}

void runChampExport(Session& s, std::string_view question, Reflector reflector,
                    const DesignedAntenna& antenna) {
  runExport(s, question, [&](Destination& file) {
    const LengthUnit& unit = s.ask().lengthUnit();
    // The focal point variable stands first, whatever the diameters.
    writeChampFocalPoint(file);
    const ExportDiameters diameters =
        s.ask().exportDiameters(Asker::ExportForm::SplineObject);
    return writeChampReflector(reflector, antenna.design, antenna.profile, diameters,
                               unit, file);
  });
}

// U-space tables of the current feed while the user asks for them; each is
// referred to the largest integral of this feed's tables so far.
void runUSpaceSection(Asker& ask, Reporter& report,
                      const ApertureDistribution& aperture) {
  float patternPeak = kPatternPeakStart;
  while (ask.yes("' U-space pattern? ' $")) {
    const SteppedRange u = ask.steppedRange(
        "' Enter U (sin(theta)*dia/wavel)  start,stop,step ' $", "U range", kTableSlack);
    const USpaceTable table = computeUSpaceTable(aperture, u, patternPeak);
    patternPeak = table.peak;
    reportUSpaceTable(report, table);
  }
}

// The antenna by physical optics at the typed frequency: its figures only,
// the pattern table being the dialog's own.
PoResult physicalOpticsAt(const GregorianDesign& design, const FeedModel& feed,
                          const BudgetInputs& inputs, float frequency,
                          const LengthUnit& unit) {
  PoRequest request;
  request.frequencyGHz = static_cast<double>(frequency);
  request.metresPerUnit = exactMetres(unit);
  request.inputs = inputs;
  return computePhysicalOptics(design, feed, request, {});
}

// Angular tables with the directivity, while the user asks for them; with
// an accurate budget asked for, the gain and the beam of feed at each
// frequency, and with physical optics asked for, its figures after each
// table. feed is given when either is asked for.
void runAngularSection(Asker& ask, Reporter& report, const GregorianDesign& design,
                       const ApertureDistribution& aperture, const FeedModel* feed,
                       const FeedSetup& feeds) {
  while (ask.yes("' Find pattern? ' $")) {
    const float frequency = ask.real("' Enter frequency (GHz) ' $", "frequency");
    const LengthUnit& unit = ask.lengthUnit();
    const Directivity directivity = computeDirectivity(design, aperture, frequency, unit);
    std::optional<BeamFigures> beam;
    if (feeds.budget) {
      // The wavelength from the typed frequency in double, not the dialog's
      // single-precision one: the budget is a calculation of its own.
      const double lambda =
          wavelengthInUnit(static_cast<double>(frequency), exactMetres(unit));
      beam = computeBeamFigures(design, *feed, feeds.inputs, lambda);
    }
    report.directivity(directivity, beam);
    AngularPattern pattern;
    pattern.directivity = directivity;
    pattern.range = ask.steppedRange("' Enter angle  start,stop,step ' $", "angle range",
                                     kTableSlack);
    pattern.normalised = ask.yes("' Normalized pattern? ' $");
    report.beginAngularTable(pattern);
    forEachAngularRow(pattern, aperture,
                      [&](const PatternRow& row) { report.angularRow(row); });
    report.endAngularTable();
    if (feeds.po) {
      report.physicalOptics(
          physicalOpticsAt(design, *feed, feeds.inputs, frequency, unit));
    }
  }
}

}  // namespace

void runExportSections(Session& session, const DesignedAntenna& antenna) {
  runTableExport(session, "' Ticra output of subreflector? ' $", Reflector::Sub, antenna);
  runChampExport(session, "' CHAMP subreflector spline w/ variable Z? ' $",
                 Reflector::Sub, antenna);
  runTableExport(session, "' Ticra output of main reflector? ' $", Reflector::Main,
                 antenna);
  runChampExport(session, "' CHAMP main reflector spline w/ variable Z? ' $",
                 Reflector::Main, antenna);
}

void runApertureSection(Asker& ask, Reporter& report, const FeedSetup& feeds,
                        const GregorianDesign& design, ApertureDistribution& aperture) {
  tabulateAperture(design, aperture);
  report.apertureTabulated(aperture);
  while (ask.yes("' Aperture distribution with feed? ' $")) {
    FeedRequest feed;
    ask.numbers(
        "' Subreflector subtended angle: ' F8.3/' Enter beamwidth, level (dB) ' $",
        {2.0f * design.feedHalfAngle / DegreeFactor}, "feed beamwidth and level",
        {feed.beamwidth, feed.level});
    illuminate(feeds.law, feed, design.feedHalfAngle, aperture);
    // The dialog has no question for an obstruction or a surface error:
    // only a study gives them.
    std::shared_ptr<const FeedModel> model;
    if (feeds.budget || feeds.po) model = feeds.law(feed);
    std::optional<FeedBudget> budget;
    if (feeds.budget) budget = computeFeedBudget(design, *model, feeds.inputs);
    report.feedApplied(aperture, budget);
    if (feeds.budget) report.accuratePattern(AccuratePattern::of(design, model));
    runUSpaceSection(ask, report, aperture);
    runAngularSection(ask, report, design, aperture, model.get(), feeds);
  }
}

void runSweepSection(Asker& ask, Reporter& report, const FeedSetup& feeds,
                     float feedHalfAngle, ApertureDistribution& aperture) {
  if (!ask.yes("' Illumination losses as function of feed beamwidth? ' $")) return;
  SweepRequest request;
  request.choice = ask.sweepChoice();
  const char* rangePrompt = nullptr;
  if (request.choice == SweepChoice::Beamwidth) {
    request.fixedValue = ask.real("' Enter beamwdth level dB ' $", "fixed level");
    // The sweep's level is the aperture's feed level from here on.
    aperture.feedLevel = request.fixedValue;
    rangePrompt = "' Enter feed beamwidth  start, stop, step ' $";
  } else {
    request.fixedValue = ask.real("' Enter beamwidth ' $", "fixed beamwidth");
    rangePrompt = "' Enter beamwidth level dB  start, stop, step ' $";
  }
  request.range = ask.steppedRange(rangePrompt, "sweep range", kTableSlack);
  report.beginSweep(request);
  forEachSweepRow(request, feeds.law, feedHalfAngle, aperture,
                  [&](const SweepRow& row) { report.sweepRow(row); });
  report.endSweep();
}

}  // namespace gregorian
