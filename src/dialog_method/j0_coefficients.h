#pragma once
// The constants of BESSJ0, shared by the scalar routine and the vector
// kernels so that both evaluate the very same polynomials. The polynomial
// coefficients are written exactly as published with the routine bessj0 of
// Press, Teukolsky, Vetterling and Flannery, Numerical Recipes (Cambridge
// University Press). Plain arrays: the
// vector kernels are compiled with wider instruction sets and must not
// instantiate library templates (see integral_lanes.h).

namespace gregorian::j0 {

// The argument from which the large-argument form is used (8 itself
// included); also the numerator of z = 8/|x|.
inline constexpr float kBreak = 8.0f;
// pi/4 and 2/pi rounded to single precision.
inline constexpr float kQuarterPi = 0.785398185f;
inline constexpr float kTwoOverPi = 0.636619747f;

// Below the break: J0 = P1(x^2)/Q1(x^2). Constant term first.
inline constexpr double kP1[] = {57568490574.0, -13362590354.0, 651619640.7,
                                 -11214424.18,  77392.33017,    -184.9052456};
inline constexpr double kQ1[] = {57568490411.0, 1029532985.0, 9494680.718,
                                 59272.64853,   267.8532712,  1.0};
// From the break on: J0 = sqrt(2/(pi |x|)) (cos(xx) P2(y) - z sin(xx) Q2(y)),
// z = 8/|x|, y = z^2, xx = |x| - pi/4.
inline constexpr double kP2[] = {1.0, -0.001098628627, 2.734510407e-05, -2.073370639e-06,
                                 2.093887211e-07};
inline constexpr double kQ2[] = {-0.01562499995, 0.0001430488765, -6.911147651e-06,
                                 7.621095161e-07, -9.34945152e-08};

}  // namespace gregorian::j0
