#pragma once
// The largest value of a function of one or two variables within bounds:
// the optimiser of a study, knowing nothing of antennas.
//
// Both start from a coarse grid over the box, its bounds and corners among
// the points (kGridValues values of one variable, kGridValuesTwo^2 points of
// two), so that a function of several valleys is searched in the valley of
// the best grid point; a valley narrower than the grid's spacing can still
// be missed. Every bound is a point the search may end on exactly: the grid
// evaluates the bounds, a line search that ends near the end of its
// segment evaluates that end, and a two-variable search that ends near a
// bound is moved onto it and searched along it (the polish), then searched
// again from there while that gains. The result is the best point
// evaluated.
//
// One variable: Brent's method (boost::math::tools::brent_find_minima)
// between the best grid point's neighbours, golden-section steps where a
// parabola through the last three points is not trusted. On the bounds
// scaled to [0, 1], it stops when the bracket around the best point u is
// narrower than 4 (kRelativeTolerance u + kRelativeTolerance / 4), or after
// kMaxLineIterations evaluations.
//
// Two variables: Powell's conjugate-direction method from the best grid
// point, with a bounded Brent search along each direction. A cycle searches
// along both directions in turn, then along the cycle's net displacement,
// which replaces the direction that gained most (the valley's own
// direction of a function whose best values lie along a diagonal, where
// searching one variable at a time creeps). Directions start as the two
// axes; a direction is searched over the whole part of its line inside the
// box. The search stops after a cycle that gains less than kCycleGain
// (|value| + kTiny), or after kMaxCycles cycles. The search runs in the box
// scaled to a unit square, so that each tolerance is a fraction of a
// bound's width. Measured (tests/numerics/bounded_search_test.cpp): a
// quadratic valley rotated 30 degrees with axes 1:30, to 1e-6 in each
// variable; Rosenbrock's curved valley, to 3e-9; a best point on an edge,
// on the edge exactly.
//
// A NaN (a design that cannot be built) counts as worse than any number, so
// that the search turns away from it; where no point has a number, the
// middle of the box stands for the result, its value NaN.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace gregorian {

struct Bounds {
  double min = 0.0;
  double max = 0.0;
};

inline constexpr double kRelativeTolerance = 0x1p-19;  // about 1.9e-6
inline constexpr std::uintmax_t kMaxLineIterations = 200;
inline constexpr double kCycleGain = 1e-10;
inline constexpr double kTiny = 1e-30;
inline constexpr int kMaxCycles = 100;
inline constexpr int kGridValues = 9;
inline constexpr int kGridValuesTwo = 7;

struct SearchResult {
  std::vector<double> at;  // one value per variable
  double value = 0.0;      // NaN when no point had a number
  int evaluations = 0;
};

// The maximum of f over [bounds.min, bounds.max].
SearchResult maximiseOne(const std::function<double(double)>& f, Bounds bounds);

// The maximum of f over the box.
SearchResult maximiseTwo(const std::function<double(double, double)>& f,
                         const std::array<Bounds, 2>& box);

}  // namespace gregorian
