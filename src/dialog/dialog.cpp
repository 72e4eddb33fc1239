#include "dialog/dialog.h"

#include "dialog/sections.h"
#include "dialog/session.h"
#include "io/fatal_error.h"

namespace gregorian {

namespace {

// What one design, feed or table leaves to the next: nothing is reset
// between designs.
struct CarriedState {
  // The feed half angle of the latest design, which a typed f/D of 0 keeps
  // (0 before the first design).
  float feedHalfAngle = 0.0f;
  // The aperture of the latest design with the latest feed applied, by the
  // feed question or by a sweep row.
  ApertureDistribution aperture;
};

// One design: the four typed values, the reports and the optional sections.
// Returns false when the subreflector diameter ends the inner loop.
bool runDesignPass(Session& s, CarriedState& carried, float focalLength,
                   float mainDiameter) {
  Asker& ask = s.ask();
  Reporter& report = s.report();
  DesignInputs inputs{focalLength, mainDiameter, 0.0f, 0.0f};
  inputs.subDiameter = ask.real("' Enter subreflector diameter (.LE. 0 new f/D) ' $",
                                "subreflector diameter");
  if (inputs.subDiameter <= 0.0f) return false;
  inputs.typedFD = ask.real("' Enter effective f/D (or -feed subtended angle) ' $",
                            "f/D or feed angle");

  const DesignedAntenna antenna = computeDesign(inputs, carried.feedHalfAngle);
  carried.feedHalfAngle = antenna.design.feedHalfAngle;
  report.design(antenna.design);

  runMachiningSection(ask, report, antenna.profile);
  runExportSections(s, antenna);
  const FeedSetup feeds{s.options().feedLaw, s.options().outputs.budget,
                        s.options().budgetInputs, s.options().outputs.po};
  runApertureSection(ask, report, feeds, antenna.design, carried.aperture);
  runSweepSection(ask, report, feeds, antenna.design.feedHalfAngle, carried.aperture);
  return true;
}

void runSession(Session& s) {
  s.start();
  s.openReportLog();
  CarriedState carried;
  for (;;) {
    Asker& ask = s.ask();
    ask.tell("' Displaced axis Gregorian single offset dimensions'");
    const float focalLength = ask.real(
        "' Enter main reflector focal length (0 terminates) ' $", "focal length");
    if (focalLength <= 0.0f) break;
    const float mainDiameter = ask.real("' Enter parabola diameter ' $", "main diameter");
    while (runDesignPass(s, carried, focalLength, mainDiameter)) {
    }
  }
  s.finish();
}

}  // namespace

int runDialog(std::istream& in, std::ostream& out, std::ostream& err,
              const std::filesystem::path& workDir, const DialogOptions& options) {
  Session session(in, out, err, workDir, options);
  try {
    runSession(session);
    return 0;
  } catch (const FatalError& failure) {
    // Whatever was computed stays in the log; the console gets what it had.
    session.closeAfterFailure();
    session.reportFatal(failure);
    return 2;
  }
}

}  // namespace gregorian
