#include "numerics/adaptive_quadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace gregorian {
namespace adaptive_quadrature_test {

// Closed forms; 1 - cos(b) as 2 sin^2(b/2), which keeps its digits for a
// small b.
TEST(AdaptiveIntegralTest, ReachesTheToleranceWithLittleWork) {
  struct Case {
    const char* label;
    double (*f)(double);
    double a;
    double b;
    double exact;
    int maxEvaluations;
  };
  const Case kCases[] = {
      // Boost's own driver spent 65 million evaluations on this one.
      {"narrow range", [](double x) { return std::sin(x); }, 0.0, 0.0087,
       2.0 * std::pow(std::sin(0.0087 / 2.0), 2.0), 31},
      {"smooth", [](double x) { return std::exp(-x * x); }, -1.0, 2.0,
       std::sqrt(std::numbers::pi) / 2.0 * (std::erf(2.0) + std::erf(1.0)), 3 * 31},
      {"kink inside", [](double x) { return std::fabs(x - 0.3); }, 0.0, 1.0, 0.29,
       200 * 31},
      {"infinite slope at an end", [](double x) { return std::sqrt(x); }, 0.0, 1.0,
       2.0 / 3.0, 200 * 31},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    int evaluations = 0;
    const auto counted = [&](double x) {
      ++evaluations;
      return c.f(x);
    };
    EXPECT_NEAR(adaptiveIntegral(counted, c.a, c.b, 1e-13) / c.exact, 1.0, 1e-13);
    EXPECT_LE(evaluations, c.maxEvaluations);
  }
  const std::complex<double> turn =
      adaptiveIntegral([](double x) { return std::polar(1.0, x); }, 0.0, 3.0, 1e-13);
  EXPECT_NEAR(turn.real(), std::sin(3.0), 1e-14);
  EXPECT_NEAR(turn.imag(), 1.0 - std::cos(3.0), 1e-14);
}

// An integral that cannot be resolved within the bound on the work is NaN,
// after no more than that work.
TEST(AdaptiveIntegralTest, UnresolvedIsNaNWithinBoundedWork) {
  int evaluations = 0;
  const auto fast = [&](double x) {
    ++evaluations;
    return std::sin(1e7 * x);
  };
  EXPECT_TRUE(std::isnan(adaptiveIntegral(fast, 0.0, 1.0, 1e-13, 500)));
  // Each bisection evaluates its two halves.
  EXPECT_LE(evaluations, 2 * 31 * 500);
  EXPECT_TRUE(
      std::isnan(adaptiveIntegral([](double) { return std::nan(""); }, 0.0, 1.0, 1e-13)));
  EXPECT_TRUE(std::isnan(adaptiveIntegral(
      [](double x) { return x; }, 0.0, std::numeric_limits<double>::infinity(), 1e-13)));
  EXPECT_EQ(adaptiveIntegral([](double x) { return x; }, 2.0, 2.0, 1e-13), 0.0);
}

}  // namespace adaptive_quadrature_test
}  // namespace gregorian
