#pragma once
// Illumination losses: spillover past the subreflector and the amplitude
// taper of the aperture distribution, both in dB (0 or negative).

#include "illumination/aperture.h"

namespace gregorian {

// STINT: integral of Y over the unequally spaced X from X(1) to X(N), exact
// for quadratics through consecutive triples (Simpson's rule when equally
// spaced); the trapezoid for N = 2, 0 for N < 2.
void STINT(const float X[], const float Y[], const int& N, float& S);

// TAPERL: 10 log10 of 2(int |A| r dr)^2 / (rmax^2 int A^2 r dr), the
// efficiency of the tabulated circular distribution against uniform
// illumination of the whole disc. At most 1001 samples are used.
float TAPERL(const float R[], const float A[], const int& N);

// 10 log10 of the feed power inside the subreflector's half angle.
float spilloverLoss(float feedHalfAngle, float exponent);

// amplitude = isotropicAmplitude * cos(rayAngle/2)^P, scaled to a largest
// entry of 1.
void applyFeed(float exponent, ApertureDistribution& aperture);

}  // namespace gregorian
