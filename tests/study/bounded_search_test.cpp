#include "study/bounded_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gregorian {
namespace bounded_search_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Functions whose maximum is known in closed form: inside the bounds, on a
// bound, and next to a region without values.
TEST(BoundedSearchTest, OneVariableFindsTheKnownMaximum) {
  struct Case {
    const char* label;
    double (*f)(double);
    Bounds bounds;
    double at;
    double value;
    // A maximum on a bound is approached to within the bracket's width,
    // along the slope there.
    double valueTolerance;
  };
  const Case kCases[] = {
      {"inside",
       [](double x) { return 0.8 - (x - 2.3) * (x - 2.3); },
       {0.0, 5.0},
       2.3,
       0.8,
       1e-9},
      {"on the upper bound", [](double x) { return x; }, {1.0, 3.0}, 3.0, 3.0, 2e-5},
      {"on the lower bound", [](double x) { return -x; }, {1.0, 3.0}, 1.0, -1.0, 2e-5},
      {"beside no values",
       [](double x) { return x < 1.0 ? kNaN : -(x - 1.5) * (x - 1.5); },
       {0.0, 4.0},
       1.5,
       0.0,
       1e-9},
      {"not a parabola",
       [](double x) { return std::cos(x - 1.0); },
       {0.0, 3.0},
       1.0,
       1.0,
       1e-9},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const SearchResult found = maximiseOne(c.f, c.bounds);
    ASSERT_EQ(found.at.size(), 1u);
    // The bracket closes to a few kRelativeTolerance of the box.
    EXPECT_NEAR(found.at[0], c.at, 1e-5 * (c.bounds.max - c.bounds.min));
    EXPECT_NEAR(found.value, c.value, c.valueTolerance);
    EXPECT_LT(found.evaluations, 60);
  }
}

TEST(BoundedSearchTest, NoValueAnywhereGivesNaN) {
  const SearchResult found = maximiseOne([](double) { return kNaN; }, {2.0, 4.0});
  EXPECT_TRUE(std::isnan(found.value));
  EXPECT_EQ(found.at, std::vector<double>{3.0});
}

// A valley rotated 30 degrees with axes 1:30, whose best points lie along a
// diagonal: one variable at a time would creep along it; the conjugate
// direction follows it. Optimum at (1.2, -0.7) by construction.
double valley(double x, double y) {
  const double c = std::cos(M_PI / 6.0);
  const double s = std::sin(M_PI / 6.0);
  const double along = c * (x - 1.2) + s * (y + 0.7);
  const double across = -s * (x - 1.2) + c * (y + 0.7);
  return 2.0 - along * along - 900.0 * across * across;
}

TEST(BoundedSearchTest, TwoVariablesFollowARotatedValley) {
  const SearchResult found = maximiseTwo(valley, {{{-2.0, 3.0}, {-3.0, 2.0}}});
  ASSERT_EQ(found.at.size(), 2u);
  EXPECT_NEAR(found.at[0], 1.2, 1e-6);
  EXPECT_NEAR(found.at[1], -0.7, 1e-6);
  EXPECT_NEAR(found.value, 2.0, 1e-12);
}

// The same valley cut by the box: the best point on its edge, where the
// valley's axis crosses the bound x = 0.5: there along = (0.5 - 1.2) c +
// (y + 0.7) s and the cost is least where d/dy of the cost is 0.
TEST(BoundedSearchTest, TwoVariablesStopAtABound) {
  const SearchResult found = maximiseTwo(valley, {{{-2.0, 0.5}, {-3.0, 2.0}}});
  ASSERT_EQ(found.at.size(), 2u);
  const double c = std::cos(M_PI / 6.0);
  const double s = std::sin(M_PI / 6.0);
  // d/dy [along^2 + 900 across^2] = 2 along s + 1800 across c = 0 with
  // dx = -0.7: along = -0.7 c + v s, across = 0.7 s + v c, v = y + 0.7.
  const double v = -(-0.7 * c * s + 900.0 * 0.7 * s * c) / (s * s + 900.0 * c * c);
  EXPECT_NEAR(found.at[0], 0.5, 1e-6);
  EXPECT_NEAR(found.at[1], v - 0.7, 1e-5);
  EXPECT_NEAR(found.value, valley(0.5, v - 0.7), 1e-9);
}

// Rosenbrock's banana: a curved valley, which no fixed pair of directions
// follows; optimum 0 at (1, 1).
TEST(BoundedSearchTest, TwoVariablesFollowACurvedValley) {
  const SearchResult found = maximiseTwo(
      [](double x, double y) {
        return -(100.0 * (y - x * x) * (y - x * x) + (1.0 - x) * (1.0 - x));
      },
      {{{-1.5, 2.0}, {-0.5, 3.0}}});
  EXPECT_NEAR(found.at[0], 1.0, 1e-6);
  EXPECT_NEAR(found.at[1], 1.0, 1e-6);
}

TEST(BoundedSearchTest, TwoVariablesTurnAwayFromNoValues) {
  const SearchResult found =
      maximiseTwo([](double x, double y) { return x + y > 3.0 ? kNaN : valley(x, y); },
                  {{{-2.0, 3.0}, {-3.0, 2.0}}});
  EXPECT_NEAR(found.at[0], 1.2, 1e-6);
  EXPECT_NEAR(found.at[1], -0.7, 1e-6);
}

}  // namespace bounded_search_test
}  // namespace gregorian
