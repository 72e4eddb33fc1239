#pragma once
// The power a feed radiates between two cones about its axis, for the laws
// whose power has no closed form.

#include "numerics/quadrature_bounds.h"

namespace gregorian {

class FeedModel;

// Integral of amplitude^2 sin(psi) dpsi from psiFrom to psiTo (radians,
// 0 <= psiFrom <= psiTo <= pi), in the feed's own units: the share of the
// whole is the quotient of two of these.
//
// Method: adaptive Gauss-Kronrod (numerics/adaptive_quadrature.h) to 1e-13
// of the integral. The integrand is smooth for the analytic laws; where a law is
// smooth only piecewise the caller splits the range at the joins, so that
// every piece converges at the rule's full order.
// maxPieces bounds the work (numerics/adaptive_quadrature.h); a caller that
// sums many ranges shares the bound out among them.
double conePower(const FeedModel& feed, double psiFrom, double psiTo,
                 int maxPieces = kQuadratureMaxPieces);

}  // namespace gregorian
