/*
 * Tests niceTicks, which turns a data range, a wanted tick count and an expand flag into a step,
 * axis ends, tick values and labels. One test checks hand-worked cases, including reversed,
 * single-valued, non-finite, huge and nearly flat ranges. The other draws 5000 random ranges over
 * sixty decades and checks what any axis must satisfy.
 */
#include "plot/ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace gregorian::plot {
namespace ticks_test {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One hand-worked expectation: the data range lo..hi, the wanted tick count, whether the axis may
// widen to whole ticks, and then the step, axis ends and labels that niceTicks must return.
struct Case {
  const char* label;
  double lo;
  double hi;
  int target;
  bool expand;
  double step;
  double axisLo;
  double axisHi;
  std::vector<std::string> labels;
};

// Steps worked by hand: width/target, rounded up to 1, 2 or 5 times a power
// of ten.
TEST(NiceTicksTest, ChoosesOneTwoFiveStepsAndLabels) {
  // For example, in "expanded to ticks" the step is 97 / 8 = 12.125, rounded up to 20, and
  // expanding moves the top end out to the next tick at 100. In "kept at the data" the step is 9.2
  // / 8 = 1.15, rounded up to 2, and the ends stay at 0.5 and 9.7, so only the ticks 2 to 8 inside
  // them get labels.
  const Case kCases[] = {
      {"pattern depth",
       -80.0,
       0.0,
       6,
       true,
       20.0,
       -80.0,
       0.0,
       {"-80", "-60", "-40", "-20", "0"}},
      {"expanded to ticks",
       0.0,
       97.0,
       8,
       true,
       20.0,
       0.0,
       100.0,
       {"0", "20", "40", "60", "80", "100"}},
      {"kept at the data", 0.5, 9.7, 8, false, 2.0, 0.5, 9.7, {"2", "4", "6", "8"}},
      {"reversed ends",
       1.0,
       -1.0,
       4,
       true,
       0.5,
       -1.0,
       1.0,
       {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
      {"fractional step",
       0.0,
       0.012,
       6,
       true,
       0.002,
       0.0,
       0.012,
       {"0.000", "0.002", "0.004", "0.006", "0.008", "0.010", "0.012"}},
      {"one value", 5.0, 5.0, 4, true, 0.5, 4.5, 5.5, {"4.5", "5.0", "5.5"}},
      {"zero", 0.0, 0.0, 4, true, 0.5, -1.0, 1.0, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
      {"nothing finite",
       kNaN,
       kNaN,
       5,
       true,
       0.2,
       0.0,
       1.0,
       {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {"one end infinite",
       -kInf,
       3.0,
       4,
       true,
       0.2,
       2.6,
       3.4,
       {"2.6", "2.8", "3.0", "3.2", "3.4"}},
      {"huge", 0.0, 3e38, 3, true, 1e38, 0.0, 3e38, {"0e+00", "1e+38", "2e+38", "3e+38"}},
      {"fine steps far from zero",
       1000.0,
       1000.001,
       2,
       true,
       5e-4,
       1000.0,
       1000.001,
       {"1000.0000", "1000.0005", "1000.0010"}},
      {"large values",
       1e8,
       1e8 + 50.0,
       5,
       true,
       10.0,
       1e8,
       1e8 + 50.0,
       {"1.0000000e+08", "1.0000001e+08", "1.0000002e+08", "1.0000003e+08",
        "1.0000004e+08", "1.0000005e+08"}},
      {"width lost against the values",
       1e6,
       1e6 + 1e-3,
       4,
       true,
       50000.0,
       9e5,
       1.1e6,
       {"900000", "950000", "1000000", "1050000", "1100000"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const AxisTicks t = niceTicks(c.lo, c.hi, c.target, c.expand);
    // The step is compared relative to its own size. The ends are compared relative to their
    // magnitude but never tighter than 1e-9, so that ends at zero still compare.
    EXPECT_NEAR(t.step, c.step, c.step * 1e-12);
    EXPECT_NEAR(t.lo, c.axisLo, 1e-9 * std::max(1.0, std::fabs(c.axisLo)));
    EXPECT_NEAR(t.hi, c.axisHi, 1e-9 * std::max(1.0, std::fabs(c.axisHi)));
    EXPECT_EQ(t.labels, c.labels);
    // Each tick value carries exactly one label.
    EXPECT_EQ(t.values.size(), t.labels.size());
  }
}

// Over ranges of every scale: the ticks ascend a step apart inside the axis,
// the step is 1, 2 or 5 times a power of ten, the labels are distinct, and
// an expanded axis covers the data.
TEST(NiceTicksTest, AnyRangeGivesAUsableAxis) {
  // A fixed seed makes every failing trial replay the same way.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int trial = 0; trial < 5000; ++trial) {
    const double centre = mantissa(random) * std::pow(10.0, exponent(random));
    // The width's scale is drawn independently of the centre's, so some ranges are far narrower
    // than their values, as in the hand-worked case "width lost against the values".
    const double width = std::fabs(mantissa(random)) * std::pow(10.0, exponent(random));
    const double lo = centre - width / 2.0;
    const double hi = centre + width / 2.0;
    const bool expand = trial % 2 == 0;
    SCOPED_TRACE(testing::Message() << "lo " << lo << " hi " << hi);
    const AxisTicks t = niceTicks(lo, hi, 6, expand);
    ASSERT_GT(t.hi, t.lo);
    // An expanded axis ends on ticks, so it has at least two; an axis kept at the data may hold
    // only one.
    ASSERT_GE(t.values.size(), expand ? 2u : 1u);
    ASSERT_LE(t.values.size(), 16u);
    // The leading digit is the step over the power of ten below it; for example, 5e-4 / 1e-4 gives
    // 5.
    const double leading = t.step / std::pow(10.0, std::floor(std::log10(t.step)));
    EXPECT_TRUE(std::fabs(leading - 1.0) < 1e-9 || std::fabs(leading - 2.0) < 1e-9 ||
                std::fabs(leading - 5.0) < 1e-9)
        << t.step;
    for (std::size_t i = 0; i < t.values.size(); ++i) {
      // A slack of a millionth of a step allows for rounding in the tick arithmetic.
      EXPECT_GE(t.values[i], t.lo - t.step * 1e-6);
      EXPECT_LE(t.values[i], t.hi + t.step * 1e-6);
      if (i > 0) {
        EXPECT_NEAR(t.values[i] - t.values[i - 1], t.step, t.step * 1e-6);
      }
    }
    EXPECT_EQ(std::set<std::string>(t.labels.begin(), t.labels.end()).size(),
              t.labels.size());
    if (expand) {
      EXPECT_LE(t.lo, std::min(lo, hi));
      EXPECT_GE(t.hi, std::max(lo, hi));
    }
  }
}

}  // namespace ticks_test
}  // namespace gregorian::plot
