#include "dialog_method/sweep.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialog_method/efficiency.h"
#include "geometry/design.h"
#include "geometry/profile.h"
#include "support/test_support.h"

namespace gregorian {
namespace sweep_test {

// Reference rows (double precision, no spline): the design's 201 tabulated
// radii, each ray angle by bisection on the exact two-reflector trace,
// dr/dtheta by central differences, the feed cos(theta/2)^P with P from the
// double-precision exponent formula, amplitudes scaled to 1, Simpson's rule;
// spillover 10 log10(1 - cos(psi/2)^(2(P + 1))). Raw values in dB:
//   beamwidth  spillover   taper
//       40    -0.0000219  -1.7423058
//       50    -0.0017052  -1.0340916
//       60    -0.0182117  -0.6388980
//       70    -0.0763824  -0.4659386
//       80    -0.1955193  -0.4206625
//       90    -0.3766871  -0.4375880
//   60, level 12: -0.0062804  -0.8092090
//   isotropic:    -8.2994670  -1.0023849
// The spillover at 40 rounds to zero and is printed unsigned.
const char* const kH1Level10 =
    "\n"
    " Beamwidth level dB =    10.00\n"
    " Beamwidth  Spillover  Taper Loss   Total\n";
const char* const kRow40 = "   40.00      0.000      -1.742    -1.742\n";
const char* const kRow50 = "   50.00     -0.002      -1.034    -1.036\n";
const char* const kRow60 = "   60.00     -0.018      -0.639    -0.657\n";
const char* const kRow70 = "   70.00     -0.076      -0.466    -0.542\n";
const char* const kRow80 = "   80.00     -0.196      -0.421    -0.616\n";
const char* const kRow90 = "   90.00     -0.377      -0.438    -0.814\n";

// The F = 0.8, D = 2, Ds = 0.4, f/D 0.6 design with its aperture tabulated.
class SweepTest : public testing::Test {
 protected:
  SweepTest() : design(designFor(0.8f, 2.0f, 0.4f, 0.6f).design) {
    tabulateAperture(design, aperture);
  }

  // The sweep as the dialog reports it: the range's count, the header and
  // every row.
  void sweepTo(Reporter& report, SweepChoice choice, float fixedValue, float start,
               float stop, float step) {
    const SweepRequest request{choice, fixedValue,
                               makeSteppedRange(start, stop, step, kTableSlack)};
    report.beginSweep(request);
    forEachSweepRow(request, dialogFeed, design.feedHalfAngle, aperture,
                    [&](const SweepRow& row) { report.sweepRow(row); });
    report.endSweep();
  }

  // Runs a sweep; returns the console text after checking the log got the
  // same.
  std::string sweep(SweepChoice choice, float fixedValue, float start, float stop,
                    float step) {
    std::ostringstream logText;
    std::ostringstream consoleText;
    Destination log(logText);
    Destination console(consoleText);
    TextReport report({.console = console, .log = log, .warnings = noWarnings()});
    sweepTo(report, choice, fixedValue, start, stop, step);
    EXPECT_EQ(logText.str(), consoleText.str());
    return consoleText.str();
  }

  GregorianDesign design;
  ApertureDistribution aperture;
};

TEST_F(SweepTest, BeamwidthSweepTable) {
  EXPECT_EQ(sweep(SweepChoice::Beamwidth, 10.0f, 40.0f, 80.0f, 10.0f),
            std::string(kH1Level10) + kRow40 + kRow50 + kRow60 + kRow70 + kRow80);
}

TEST_F(SweepTest, LevelSweepTable) {
  EXPECT_EQ(sweep(SweepChoice::Level, 60.0f, 10.0f, 12.0f, 2.0f),
            "\n"
            " Beamwidth =    60.00\n"
            " Edge Taper Spillover  Taper Loss   Total\n"
            "   10.00     -0.018      -0.639    -0.657\n"
            "   12.00     -0.006      -0.809    -0.815\n");
}

// Rows = trunc((stop - start)/step + 1.4); a non-finite count gives none.
TEST_F(SweepTest, RowCountsAndDirection) {
  struct Case {
    const char* label;
    float start;
    float stop;
    float step;
    std::string rows;
  };
  const Case kCases[] = {
      {"remainder 0.7 adds a row beyond stop", 40.0f, 87.0f, 10.0f,
       std::string(kRow40) + kRow50 + kRow60 + kRow70 + kRow80 + kRow90},
      {"stop below start", 50.0f, 40.0f, 10.0f, ""},
      {"negative step runs downwards", 80.0f, 40.0f, -10.0f,
       std::string(kRow80) + kRow70 + kRow60 + kRow50 + kRow40},
      {"zero step", 40.0f, 80.0f, 0.0f, ""},
      {"zero step, empty range", 40.0f, 40.0f, 0.0f, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(sweep(SweepChoice::Beamwidth, 10.0f, c.start, c.stop, c.step),
              kH1Level10 + c.rows);
  }
}

TEST_F(SweepTest, LevelZeroGivesIsotropicRows) {
  EXPECT_EQ(sweep(SweepChoice::Beamwidth, 0.0f, 40.0f, 60.0f, 20.0f),
            "\n"
            " Beamwidth level dB =     0.00\n"
            " Beamwidth  Spillover  Taper Loss   Total\n"
            "   40.00     -8.299      -1.002    -9.302\n"
            "   60.00     -8.299      -1.002    -9.302\n");
}

TEST_F(SweepTest, EachLineGoesToLogThenConsoleBeforeTheNextRow) {
  TaggedDestinations tagged;
  sweepTo(tagged.report, SweepChoice::Beamwidth, 10.0f, 50.0f, 60.0f, 10.0f);
  std::string expected;
  for (const char* lines : {kH1Level10, kRow50, kRow60}) {
    expected += tagLines('L', lines) + tagLines('C', lines);
  }
  EXPECT_EQ(tagged.transcript, expected);
}

// After a downward sweep the aperture holds the feed of the last row (40
// degrees), not of the first.
TEST_F(SweepTest, ApertureLeftWithLastRowFeed) {
  ApertureDistribution expected = aperture;
  applyFeed(*dialogFeed({40.0f, 10.0f}), design.feedHalfAngle, expected);
  sweep(SweepChoice::Beamwidth, 10.0f, 80.0f, 40.0f, -10.0f);
  EXPECT_NEAR(aperture.feedExponent, 75.2045f, 1e-4f);
  EXPECT_EQ(aperture.feedExponent, expected.feedExponent);
  EXPECT_EQ(aperture.amplitude, expected.amplitude);
  EXPECT_EQ(aperture.rayAngle, expected.rayAngle);
  EXPECT_EQ(aperture.isotropicAmplitude, expected.isotropicAmplitude);
}

// Values behind the printed rows at the ends of the range.
TEST_F(SweepTest, RowValuesAtFortyAndEighty) {
  struct Case {
    const char* label;
    float beamwidth;
    float spillover;
    float spilloverTol;
    float taper;
  };
  const Case kCases[] = {{"40 deg", 40.0f, -0.0000219f, 1e-6f, -1.7423058f},
                         {"80 deg", 80.0f, -0.1955193f, 1e-5f, -0.4206625f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const SweepRow row = computeSweepRow(dialogFeed, SweepChoice::Beamwidth, c.beamwidth,
                                         10.0f, design.feedHalfAngle, aperture);
    EXPECT_EQ(row.x, c.beamwidth);
    EXPECT_NEAR(row.spillover, c.spillover, c.spilloverTol);
    EXPECT_NEAR(row.taper, c.taper, 5e-4f);
    EXPECT_EQ(row.total, row.spillover + row.taper);
  }
}

}  // namespace sweep_test
}  // namespace gregorian
