#pragma once
// Adaptive Gauss-Kronrod integration in double precision, for the feed laws
// and the accurate budget (the dialog's numbers use their own rules).

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <limits>
#include <queue>
#include <vector>

#include "numerics/quadrature_bounds.h"

namespace gregorian {

// Integral of f over [a, b] (f real or complex) to a relative accuracy
// `tolerance` (not below 1e-14) of the integral of |f|.
//
// Method: the 31-point Kronrod rule and its embedded 15-point Gauss rule
// (nodes and weights from Boost.Math) on each piece, and global adaptivity
// as in QUADPACK's QAG: the piece with the largest |Kronrod - Gauss| is
// bisected until the sum of the differences is within the tolerance. The
// difference bounds the error of the 15-point result and overstates that
// of the 31-point result, which is returned, by orders of magnitude on
// smooth pieces. A kink or an end where the slope is infinite costs a few
// dozen bisections towards it. Boost's own adaptive driver is not used: in
// the version in use it compares the error of a piece before scaling it to
// the piece's width, so that narrow pieces never meet a tight tolerance and
// the bisection runs to its full depth.
template <typename F>
auto adaptiveIntegral(F f, double a, double b, double tolerance,
                      int maxPieces = kQuadratureMaxPieces) -> decltype(f(a)) {
  using Result = decltype(f(a));
  using Kronrod = boost::math::quadrature::gauss_kronrod<double, 31>;
  using Gauss = boost::math::quadrature::gauss<double, 15>;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (!(std::isfinite(a) && std::isfinite(b))) return Result(kNaN);
  if (a == b) return Result{};

  struct Piece {
    double lo = 0.0;
    double hi = 0.0;
    int depth = 0;
    Result value{};
    double error = 0.0;
    double magnitude = 0.0;  // integral of |f|
  };
  const auto evaluate = [&f](double lo, double hi, int depth) {
    const auto& x = Kronrod::abscissa();
    const auto& wk = Kronrod::weights();
    const auto& wg = Gauss::weights();
    const double mid = (lo + hi) / 2.0;
    const double half = (hi - lo) / 2.0;
    const Result centre = f(mid);
    Result kronrod = centre * wk[0];
    // The 15 Gauss nodes are the centre and the even-numbered others.
    Result gauss = centre * wg[0];
    double magnitude = std::abs(centre) * wk[0];
    for (std::size_t i = 1; i < x.size(); ++i) {
      const Result right = f(mid + half * x[i]);
      const Result left = f(mid - half * x[i]);
      kronrod += (right + left) * wk[i];
      if (i % 2 == 0) gauss += (right + left) * wg[i / 2];
      magnitude += (std::abs(right) + std::abs(left)) * wk[i];
    }
    return Piece{lo,
                 hi,
                 depth,
                 kronrod * half,
                 std::abs(kronrod - gauss) * std::fabs(half),
                 magnitude * std::fabs(half)};
  };

  const auto larger = [](const Piece& p, const Piece& q) { return p.error < q.error; };
  std::priority_queue<Piece, std::vector<Piece>, decltype(larger)> pieces(larger);
  pieces.push(evaluate(a, b, 0));
  double error = pieces.top().error;
  double magnitude = pieces.top().magnitude;
  while (error > tolerance * magnitude && static_cast<int>(pieces.size()) < maxPieces &&
         pieces.top().depth < kQuadratureMaxDepth) {
    const Piece worst = pieces.top();
    pieces.pop();
    const double mid = (worst.lo + worst.hi) / 2.0;
    const Piece left = evaluate(worst.lo, mid, worst.depth + 1);
    const Piece right = evaluate(mid, worst.hi, worst.depth + 1);
    error += left.error + right.error - worst.error;
    magnitude += left.magnitude + right.magnitude - worst.magnitude;
    pieces.push(left);
    pieces.push(right);
  }
  // Summed afresh: the running totals carry the rounding of every update.
  Result value{};
  error = 0.0;
  magnitude = 0.0;
  for (; !pieces.empty(); pieces.pop()) {
    value += pieces.top().value;
    error += pieces.top().error;
    magnitude += pieces.top().magnitude;
  }
  if (!(error <= tolerance * magnitude)) return Result(kNaN);
  return value;
}

}  // namespace gregorian
