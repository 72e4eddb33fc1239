#pragma once
// Illumination losses: spillover past the subreflector and the amplitude
// taper of the aperture distribution, both in dB (0 or negative), and the
// one way a feed is applied to an aperture.

#include <memory>

#include "dialog_method/aperture.h"
#include "feeds/feed_model.h"

namespace gregorian {

// STINT: integral of Y over the unequally spaced X from X(1) to X(N), exact
// for quadratics through consecutive triples (Simpson's rule when equally
// spaced); the trapezoid for N = 2, 0 for N < 2.
// Measured in single precision on 201 equally spaced samples over [r0, 1],
// r0 = 0, 0.1, 0.2, 0.5, against the closed-form integrals: within 1e-6
// (relative) for e^x, cos 8x and x(1 - x^2)^2, which is float rounding;
// about 1e-4 (too low) for x sqrt(1 - x^2), whose square-root end no
// quadratic follows.
void STINT(const float X[], const float Y[], const int& N, float& S);

// TAPERL: 10 log10 of 2(int |A| r dr)^2 / (rmax^2 int A^2 r dr), the
// efficiency of the tabulated circular distribution against uniform
// illumination of the whole disc, both integrals by STINT. At most 1001
// samples are used.
// Measured on 201 equally spaced radii over [r0, 1] (r0 as for STINT)
// against the closed forms: within 3e-6 dB for A = (1 - r^2)^k, k = 0, 1, 2,
// 4; within 1.1e-3 dB (too low) for A = sqrt(1 - r^2), which falls to 0 at
// the rim like an aperture whose rim ray leaves along the feed axis.
float TAPERL(const float R[], const float A[], const int& N);

struct FeedLosses {
  float spilloverDb = 0.0f;
  float taperDb = 0.0f;
};

// Applies the feed to the tabulated aperture: amplitude = isotropicAmplitude
// x the feed's amplitude along each ray angle, scaled to a largest entry of
// 1, and feedExponent = the feed's exponent. Returns the spillover past a
// subreflector of half angle feedHalfAngle (radians), 10 log10 of the feed's
// power inside it, and the taper of the new amplitude (TAPERL). Nothing else
// of the aperture changes.
FeedLosses applyFeed(const FeedModel& feed, float feedHalfAngle,
                     ApertureDistribution& aperture);

// The law the dialog applies unless it is handed another: BeamwidthFeed.
std::unique_ptr<FeedModel> dialogFeed(const FeedRequest& request);

// The typed feed as the dialog applies it: the model law gives for it
// applied to the tabulated aperture, and every feed field of the aperture
// rewritten (the typed beamwidth and level, the model and its amplitude at
// the subreflector's edge, the exponent, the amplitude and both losses).
void illuminate(const FeedLaw& law, const FeedRequest& feed, float feedHalfAngle,
                ApertureDistribution& aperture);

}  // namespace gregorian
