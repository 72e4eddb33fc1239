#include "geometry/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/constants.h"
#include "geometry/design.h"
#include "support/test_support.h"

namespace gregorian {
namespace profile_test {

// Reference values for the F = 36, D = 120, Ds = 12 designs are the
// established ones of this reference pair; a double-precision sampling of the
// same ellipse (python3, math module) agrees with all of them: stepDeg
// 0.3200538, zMin 1.9716441 at sample 233, zMax 3.6186840, z(1) 2.55,
// rho(201) 6, z(201) 2.925.

SubreflectorProfile profileFor(float typedFD) {
  return designFor(36.0f, 120.0f, 12.0f, typedFD).profile;
}

TEST(ProfileTest, SamplesTheSubreflectorOfTheReferenceDesign) {
  const SubreflectorProfile p = profileFor(0.4f);
  const CubicSpline& s = p.spline;
  EXPECT_EQ(s.n, 233);
  EXPECT_NEAR(p.stepDeg, 0.32005f, 1e-5f);
  EXPECT_NEAR(p.zMin, 1.97164f, 1e-5f);
  EXPECT_EQ(p.zMin, s.y[232]);  // the last sample, beyond the rim, is the lowest
  EXPECT_NEAR(p.zMax, 3.61868f, 1e-5f);
  EXPECT_EQ(s.x[0], 0.0f);
  EXPECT_NEAR(s.y[0], 2.55000f, 1e-5f);
  EXPECT_NEAR(s.x[200], 6.00000f, 1e-5f);  // the rim at rho = Ds/2
  EXPECT_NEAR(s.y[200], 2.92500f, 1e-5f);
  for (int i = 1; i < 233; ++i) {
    ASSERT_GT(s.x[i], s.x[i - 1]) << "knot " << i + 1;
  }
  // The spline passes through its knots.
  EXPECT_NEAR(profileHeight(p, s.x[200]), s.y[200], 1e-5f);
  EXPECT_NEAR(profileHeight(p, s.x[100]), s.y[100], 1e-5f);
}

// The spline between its knots against the ellipse it samples, evaluated in
// double from the same single-precision e, P and tilt (the feed angle of a
// radius found by bisection). The bounds are those measured for the
// spline's head, with a little room.
TEST(ProfileTest, SplineFollowsTheEllipseBetweenItsKnots) {
  struct Case {
    const char* label;
    float F, D, Ds, typedFD;
  };
  const Case kCases[] = {
      {"reference design", 36.0f, 120.0f, 12.0f, 0.4f},
      {"ring focus behind the feed", 0.4f, 1.0f, 0.2f, 0.4f},
      {"wide feed angle", 30.0f, 100.0f, 20.0f, -150.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const DesignedAntenna a = designFor(c.F, c.D, c.Ds, c.typedFD);
    const CubicSpline& s = a.profile.spline;
    const double e = static_cast<double>(a.design.eccentricity);
    const double eP = e * static_cast<double>(a.design.directrixDistance);
    const double tilt = static_cast<double>(a.design.axisTiltDeg * DegreeFactor);
    auto radius = [&](double theta) { return eP / (1.0 - e * std::cos(theta - tilt)); };
    const double lastAngle =
        232.0 * static_cast<double>(a.profile.stepDeg * DegreeFactor);
    const double Ds = static_cast<double>(c.Ds);
    constexpr int kRadii = 2000;
    for (int k = 0; k <= kRadii; ++k) {
      const double rho = static_cast<double>(s.x[232]) * k / kRadii;
      double lo = 0.0, hi = lastAngle * (1.0 + 1e-7);
      for (int step = 0; step < 60; ++step) {
        const double mid = (lo + hi) / 2.0;
        (radius(mid) * std::sin(mid) < rho ? lo : hi) = mid;
      }
      const double z = radius(lo) * std::cos(lo);
      const bool toRim = rho <= static_cast<double>(s.x[200]);
      EXPECT_NEAR(static_cast<double>(profileHeight(a.profile, static_cast<float>(rho))),
                  z, (toRim ? 5e-7 : 1.5e-5) * Ds)
          << "rho " << rho;
    }
  }
}

TEST(ProfileTest, TrackingLimitsStartAfresh) {
  // A curve lying wholly behind the feed keeps zMax at 0, and one whose every
  // z exceeds the starting zMin keeps zMin at 100000, whatever an earlier
  // design left behind. The reference ellipse (e 0.6878521, P 3.370175, tilt
  // 82.40536, feed angle 128.0215) mirrored through the feed (P negated) and
  // scaled up by 1e5.
  SubreflectorProfile p = sampleProfile(0.6878521f, -3.370175f, 82.40536f, 128.0215f);
  EXPECT_LT(p.spline.y[0], 0.0f);
  EXPECT_LT(p.spline.y[232], 0.0f);
  EXPECT_EQ(p.zMax, 0.0f);
  p = sampleProfile(0.6878521f, 3.370175e5f, 82.40536f, 128.0215f);
  EXPECT_GT(p.spline.y[232], 100000.0f);
  EXPECT_EQ(p.zMin, 100000.0f);
}

// The machining table as the dialog reports it: the range's count, the
// heading and every row.
void machiningTable(const SubreflectorProfile& p, float start, float stop, float step,
                    Reporter& report) {
  const SteppedRange range = makeSteppedRange(start, stop, step, kMachiningSlack);
  report.beginMachiningTable(range);
  forEachMachiningRow(p, range,
                      [&](const MachiningRow& row) { report.machiningRow(row); });
  report.endMachiningTable();
}

// The text of the table on the console, after checking the log got the same.
std::string machiningText(const SubreflectorProfile& p, float start, float stop,
                          float step) {
  std::ostringstream console, log;
  Destination c(console), l(log);
  TextReport report({.console = c, .log = l, .warnings = noWarnings()});
  machiningTable(p, start, stop, step, report);
  EXPECT_EQ(log.str(), console.str());
  return console.str();
}

constexpr const char* kHeading = "\n Subreflector dimensions\n   Diameter   Depth   \n";

TEST(MachiningTableTest, HeadingLogFirstRowsConsoleFirst) {
  const SubreflectorProfile p = profileFor(0.4f);
  TaggedDestinations j;
  machiningTable(p, 0.0f, 12.0f, 2.0f, j.report);
  std::string expected = tagLines('L', kHeading) + tagLines('C', kHeading);
  const char* rows[] = {"     0.000    0.578\n", "     2.000    1.157\n",
                        "     4.000    1.488\n", "     6.000    1.635\n",
                        "     8.000    1.613\n", "    10.000    1.407\n",
                        "    12.000    0.953\n"};
  for (const char* row : rows) expected += tagLines('C', row) + tagLines('L', row);
  EXPECT_EQ(j.transcript, expected);
}

TEST(MachiningTableTest, CentreIsLowestForTheNinetyDegreeFeed) {
  // With a 90-degree feed the centre sample is the lowest: depth 0 there,
  // 1.007 at diameter 12.
  const SubreflectorProfile p = profileFor(-90.0f);
  EXPECT_NEAR(p.zMin, 4.99264f, 1e-5f);
  EXPECT_EQ(p.zMin, p.spline.y[0]);
  EXPECT_EQ(machiningText(p, 0.0f, 12.0f, 12.0f),
            std::string(kHeading) + "     0.000    0.000\n    12.000    1.007\n");
}

struct CountCase {
  const char* label;
  float start, stop, step;
  std::vector<std::string> diameters;  // F10.3 column of each row, unpadded
};

TEST(MachiningTableTest, RowCountsInSinglePrecision) {
  // count = (stop - start)/step + 1.3 in single precision, truncated:
  // 0.7f + 1.3f rounds to 2.0f, two rows; the same operands added in double
  // give 1.99999994 and would lose a row.
  const CountCase cases[] = {
      {"0 to 1 by 0.35", 0, 1, 0.35f, {"0.000", "0.350", "0.700", "1.050"}},
      {"0 to 1 by 0.4", 0, 1, 0.4f, {"0.000", "0.400", "0.800"}},
      {"downwards",
       12,
       0,
       -2,
       {"12.000", "10.000", "8.000", "6.000", "4.000", "2.000", "0.000"}},
      {"stop below start by less than 0.3 step", 1, 0.9f, 1, {"1.000"}},
      {"0 to 0.7 by 1", 0, 0.7f, 1, {"0.000", "1.000"}},
      {"zero step", 0, 12, 0, {}},
      {"count beyond the integer range", 0, 1e30f, 1, {}},
      {"count far below zero", 0, -1e30f, 1, {}},
  };
  const SubreflectorProfile p = profileFor(0.4f);
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string text = machiningText(p, c.start, c.stop, c.step);
    ASSERT_EQ(text.substr(0, std::string(kHeading).size()), kHeading);
    std::istringstream rows(text.substr(std::string(kHeading).size()));
    std::vector<std::string> diameters;
    for (std::string row; std::getline(rows, row);) {
      EXPECT_EQ(row.size(), 19u) << row;
      const std::string field = row.substr(0, 10);
      diameters.push_back(field.substr(field.find_first_not_of(' ')));
    }
    EXPECT_EQ(diameters, c.diameters);
  }
}

}  // namespace profile_test
}  // namespace gregorian
