#include "numerics/bounded_search.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <limits>

namespace gregorian {

namespace {

// Brent minimises: the search runs on minus the value, and a point without a
// value stands this high, finite so that the parabolic fits stay numbers
// (their products of two such differences stay far below the double range).
constexpr double kNoValue = 1e30;
constexpr int kToleranceBits = 20;  // Brent's tolerance 2^(1 - bits) = kRelativeTolerance
// Within this of a bound of the unit box, a coordinate is on it.
constexpr double kOnBound = 1e-12;
// Directions whose cross product is below this (both of unit length) span no
// plane any more: the search starts again from the axes.
constexpr double kParallel = 1e-9;
// A line search that ends this near an end of its segment (a fraction of
// the segment) evaluates the end; far more than Brent's tolerance.
constexpr double kEndReach = 1e-3;
// A best point this near a bound of the unit box is polished onto it.
constexpr double kPolishReach = 0.02;
// Powell, then the polish onto the bounds, again while the polish gains.
constexpr int kMaxPolishRounds = 3;

// Every evaluation of the function in the unit box, with the best point seen.
class Evaluator {
 public:
  Evaluator(const std::function<double(const std::array<double, 2>&)>& f,
            std::array<Bounds, 2> box, int dimensions)
      : f_(f), box_(box), dimensions_(dimensions) {
    best_.value = std::numeric_limits<double>::quiet_NaN();
  }

  // Minus the value at unit coordinates u (each 0 to 1 across its bounds).
  // A coordinate within rounding of a bound is the bound: a line that ends
  // on an edge ends there exactly.
  double cost(const std::array<double, 2>& u) {
    std::array<double, 2> x{};
    for (int k = 0; k < dimensions_; ++k) {
      const Bounds& b = box_[static_cast<std::size_t>(k)];
      double t = std::clamp(u[static_cast<std::size_t>(k)], 0.0, 1.0);
      if (t < kOnBound) t = 0.0;
      if (t > 1.0 - kOnBound) t = 1.0;
      // The ends themselves, not their rounding through the width.
      x[static_cast<std::size_t>(k)] = t == 1.0 ? b.max : b.min + t * (b.max - b.min);
    }
    const double value = f_(x);
    ++best_.evaluations;
    if (!std::isnan(value) && (std::isnan(best_.value) || value > best_.value)) {
      best_.value = value;
      best_.at.assign(x.begin(), x.begin() + dimensions_);
    }
    return std::isnan(value) ? kNoValue : -value;
  }

  SearchResult result() const {
    SearchResult found = best_;
    if (found.at.empty()) {
      // Nothing had a value: the middle of the box stands for the search.
      for (int k = 0; k < dimensions_; ++k) {
        const Bounds& b = box_[static_cast<std::size_t>(k)];
        found.at.push_back(b.min + 0.5 * (b.max - b.min));
      }
    }
    return found;
  }

 private:
  const std::function<double(const std::array<double, 2>&)>& f_;
  std::array<Bounds, 2> box_;
  int dimensions_;
  SearchResult best_;
};

struct LinePoint {
  std::array<double, 2> u{};
  double cost = 0.0;
};

// The better of two points: the first on a tie.
LinePoint better(const LinePoint& a, const LinePoint& b) {
  return b.cost < a.cost ? b : a;
}

// Brent along u + t d over the part of the line inside the unit box. Brent
// never evaluates the ends of its range and closes on an end only to within
// its tolerance: where it ends near one, the end itself is evaluated, so
// that a best point on a bound lands on the bound.
LinePoint searchLine(Evaluator& evaluator, const std::array<double, 2>& u,
                     const std::array<double, 2>& d) {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < 2; ++k) {
    if (d[k] == 0.0) continue;
    const double a = (0.0 - u[k]) / d[k];
    const double b = (1.0 - u[k]) / d[k];
    low = std::max(low, std::min(a, b));
    high = std::min(high, std::max(a, b));
  }
  const auto at = [&](double t) {
    return std::array<double, 2>{u[0] + t * d[0], u[1] + t * d[1]};
  };
  if (!(low < high)) return {u, evaluator.cost(u)};
  std::uintmax_t iterations = kMaxLineIterations;
  const auto [t, cost] = boost::math::tools::brent_find_minima(
      [&](double s) { return evaluator.cost(at(s)); }, low, high, kToleranceBits,
      iterations);
  LinePoint best{at(t), cost};
  for (const double end : {low, high}) {
    if (std::fabs(t - end) <= kEndReach * (high - low)) {
      best = better(best, {at(end), evaluator.cost(at(end))});
    }
  }
  return best;
}

std::array<double, 2> unitLength(std::array<double, 2> d) {
  const double length = std::hypot(d[0], d[1]);
  return {d[0] / length, d[1] / length};
}

// Unit coordinate i of n evenly spaced from 0 to 1, the ends exact.
double gridValue(int i, int n) {
  return i == n - 1 ? 1.0 : static_cast<double>(i) / static_cast<double>(n - 1);
}

// Powell's conjugate directions from start, the axes first.
LinePoint powell(Evaluator& evaluator, LinePoint point) {
  const std::array<std::array<double, 2>, 2> axes = {{{1.0, 0.0}, {0.0, 1.0}}};
  std::array<std::array<double, 2>, 2> directions = axes;
  for (int cycle = 0; cycle < kMaxCycles; ++cycle) {
    const LinePoint start = point;
    double largestGain = 0.0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < 2; ++i) {
      const LinePoint next = searchLine(evaluator, point.u, directions[i]);
      if (next.cost <= point.cost) {
        if (point.cost - next.cost > largestGain) {
          largestGain = point.cost - next.cost;
          largest = i;
        }
        point = next;
      }
    }
    if (start.cost - point.cost <=
        kCycleGain * (std::fabs(start.cost) + std::fabs(point.cost)) + kTiny)
      break;
    const std::array<double, 2> net = {point.u[0] - start.u[0], point.u[1] - start.u[1]};
    if (net[0] == 0.0 && net[1] == 0.0) break;
    const LinePoint along = searchLine(evaluator, point.u, net);
    if (along.cost <= point.cost) point = along;
    directions[largest] = directions[1];
    directions[1] = unitLength(net);
    const double cross =
        directions[0][0] * directions[1][1] - directions[0][1] * directions[1][0];
    if (std::fabs(cross) < kParallel) directions = axes;
  }
  return point;
}

// The point moved onto each bound it lies near, the other value searched
// along that edge: Powell's directions need not run along an edge, and
// close on it only to their tolerance.
LinePoint polishOntoBounds(Evaluator& evaluator, LinePoint point) {
  for (std::size_t k = 0; k < 2; ++k) {
    for (const double bound : {0.0, 1.0}) {
      // Also on the bound itself: the line that led there need not have run
      // along it.
      if (!(std::fabs(point.u[k] - bound) <= kPolishReach)) continue;
      LinePoint onEdge = point;
      onEdge.u[k] = bound;
      onEdge.cost = evaluator.cost(onEdge.u);
      std::array<double, 2> along{};
      along[1 - k] = 1.0;
      point = better(point, better(onEdge, searchLine(evaluator, onEdge.u, along)));
    }
  }
  return point;
}

}  // namespace

SearchResult maximiseOne(const std::function<double(double)>& f, Bounds bounds) {
  const std::function<double(const std::array<double, 2>&)> g =
      [&](const std::array<double, 2>& x) { return f(x[0]); };
  Evaluator evaluator(g, {bounds, Bounds{}}, 1);
  // The coarse grid, the bounds among its points; then Brent between the
  // best point's neighbours.
  int best = 0;
  double bestCost = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kGridValues; ++i) {
    const double cost = evaluator.cost({gridValue(i, kGridValues), 0.0});
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  const double low = gridValue(std::max(best - 1, 0), kGridValues);
  const double high = gridValue(std::min(best + 1, kGridValues - 1), kGridValues);
  std::uintmax_t iterations = kMaxLineIterations;
  boost::math::tools::brent_find_minima(
      [&](double u) {
        return evaluator.cost({u, 0.0});
      },
      low, high, kToleranceBits, iterations);
  return evaluator.result();
}

SearchResult maximiseTwo(const std::function<double(double, double)>& f,
                         const std::array<Bounds, 2>& box) {
  const std::function<double(const std::array<double, 2>&)> g =
      [&](const std::array<double, 2>& x) { return f(x[0], x[1]); };
  Evaluator evaluator(g, box, 2);
  LinePoint point{{0.5, 0.5}, std::numeric_limits<double>::infinity()};
  for (int i = 0; i < kGridValuesTwo; ++i) {
    for (int j = 0; j < kGridValuesTwo; ++j) {
      const std::array<double, 2> u = {gridValue(i, kGridValuesTwo),
                                       gridValue(j, kGridValuesTwo)};
      point = better(point, {u, evaluator.cost(u)});
    }
  }
  for (int round = 0; round < kMaxPolishRounds; ++round) {
    const LinePoint found = powell(evaluator, point);
    const LinePoint polished = polishOntoBounds(evaluator, found);
    const bool moved = polished.cost < found.cost;
    point = polished;
    if (!moved) break;
  }
  return evaluator.result();
}

}  // namespace gregorian
