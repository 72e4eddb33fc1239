#include "numerics/bounded_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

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
    double valueTolerance;  // 0: exactly
  };
  const Case kCases[] = {
      {"inside",
       [](double x) { return 0.8 - (x - 2.3) * (x - 2.3); },
       {0.0, 5.0},
       2.3,
       0.8,
       1e-9},
      // A maximum on a bound is the bound itself, not a point the bracket
      // closes on.
      {"on the upper bound", [](double x) { return x; }, {1.0, 3.0}, 3.0, 3.0, 0.0},
      {"on the lower bound", [](double x) { return -x; }, {1.0, 3.0}, 1.0, -1.0, 0.0},
      {"on the lower bound, the slope gentle",
       [](double x) { return -(x + 0.5) * (x + 0.5); },
       {130.0, 200.0},
       130.0,
       -130.5 * 130.5,
       0.0},
      // Two valleys: the one the middle of the box leads into (0.8 at 3.5)
      // and a better one beside it (1 at 0.6, wider than the grid's
      // spacing), which the other's tail lifts a little: the maximum by
      // mpmath findroot on the derivative, 1.01196671962 at 0.601738567.
      {"the better of two valleys",
       [](double x) {
         return std::exp(-(x - 0.6) * (x - 0.6) / 0.1) +
                0.8 * std::exp(-(x - 3.5) * (x - 3.5) / 2.0);
       },
       {0.0, 5.0},
       0.601738567,
       1.01196671962,
       1e-8},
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
    if (c.valueTolerance == 0.0) {
      EXPECT_EQ(found.at[0], c.at);
      EXPECT_EQ(found.value, c.value);
    } else {
      EXPECT_NEAR(found.at[0], c.at, 1e-5 * (c.bounds.max - c.bounds.min));
      EXPECT_NEAR(found.value, c.value, c.valueTolerance);
    }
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
  EXPECT_EQ(found.at[0], 0.5);
  EXPECT_NEAR(found.at[1], v - 0.7, 1e-5);
  EXPECT_NEAR(found.value, valley(0.5, v - 0.7), 1e-9);
}

// The best point of a box on a corner, and on an edge along which the
// valley runs at a slant (the conjugate direction leaves the edge): both
// exactly on their bounds, and no point of a fine scan of the box better.
TEST(BoundedSearchTest, TwoVariablesLandOnEdgesAndCorners) {
  struct Case {
    const char* label;
    double (*f)(double, double);
    std::array<Bounds, 2> box;
  };
  const Case kCases[] = {
      {"corner",
       [](double x, double y) { return x + 2.0 * y - 0.1 * x * y; },
       {{{0.0, 1.0}, {0.0, 1.0}}}},
      {"edge",
       [](double x, double y) { return valley(x, y); },
       {{{-2.0, 3.0}, {-3.0, -1.0}}}},
      {"edge, shallow",
       [](double x, double y) { return -(x - 1.3) * (x - 1.3) + 0.01 * y; },
       {{{0.0, 2.0}, {0.0, 5.0}}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const SearchResult found = maximiseTwo(c.f, c.box);
    double scanned = -1e300;
    for (int i = 0; i <= 400; ++i) {
      for (int j = 0; j <= 400; ++j) {
        const double x = c.box[0].min + (c.box[0].max - c.box[0].min) * i / 400.0;
        const double y = c.box[1].min + (c.box[1].max - c.box[1].min) * j / 400.0;
        scanned = std::max(scanned, c.f(x, y));
      }
    }
    EXPECT_GE(found.value, scanned);
    EXPECT_EQ(found.value, c.f(found.at[0], found.at[1]));
  }
  EXPECT_EQ(maximiseTwo(kCases[0].f, kCases[0].box).at, (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(maximiseTwo(kCases[1].f, kCases[1].box).at[1], -1.0);
  EXPECT_EQ(maximiseTwo(kCases[2].f, kCases[2].box).at[1], 5.0);
}

// Two valleys: the grid starts the search in the better one, which the
// middle of the box does not lead into.
TEST(BoundedSearchTest, TwoVariablesFindTheBetterOfTwoValleys) {
  const auto twoValleys = [](double x, double y) {
    const double near = (x - 0.2) * (x - 0.2) + (y - 0.8) * (y - 0.8);
    const double far = (x - 0.7) * (x - 0.7) + (y - 0.4) * (y - 0.4);
    return std::exp(-near / 0.02) + 0.9 * std::exp(-far / 0.2);
  };
  const SearchResult found = maximiseTwo(twoValleys, {{{0.0, 1.0}, {0.0, 1.0}}});
  EXPECT_LT(std::hypot(found.at[0] - 0.2, found.at[1] - 0.8), 0.02);
  double scanned = -1.0;
  for (int i = 0; i <= 1000; ++i) {
    for (int j = 0; j <= 1000; ++j)
      scanned = std::max(scanned, twoValleys(i / 1e3, j / 1e3));
  }
  EXPECT_GE(found.value, scanned);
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
