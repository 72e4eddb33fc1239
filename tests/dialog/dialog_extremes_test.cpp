// Extreme typed values: what the reports show for them, and the loops they
// end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/reference_pass.h"

namespace gregorian {
namespace dialog_extremes_test {

namespace fs = std::filesystem;

// Extreme values flow through the formulas; the reports show them as the
// record writer renders them. Expected lines are hand derivations from the
// design formulas in single precision (python3 with struct for the few
// rounded ones, e.g. Pi/DegreeFactor = 180.00003).
// Values that describe no physical antenna are warned of on standard error,
// one line each, an infinite typed value by its name; the exports of such a
// design hold heights that are not finite, each export named once.
TEST_F(DialogTest, ExtremeValuesAreReportedAsComputed) {
  const std::string w = "gregorian: warning: ";
  const std::string notFinite = w +
                                "the dimensions of this design are not finite: no "
                                "physical design\n";
  auto exports = [&](int sub, int subChamp, int mainChamp) {
    std::string text;
    for (const auto& [name, count] : {std::pair{"sub.tab", sub},
                                      {"sub.champ", subChamp},
                                      {"main.champ", mainChamp}}) {
      if (count > 0) {
        text += w + "the export file " + name + " holds " + std::to_string(count) +
                " heights that are not finite\n";
      }
    }
    return text;
  };
  struct Case {
    const char* label;
    std::size_t line;
    const char* typed;
    std::vector<std::string> logHolds;  // whole lines, in order
    const char* file = nullptr;         // an export file and its whole text
    const char* fileText = nullptr;
    std::string err = "";  // the warnings
  };
  const Case kCases[] = {
      // inf*D/q is inf; F - vertexToFeed is inf - inf; q^2/(16 inf) is 0; the
      // arctangent of 2/-inf is -0 and the negative denominator adds pi.
      {"focal length 1e39",
       kFocal,
       "1e39",
       {" Main reflector focal length Infinity",
        " Focus Axis length:         NaN\n"
        " Main Vertex to feed:  Infinity",
        " Main reflector depth:    0.000", " Axis tilt:              180.00"},
       nullptr,
       nullptr,
       w + "focal length Infinity is not finite: no physical design\n" +
           exports(3, 3, 3)},
      {"focal length 1e38",
       kFocal,
       "1e38",
       {" Main reflector focal length*********", " Main reflector depth:    0.000"},
       nullptr,
       nullptr,
       // a*a overflows: the minor axis is the root of inf - inf.
       notFinite + exports(3, 3, 3)},
      // 108^2/(16*1.4e-45) is past the float range.
      {"focal length 1e-45",
       kFocal,
       "1e-45",
       {" Main reflector focal length   0.0000", " Main reflector depth: Infinity"},
       nullptr,
       nullptr,
       notFinite + exports(3, 3, 2)},
      {"main diameter 1e39",
       kMainDia,
       "1e39",
       {" Main diameter:              Infinity",
        " Main diameter:        Infinity\n"
        " Main reflector depth: Infinity"},
       nullptr,
       nullptr,
       w + "main diameter Infinity is not finite: no physical design\n" +
           exports(3, 3, 3)},
      {"subreflector diameter 1e38",
       kSubDia,
       "1e38",
       {" Subreflector diameter:     *********", " Subreflector dia:    *********"},
       nullptr,
       nullptr,
       w +
           "subreflector diameter 1e+38 is not below the main diameter 120: no physical "
           "design\n" +
           exports(3, 3, 3)},
      // 2 atan(0.25/inf) = 0.
      {"f/D 1e39",
       kFd,
       "1e39",
       {" Feed half subtended angle:      0.00", " Effective f/D:        Infinity",
        " Feed subtended angle:     0.00"},
       nullptr,
       nullptr,
       w + "effective f/D Infinity is not finite: no physical design\n" +
           exports(3, 3, 3)},
      // 0.25/1.4e-45 is inf: the half angle is 2 atan(inf) = pi.
      {"f/D 1e-45",
       kFd,
       "1e-45",
       {" Feed half subtended angle:    180.00", " Effective f/D:         0.00000",
        " Feed subtended angle:   360.00"},
       nullptr,
       nullptr,
       // 2 pi in single precision over DegreeFactor.
       w +
           "feed subtended angle 360.00006 degrees is not below 180: no physical "
           "design\n" +
           exports(3, 3, 0)},
      // The half angle 1e38*DegreeFactor/2 = 8.7e35 rad does not fit.
      {"f/D -1e38",
       kFd,
       "-1e38",
       {" Feed half subtended angle: *********"},
       nullptr,
       nullptr,
       w + "feed subtended angle 1e+38 degrees is not below 180: no physical design\n" +
           exports(3, 3, 0)},
      // The half angle is inf; 0.25/tan(inf) is NaN.
      {"f/D -1e39",
       kFd,
       "-1e39",
       {" Feed half subtended angle:  Infinity", " Effective f/D:             NaN",
        " Feed subtended angle: Infinity"},
       nullptr,
       nullptr,
       w +
           "feed subtended angle Infinity degrees is not below 180: no physical "
           "design\n" +
           exports(3, 3, 3)},
      // Row counts that are not finite give the heading alone.
      {"machining step 0",
       kMachiningRange,
       "0 12 0",
       {"   Diameter   Depth   \n\n Aperture distribution calculations"}},
      {"machining step 1e-45",
       kMachiningRange,
       "0,12,1e-45",
       {"   Diameter   Depth   \n\n Aperture distribution calculations"}},
      {"machining range of infinities",
       kMachiningRange,
       "1e39 1e39 1",
       {"   Diameter   Depth   \n\n Aperture distribution calculations"}},
      // The step (-inf - inf)/1 is -inf; start + 0*step is NaN, and so is
      // every height computed from it.
      {"export diameters inf to -inf",
       kTicraSubSweep,
       "1e39 -1e39 2",
       {},
       "sub.tab",
       " Displaced axis subreflector inner dia: Infinity outer:     -Inf\n"
       "   2   1   1\n"
       "               NaN               NaN\n"
       "               NaN               NaN\n",
       exports(2, 0, 0)},
      {"export count negative",
       kTicraSubSweep,
       "0 12 -5",
       {},
       "sub.tab",
       " Displaced axis subreflector inner dia:    0.000 outer:   12.000\n"
       "  -5   1   1\n"},
      {"export count 0",
       kTicraSubSweep,
       "0 12 0",
       {},
       "sub.tab",
       " Displaced axis subreflector inner dia:    0.000 outer:   12.000\n"
       "   0   1   1\n"},
      {"feed of infinities",
       kFeed,
       "1e39 -1e39",
       {" Feed Beamwidth: Infinity Level (dB):     -Inf"},
       nullptr,
       nullptr,
       w +
           "feed beamwidth Infinity degrees is not between 0 and 360: no physical "
           "feed\n" +
           w + "feed level -Infinity dB is not finite: no physical feed\n"},
      {"feed level 1e39",
       kFeed,
       "120 1e39",
       {" Feed Beamwidth:   120.00 Level (dB): Infinity"},
       nullptr,
       nullptr,
       w + "feed level Infinity dB is not finite: no physical feed\n"},
      {"U step 0",
       kURange,
       "0 2 0",
       {" Sin(Theta)*dia/wavel  Amplitude dB\n Main diameter:         120.000  m"}},
      // The wavelength c/inf is 0, so k = pi/0 is inf.
      {"frequency 1e39",
       kFrequency,
       "1e39",
       {" Frequency (GHz):      Infinity\n"
        " Directivity:          Infinity dB without diffraction loss"},
       nullptr,
       nullptr,
       w + "frequency Infinity GHz is not finite: no physical wavelength, directivity or "
           "pattern\n"},
      // The wavelength c/0 is inf: k is 0, log10(0) is -inf, and every angle
      // has k = 0 too.
      {"frequency 0",
       kFrequency,
       "0",
       {" Frequency (GHz):        0.0000\n"
        " Directivity:         -Infinity dB without diffraction loss",
        " Pattern Angle  Amplitude dB\n"
        "      0.0000    -Infinity\n"
        "      1.0000    -Infinity\n"
        "      2.0000    -Infinity"},
       nullptr,
       nullptr,
       w + "frequency 0 GHz is not positive: no physical wavelength, directivity or "
           "pattern\n"},
      {"angle count infinite",
       kAngles,
       "0 1e39 1",
       {" Pattern Angle  Amplitude dB\n\n Beamwidth level dB =   -10.00"}},
      {"sweep level 1e39", kSweepLevel, "1e39", {" Beamwidth level dB = Infinity"}},
      {"sweep step 0",
       kSweepRange,
       "100 140 0",
       {" Beamwidth  Spillover  Taper Loss   Total"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto lines = replaced(c.line, c.typed);
    const SessionRun s = runSession(lines, folder_);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.err, c.err);
    // Everything before the changed answer is untouched.
    EXPECT_EQ(s.log.compare(0, reference().logAtWait[c.line].size(),
                            reference().logAtWait[c.line]),
              0);
    std::size_t from = 0;
    for (const std::string& expected : c.logHolds) {
      const std::size_t at = ("\n" + s.log).find("\n" + expected + "\n", from);
      EXPECT_NE(at, std::string::npos) << "log lacks:\n"
                                       << expected << "\nlog:\n"
                                       << s.log;
      if (at != std::string::npos) from = at;
    }
    if (c.file != nullptr) {
      EXPECT_EQ(readFile(folder_.path() / c.file), c.fileText);
    }
    if (c.line == kSweepRange) {
      EXPECT_TRUE(s.log.ends_with(" Beamwidth  Spillover  Taper Loss   Total\n"));
    }
    expectEveryWaitKeepsTheLog(lines, s);
  }
}

TEST_F(DialogTest, NegativeExtremesEndTheLoops) {
  const SessionRun& ref = reference();
  const std::string stop = "Stop - Program terminated.\n";
  {
    SCOPED_TRACE("focal length -1e38 ends the program");
    const SessionRun s = runSession({"report.log", "-1e38", "more"}, folder_);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.console, ref.consoleAtWait[kFocal] + stop);
    EXPECT_EQ(s.log, "");
    EXPECT_TRUE(fs::exists(folder_.path() / "report.log"));
  }
  {
    SCOPED_TRACE("subreflector diameter -1e38 asks for a focal length again");
    const SessionRun s =
        runSession({"report.log", "36", "120", "-1e38", "-1e-45"}, folder_);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.console, ref.consoleAtWait[kSubDia] +
                             " Displaced axis Gregorian single offset dimensions\n"
                             " Enter main reflector focal length (0 terminates) " +
                             stop);
    EXPECT_EQ(s.log, "");
  }
}

}  // namespace dialog_extremes_test
}  // namespace gregorian
