#pragma once
// The largest value of a function of one or two variables within bounds:
// the optimiser of a study, knowing nothing of antennas.
//
// One variable: Brent's method (boost::math::tools::brent_find_minima),
// golden-section steps where a parabola through the last three points is not
// trusted. On the bounds scaled to [0, 1], it stops when the bracket around
// the best point u is narrower than 4 (kRelativeTolerance u +
// kRelativeTolerance / 4), or after kMaxLineIterations evaluations.
//
// Two variables: Powell's conjugate-direction method with a bounded Brent
// search along each direction. A cycle searches along both directions in
// turn, then along the cycle's net displacement, which replaces the
// direction that gained most (the valley's own direction of a function whose
// best values lie along a diagonal, where searching one variable at a time
// creeps). Directions start as the two axes; a direction is searched over
// the whole part of its line inside the box. The search stops after a cycle
// that gains less than kCycleGain (|value| + kTiny), or after kMaxCycles
// cycles. The search runs in the box scaled to a unit square, so that each
// tolerance is a fraction of a bound's width. Measured from the box's
// centre (tests/study/bounded_search_test.cpp): a quadratic valley rotated
// 30 degrees with axes 1:30, to 1e-6 in each variable in 2 cycles and 49
// evaluations; Rosenbrock's curved valley, to 3e-9 in 5 cycles and 225
// evaluations.
//
// A local method: it finds a best point of the valley it starts in (from
// the middle of the box), which for the efficiencies of a design is the
// only one. A NaN (a design that cannot be built) counts as worse than any
// number, so that the search turns away from it.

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
