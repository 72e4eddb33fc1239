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

// A feed given by its beamwidth (degrees, the full angle between the two
// directions at the level) and the level there (dB below the peak).
struct FeedRequest {
  float beamwidth = 0.0f;
  float level = 0.0f;
};

// Applies the feed to the tabulated aperture: its exponent, the spillover
// past a subreflector of half angle feedHalfAngle (radians), the amplitude
// and its taper; every feed field of the aperture is rewritten.
void illuminate(const FeedRequest& feed, float feedHalfAngle,
                ApertureDistribution& aperture);

}  // namespace gregorian
