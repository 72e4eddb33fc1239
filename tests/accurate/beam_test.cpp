#include "accurate/beam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "accurate/ring_focus_example.h"
#include "feeds/cosq_feed.h"
#include "feeds/gaussian_feed.h"
#include "feeds/measured_feed.h"
#include "study/pattern_file.h"

namespace gregorian {
namespace beam_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reference: tests/accurate/reference_budget.py (30-digit arithmetic for the
// budget, 20 digits and root finding on the pattern for the beam),
//   python3 tests/accurate/reference_budget.py
TEST(BeamFiguresTest, RingFocusExampleAgainstIndependentCalculation) {
  const BeamwidthFeed feed = ringFocusFeed();
  BudgetInputs rough;
  rough.surfaceRms = 0.5;
  const BeamFigures f =
      computeBeamFigures(ringFocusDesign(), feed, rough, ringFocusWavelength());
  EXPECT_NEAR(f.surfaceEfficiency, 0.93870599278527021, 1e-14);
  EXPECT_NEAR(f.apertureEfficiency, 0.91077110571513121 * 0.93870599278527021, 1e-12);
  EXPECT_NEAR(f.gainDbi, 46.689750859693777 + 10.0 * std::log10(0.93870599278527021),
              1e-10);
  EXPECT_NEAR(f.halfPowerBeamwidthDeg, 0.799133697248867, 1e-12);
  EXPECT_NEAR(f.firstNullDeg, 0.913562144986001, 1e-8);
  EXPECT_NEAR(f.firstSidelobeDb, -14.0944999301064, 1e-10);
  EXPECT_EQ(f.peakSidelobeDb, f.firstSidelobeDb);
}

// A uniformly lit disc: half-power beamwidth 58.957 lambda/D degrees and a
// first sidelobe of -17.570 dB, less the obliquity factor (1 + cos theta)/2,
// which narrows the beam and lowers the lobe as D/lambda falls. Reference:
// mpmath root finding on (1 + cos theta)/2 2 J1(x)/x, x = pi D sin(theta)/lambda,
//   python3 -c "from mpmath import *; mp.dps=30; s=10; g=lambda u:
//     (1+sqrt(1-(u/s)**2))/2*2*besselj(1,pi*u)/(pi*u);
//     h=findroot(lambda u: g(u)**2-0.5,0.5); l=findroot(lambda u: diff(g,u),1.63);
//     print(2*asin(h/s)*180/pi*s, 20*log10(abs(g(l))))"
// (likewise s = 100 and 10,000).
TEST(BeamFiguresTest, UniformDisc) {
  const double R = 1.0;
  const ApertureFunction disc = ringAperture([](double) { return 1.0; }, 0.0, R);
  struct Case {
    const char* label;
    double electricalSize;  // D/lambda
    double beamwidthTimesSize;
    double sidelobeDb;
  };
  const Case kCases[] = {
      {"D/lambda 10,000", 1e4, 58.95701159641005, -17.5701499923237},
      {"D/lambda 100", 100.0, 58.95674327329754, -17.57073027368319},
      {"D/lambda 10", 10.0, 58.93015003106302, -17.6287380675466},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const double wavelength = 2.0 * R / c.electricalSize;
    const BeamAngles a = beamAngles(disc, 0.0, wavelength);
    EXPECT_NEAR(a.halfPowerBeamwidthDeg * c.electricalSize, c.beamwidthTimesSize, 1e-11);
    EXPECT_NEAR(a.firstSidelobeDb, c.sidelobeDb, 1e-11);
    EXPECT_EQ(a.peakSidelobeDb, a.firstSidelobeDb);
    // First null at the zero of J1, which the obliquity does not move:
    // sin(theta) = 1.21967 lambda/D.
    EXPECT_NEAR(std::sin(a.firstNullDeg * std::numbers::pi / 180.0) * c.electricalSize,
                1.21966989126650, 1e-7);
  }
}

// The first sidelobe is the first lobe past the first null; the peak is the
// largest past it in all of visible space. A feed with a beam on the axis
// and a ring at 45 degrees lights the aperture in two rings, whose second
// lobe outgrows the first. Reference: tests/accurate/reference_sidelobes.py
// (the spline and the geometry afresh, Gauss-Legendre nodes, every lobe to
// u = 20 refined by findroot, and the integration-by-parts bound beyond:
// -27.8 dB), python3 tests/accurate/reference_sidelobes.py.
TEST(BeamFiguresTest, PeakSidelobeIsTheLargestNotTheFirst) {
  const MeasuredFeed ring(*parseMeasuredPattern("0 0\n5 -1\n10 -3.9\n15 -8.7\n"
                                                "20 -15.4\n25 -24.1\n30 -34.3\n"
                                                "35 -29\n40 -12\n45 -6\n50 -12.1\n"
                                                "55 -30.1\n60 -60\n90 -60\n180 -60\n",
                                                "ring.txt")
                               .pattern);
  const BeamFigures f =
      computeBeamFigures(ringFocusDesign(), ring, {}, ringFocusWavelength());
  EXPECT_EQ(f.reach, BeamReach::Whole);
  EXPECT_NEAR(f.halfPowerBeamwidthDeg, 0.801277983558388, 1e-10);
  EXPECT_NEAR(f.firstNullDeg, 0.960350449037998, 1e-7);
  EXPECT_NEAR(f.firstSidelobeDb, -18.190615000876, 1e-8);
  EXPECT_NEAR(f.peakSidelobeDb, -16.0051068163617, 1e-8);
}

// Visible space ends at u = D/lambda: at D/lambda = 1.5 a Gaussian feed's
// first sidelobe stands at u = 1.4526, a step short of the edge; at 1.0 the
// first null lies beyond it, and the figures say so. Reference:
// tests/accurate/reference_sidelobes.py.
TEST(BeamFiguresTest, SmallApertureSearchedToTheEdgeOfVisibleSpace) {
  const GaussianFeed feed(12.0, 60.0);
  const GregorianDesign design = ringFocusDesign();
  const BeamFigures small = computeBeamFigures(design, feed, {}, 1800.0 / 1.5);
  EXPECT_EQ(small.reach, BeamReach::Whole);
  EXPECT_NEAR(small.halfPowerBeamwidthDeg, 38.2331983135193, 1e-9);
  EXPECT_NEAR(small.firstNullDeg, 51.7544963327863, 1e-5);
  EXPECT_NEAR(small.firstSidelobeDb, -20.5153478008319, 1e-9);
  EXPECT_NEAR(small.peakSidelobeDb, -20.5153478008319, 1e-9);
  EXPECT_NEAR(small.electricalSize, 1.5, 1e-15);

  const BeamFigures smaller = computeBeamFigures(design, feed, {}, 1800.0);
  EXPECT_EQ(smaller.reach, BeamReach::NullBeyond);
  EXPECT_NEAR(smaller.halfPowerBeamwidthDeg, 55.7457143980133, 1e-9);
  EXPECT_TRUE(std::isnan(smaller.firstNullDeg));
  EXPECT_TRUE(std::isnan(smaller.firstSidelobeDb));
  EXPECT_TRUE(std::isnan(smaller.peakSidelobeDb));
  EXPECT_FALSE(std::isnan(smaller.gainDbi));
}

TEST(BeamFiguresTest, UnknownValuesAreNaN) {
  const GregorianDesign design = ringFocusDesign();
  const BeamwidthFeed feed = ringFocusFeed();
  for (const double wavelength : {0.0, -1.0, kNaN}) {
    SCOPED_TRACE(wavelength);
    const BeamFigures f = computeBeamFigures(design, feed, {}, wavelength);
    EXPECT_TRUE(std::isnan(f.gainDbi));
    EXPECT_TRUE(std::isnan(f.halfPowerBeamwidthDeg));
  }
  BudgetInputs rough;
  rough.surfaceRms = -0.5;
  const BeamFigures f = computeBeamFigures(design, feed, rough, ringFocusWavelength());
  EXPECT_TRUE(std::isnan(f.surfaceEfficiency));
  EXPECT_TRUE(std::isnan(f.gainDbi));
  EXPECT_FALSE(std::isnan(f.halfPowerBeamwidthDeg));

  const BeamFigures unphysical =
      computeBeamFigures(design, CosQFeed(kNaN), {}, ringFocusWavelength());
  EXPECT_TRUE(std::isnan(unphysical.surfaceEfficiency));
  EXPECT_TRUE(std::isnan(unphysical.firstSidelobeDb));
  EXPECT_TRUE(std::isnan(wavelengthInUnit(0.0, 0.001)));
  EXPECT_NEAR(wavelengthInUnit(12.0, 0.0254), 0.299792458 / 12.0 / 0.0254, 1e-15);
}

}  // namespace beam_test
}  // namespace gregorian
