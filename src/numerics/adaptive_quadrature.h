#pragma once
// Adaptive Gauss-Kronrod integration in double precision, for the feed laws
// and the accurate budget (the dialog's numbers use their own rules).

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <limits>

namespace gregorian {

// Bisection stops at this depth (a piece 2^-30 of the range) or once the
// range is cut into this many pieces, whatever the integrand: the work is
// bounded.
inline constexpr int kQuadratureMaxDepth = 30;
inline constexpr int kQuadratureMaxPieces = 20000;

// Integral of f over [a, b] (f real or complex) to a relative accuracy
// `tolerance` of the integral of |f|.
//
// Method: the 31-point Kronrod rule and its embedded 15-point Gauss rule
// (nodes and weights from Boost.Math) on each piece; a piece whose
// |Kronrod - Gauss| exceeds its share, in proportion to its width, of
// tolerance times the integral of |f| is bisected. The difference bounds
// the error of the 15-point result and overstates that of the 31-point
// result, which is returned, by orders of magnitude on smooth pieces. A
// piece whose difference is at the rounding level of its own sum is kept:
// no bisection can improve it. Boost's own adaptive driver is not used: in
// the version in use it compares the error of a piece before scaling it to
// the piece's width, so that narrow pieces never meet a tight tolerance and
// the bisection runs to its full depth.
template <typename F>
auto adaptiveIntegral(F f, double a, double b, double tolerance) -> decltype(f(a)) {
  using Result = decltype(f(a));
  using Kronrod = boost::math::quadrature::gauss_kronrod<double, 31>;
  using Gauss = boost::math::quadrature::gauss<double, 15>;
  if (!(std::isfinite(a) && std::isfinite(b))) {
    return Result(std::numeric_limits<double>::quiet_NaN());
  }
  if (a == b) return Result{};

  struct Piece {
    Result value{};
    double error = 0.0;
    double magnitude = 0.0;  // integral of |f|
  };
  const auto evaluate = [&f](double lo, double hi) {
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
      const Result sum = f(mid + half * x[i]) + f(mid - half * x[i]);
      kronrod += sum * wk[i];
      if (i % 2 == 0) gauss += sum * wg[i / 2];
      magnitude += std::abs(sum) * wk[i];
    }
    return Piece{kronrod * half, std::abs(kronrod - gauss) * half, magnitude * half};
  };

  const Piece whole = evaluate(a, b);
  const double errorPerWidth = tolerance * whole.magnitude / std::fabs(b - a);
  int pieces = 1;
  const auto refine = [&](auto& self, double lo, double hi, const Piece& piece,
                          int depth) -> Result {
    const double allowed =
        std::max(errorPerWidth * std::fabs(hi - lo),
                 64.0 * std::numeric_limits<double>::epsilon() * piece.magnitude);
    if (!(piece.error > allowed) || depth >= kQuadratureMaxDepth ||
        pieces >= kQuadratureMaxPieces) {
      return piece.value;
    }
    ++pieces;
    const double mid = (lo + hi) / 2.0;
    return self(self, lo, mid, evaluate(lo, mid), depth + 1) +
           self(self, mid, hi, evaluate(mid, hi), depth + 1);
  };
  return refine(refine, a, b, whole, 0);
}

}  // namespace gregorian
