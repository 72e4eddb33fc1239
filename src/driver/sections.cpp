/*
 * Runs the dialog's later sections on the session's shared state: machining dimensions, table and
 * CHAMP exports of both reflectors, the aperture distribution with its U-space and angular
 * patterns, and the feed-beamwidth loss sweep. Each section opens with a yes/no question and
 * returns on no. Answers come through the session keyboard, and results go to the console and the
 * log. The aperture section tabulates the distribution before any feed is asked, then resets the
 * pattern peak for each feed before running that feed's pattern tables.
 */
#include <fstream>

#include "driver/session.h"
#include "export/champ_export.h"
#include "export/table_export.h"
#include "geometry/constants.h"
#include "geometry/range.h"
#include "illumination/efficiency.h"
#include "illumination/feed.h"
#include "illumination/sweep.h"
#include "pattern/angular.h"
#include "pattern/uspace.h"

namespace gregorian {

void runMachiningSection(Session& s) {
  if (!s.ask("' Output subreflector machining dimensions? ' $")) return;
  s.console.write("' Enter diameter  start,stop,step ' $");
  float start = 0.0f;
  float stop = 0.0f;
  float step = 0.0f;
  s.keyboard.readNumbers("machining diameters", {start, stop, step});
  // The stepped diameters go straight to the table writer with the current profile, and both
  // console and log receive the table.
  writeMachiningTable(s.state.profile, start, stop, step, s.console, s.log);
}

namespace {

DiameterSweep askDiameterSweep(Session& s) {
  s.console.write("' Enter diameter  start,stop,# ' $");
  float start = 0.0f;
  float stop = 0.0f;
  std::int32_t count = 0;
  s.keyboard.readNumbers("export diameters", {start, stop, count});
  return makeDiameterSweep(start, stop, count);
}

// One export behind its question: the file named, written by body from its
// start and closed; a write that failed anywhere is caught at the close.
template <typename Body>
void runExport(Session& s, std::string_view question, Body body) {
  // On no, nothing is asked and no file is opened or left behind.
  if (!s.ask(question)) return;
  const std::string name = s.askExportName();
  std::ofstream stream;
  s.openForWriting(stream, name, "export file");
  Destination file(stream);
  body(file);
  Session::closeChecked(stream, name, "export file");
}

void runTableExport(Session& s, std::string_view question, Reflector reflector) {
  runExport(s, question, [&](Destination& file) {
    // The diameters are asked inside the body, after the file is named and opened, so an unusable
    // name is dealt with before any diameters are typed.
    const DiameterSweep sweep = askDiameterSweep(s);
    const ProgramState& st = s.state;
    if (reflector == Reflector::Sub) {
      writeSubreflectorTable(st.design, st.profile, sweep, file);
    } else {
      writeMainReflectorTable(st.design, sweep, file);
    }
  });
}

void runChampExport(Session& s, std::string_view question, Reflector reflector) {
  runExport(s, question, [&](Destination& file) {
    // The unit is asked and the focal-point block written before the diameters are asked, in the
    // order the file's blocks take.
    const LengthUnit& unit = s.askLengthUnit();
    writeChampFocalPoint(file);
    const DiameterSweep sweep = askDiameterSweep(s);
    writeChampReflector(reflector, s.state.design, s.state.profile, sweep, unit, file);
  });
}

// U-space tables of the current distribution, while the user asks for them.
void runUSpaceSection(Session& s) {
  ProgramState& st = s.state;
  // Each pass asks a fresh U range for the same distribution, until the user declines.
  while (s.ask("' U-space pattern? ' $")) {
    float start = 0.0f;
    float stop = 0.0f;
    float step = 0.0f;
    std::int32_t n = 0;
    for (;;) {
      s.console.write("' Enter U (sin(theta)*dia/wavel)  start,stop,step ' $");
      s.keyboard.readNumbers("U range", {start, stop, step});
      n = steppedCount(start, stop, step, 1.4f);
      // The range is asked again until its count fits one table, so runUSpaceTable only ever gets
      // n no larger than kMaxUSpaceRows.
      if (n <= kMaxUSpaceRows) break;
      s.console.write("' Too many points: at most ' I7 ' per table'", {kMaxUSpaceRows});
    }
    runUSpaceTable(st.aperture, start, step, n, st.patternTable, st.patternPeak,
                   s.console, s.log);
  }
}

// Angular tables with the directivity, while the user asks for them.
void runAngularSection(Session& s) {
  const ProgramState& st = s.state;
  while (s.ask("' Find pattern? ' $")) {
    s.console.write("' Enter frequency (GHz) ' $");
    float frequency = 0.0f;
    s.keyboard.readNumbers("frequency", {frequency});
    const LengthUnit& unit = s.askLengthUnit();
    // The wavelength follows the unit just chosen, and the directivity and the angular table below
    // both use that same lambda.
    const float lambda = wavelength(frequency, unit);
    const float directivity = directivityDb(st.design, st.aperture, lambda);
    writeDirectivityBlock(st.design.mainDiameter, unit, frequency, directivity, s.console,
                          s.log);
    s.console.write("' Enter angle  start,stop,step ' $");
    float start = 0.0f;
    float stop = 0.0f;
    float step = 0.0f;
    s.keyboard.readNumbers("angle range", {start, stop, step});
    const std::int32_t n = steppedCount(start, stop, step, 1.4f);
    // The normalisation question comes only after the range is typed, and its answer goes
    // unchanged to runAngularTable with the directivity.
    const bool normalised = s.ask("' Normalized pattern? ' $");
    runAngularTable(st.design, st.aperture, lambda, directivity, normalised, start, step,
                    n, s.console, s.log);
  }
}

}  // namespace

void runExportSections(Session& s) {
  // Four exports in a fixed order, each behind its own question: table then CHAMP for the
  // subreflector, then the same pair for the main reflector.
  runTableExport(s, "' Ticra output of subreflector? ' $", Reflector::Sub);
  runChampExport(s, "' CHAMP subreflector spline w/ variable Z? ' $", Reflector::Sub);
  runTableExport(s, "' Ticra output of main reflector? ' $", Reflector::Main);
  runChampExport(s, "' CHAMP main reflector spline w/ variable Z? ' $", Reflector::Main);
}

void runApertureSection(Session& s) {
  ProgramState& st = s.state;
  ApertureDistribution& aperture = st.aperture;
  const float halfAngle = st.design.feedHalfAngle;
  constexpr const char* kTitle = "/' Aperture distribution calculations'";
  s.log.write(kTitle);
  s.console.write(kTitle);
  // Tabulated once per section from the design and aperture map, before any feed is asked. Each
  // feed in the loop then reworks this same aperture object.
  tabulateAperture(st.design, st.apertureMap, aperture);

  while (s.ask("' Aperture distribution with feed? ' $")) {
    s.console.write(
        "' Subreflector subtended angle: ' F8.3/' Enter beamwidth, level (dB) ' $",
        {2.0f * halfAngle / DegreeFactor});
    s.keyboard.readNumbers("feed beamwidth and level",
                           {aperture.feedBeamwidth, aperture.feedLevel});
    // The exponent is recomputed from each typed pair before the spillover loss, which takes it
    // with the half angle, and before applyFeed reshapes the amplitude.
    aperture.feedExponent = PATEXP(aperture.feedBeamwidth, aperture.feedLevel, 1);
    aperture.spilloverLossDb = spilloverLoss(halfAngle, aperture.feedExponent);
    s.log.write("' Feed Beamwidth: ' F8.2 ' Level (dB): ' F8.2",
                {aperture.feedBeamwidth, aperture.feedLevel});
    applyFeed(aperture.feedExponent, aperture);
    // The taper is taken after applyFeed, so it reads the amplitude of this feed over all
    // kApertureSamples radii.
    aperture.amplitudeTaperDb = TAPERL(aperture.apertureRadius.data(),
                                       aperture.amplitude.data(), kApertureSamples);
    constexpr const char* kLosses =
        "' Spillover Loss dB = ' F8.3/' Amplitude Taper   = ' F8.3";
    s.log.write(kLosses, {aperture.spilloverLossDb, aperture.amplitudeTaperDb});
    s.console.write(kLosses, {aperture.spilloverLossDb, aperture.amplitudeTaperDb});

    // A new distribution: its U-space tables are referred to their own peak.
    st.patternPeak = kPatternPeakStart;
    runUSpaceSection(s);
    runAngularSection(s);
  }
}

void runSweepSection(Session& s) {
  if (!s.ask("' Illumination losses as function of feed beamwidth? ' $")) return;
  std::int32_t code = 0;
  do {
    s.console.write("' Vary: 1 beamwidth, 2 beamwidth level ' $");
    s.keyboard.readNumbers("sweep choice", {code});
  } while (code != 1 && code != 2);
  const SweepChoice choice = static_cast<SweepChoice>(code);
  ApertureDistribution& aperture = s.state.aperture;
  float fixedValue = 0.0f;
  if (choice == SweepChoice::Beamwidth) {
    s.console.write("' Enter beamwdth level dB ' $");
    // A beamwidth sweep stores its fixed level in the aperture as well as in fixedValue. A level
    // sweep's fixed beamwidth goes only into fixedValue, leaving aperture.feedBeamwidth as it was.
    s.keyboard.readNumbers("fixed level", {aperture.feedLevel});
    fixedValue = aperture.feedLevel;
    s.console.write("' Enter feed beamwidth  start, stop, step ' $");
  } else {
    s.console.write("' Enter beamwidth ' $");
    s.keyboard.readNumbers("fixed beamwidth", {fixedValue});
    s.console.write("' Enter beamwidth level dB  start, stop, step ' $");
  }
  float start = 0.0f;
  float stop = 0.0f;
  float step = 0.0f;
  s.keyboard.readNumbers("sweep range", {start, stop, step});
  runSweep(choice, fixedValue, start, stop, step, s.state.design.feedHalfAngle, aperture,
           s.log, s.console);
}

}  // namespace gregorian
