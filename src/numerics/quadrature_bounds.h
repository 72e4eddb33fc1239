#pragma once
// The bounds on the work of one adaptive integral, apart from the
// integrator itself, so that a caller that only shares the bound out does
// not compile the quadrature library.

namespace gregorian {

// The range is cut into no more than maxPieces (20,000 unless the caller
// shares them out) and no piece is cut below 2^-40 of the range, whatever
// the integrand: the work is bounded. An integral that has not met its
// tolerance by then is NaN: a value whose accuracy cannot be stated is not
// given.
inline constexpr int kQuadratureMaxPieces = 20000;
inline constexpr int kQuadratureMaxDepth = 40;

}  // namespace gregorian
