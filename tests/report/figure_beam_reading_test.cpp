#include "report/figure_beam_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace gregorian {
namespace figure_beam_reading_test {

constexpr double kPi = 3.14159265358979323846;

// The uniformly lit disc, |2 J1(pi u)/(pi u)| in dB.
double discDb(double u) {
  if (u == 0.0) return 0.0;
  const double v = kPi * std::fabs(u);
  return 20.0 * std::log10(std::fabs(2.0 * std::cyl_bessel_j(1.0, v) / v));
}

// Where f changes sign between lo and hi, by bisection.
double root(const std::function<double(double)>& f, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2.0;
    ((f(lo) < 0.0) == (f(mid) < 0.0) ? lo : hi) = mid;
  }
  return (lo + hi) / 2.0;
}

// The figures of the disc, read from rows every step of u; the references
// are the closed form solved by bisection: half power where 2J1(v)/v =
// 1/sqrt 2, the null at the first root of J1, the sidelobe at the first
// root of J2 (where the derivative of J1(v)/v vanishes).
TEST(BeamReadingTest, ReadsTheDiscsBeamWithinAFractionOfAStep) {
  const double half = root([](double u) { return discDb(u) - kHalfPowerDb; }, 0.3, 0.7);
  const double null =
      root([](double u) { return std::cyl_bessel_j(1.0, kPi * u); }, 1.0, 1.4);
  const double lobe =
      root([](double u) { return std::cyl_bessel_j(2.0, kPi * u); }, 1.4, 1.9);
  for (const double step : {0.01, 0.05, 0.1}) {
    SCOPED_TRACE(step);
    BeamReading reading(1e-9);
    for (int i = 0; i * step <= 3.0; ++i) reading.add(i * step, discDb(i * step));
    const TableBeam f = reading.figures();
    ASSERT_TRUE(f.peak && f.halfPower && f.firstNull && f.firstSidelobe) << f.missing;
    EXPECT_TRUE(f.missing.empty());
    EXPECT_NEAR(f.peak->dB, 0.0, 1e-12);
    // Linear interpolation in dB and a field taken linear through its null
    // err by the curvature over a step; the parabola through the sidelobe's
    // rows by its third derivative.
    EXPECT_NEAR(f.halfPower->x, half, 0.1 * step);
    EXPECT_NEAR(f.firstNull->x, null, 0.1 * step);
    EXPECT_NEAR(f.firstSidelobe->x, lobe, 0.1 * step);
    EXPECT_NEAR(f.firstSidelobe->dB, discDb(lobe), 0.02);
    // The disc's first sidelobe is its highest.
    EXPECT_FALSE(f.peakSidelobe);
  }
}

// Where a later lobe rises above the first, it is read as the peak
// sidelobe, the same way: the disc's pattern with a lobe of -10 dB added
// at u = 4 (a Gaussian bump 0.3 wide), read every 0.01 and every 0.05.
TEST(BeamReadingTest, ReadsAPeakSidelobeHigherThanTheFirst) {
  const auto withBump = [](double u) {
    const double bump = 0.316227766 * std::exp(-std::pow((u - 4.0) / 0.3, 2.0));
    return 20.0 * std::log10(std::pow(10.0, discDb(u) / 20.0) + bump);
  };
  for (const double step : {0.01, 0.05}) {
    SCOPED_TRACE(step);
    BeamReading reading(1e-9);
    for (int i = 0; i * step <= 6.0; ++i) reading.add(i * step, withBump(i * step));
    const TableBeam f = reading.figures();
    ASSERT_TRUE(f.firstSidelobe && f.peakSidelobe) << f.missing;
    EXPECT_TRUE(f.missing.empty());
    EXPECT_LT(f.firstSidelobe->x, 2.0);
    EXPECT_NEAR(f.peakSidelobe->x, 4.0, 0.05);
    EXPECT_NEAR(f.peakSidelobe->dB, withBump(f.peakSidelobe->x), 0.05);
    EXPECT_GT(f.peakSidelobe->dB, -11.0);
  }
}

// Rows may run towards the axis first; the reading starts there. A table
// that misses the axis or stops early says what it lacks.
TEST(BeamReadingTest, SaysWhatATableDoesNotReach) {
  struct Case {
    const char* label;
    double first;
    double last;
    double step;
    const char* missing;
  };
  const Case kCases[] = {
      {"through the axis", -3.0, 3.0, 0.01, ""},
      {"missing the axis", 1.3, 3.0, 0.01, "the table has no row on the axis"},
      {"main lobe only", 0.0, 0.3, 0.01, "the table ends before the beam is 3 dB down"},
      {"to the null", 0.0, 1.0, 0.01, "the table ends before the first null"},
      {"past the null", 0.0, 1.4, 0.01, "the table ends before the first sidelobe"},
      // 2 J1(pi)/pi is 14.8 dB down.
      {"rows a beamwidth apart", 0.0, 3.0, 1.0,
       "the rows are too far apart to read the beam: the first row past its "
       "half-power point is already 14 dB down"},
      {"towards the axis", 3.0, 0.0, -0.01,
       "the table runs towards the axis and ends there"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    BeamReading reading(1e-6);
    const int rows = static_cast<int>(std::lround((c.last - c.first) / c.step)) + 1;
    for (int i = 0; i < rows; ++i) {
      const double u = c.first + i * c.step;
      reading.add(u, discDb(std::fabs(u) < 1e-9 ? 0.0 : u));
    }
    EXPECT_EQ(reading.figures().missing, c.missing);
  }
}

}  // namespace figure_beam_reading_test
}  // namespace gregorian
