/*
 * Applies a feed to a tabulated aperture and measures the result. illuminate records the typed
 * beamwidth and level, asks the law for a model, stores its amplitude at the subreflector's edge,
 * then calls applyFeed, which weights each isotropic sample by the feed's amplitude along its ray,
 * scales the table to a peak of 1 and returns spillover and taper. TAPERL forms the taper from two
 * radial integrals, each by STINT.
 */
#include "dialog_method/efficiency.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "feeds/beamwidth_feed.h"

namespace gregorian {

namespace {

float cube(float h) { return h * h * h; }

}  // namespace

// Each pair of intervals corrects the trapezoidal rule by its h^3 error term,
// which makes it exact for the quadratic through the three points.
void STINT(const float X[], const float Y[], const int& N, float& S) {
  // One-based accessors, so X(1) to X(N) read as the indices in the formulas.
  auto x = [&](int i) { return X[i - 1]; };
  auto y = [&](int i) { return Y[i - 1]; };
  S = 0.0f;
  // m is the number of whole interval pairs: N = 201 gives m = 100 with nothing left over, N = 200
  // gives m = 99 and one interval left over.
  const int m = (N - 1) / 2;
  if (m < 1) {
    if (N == 2) S = (x(2) - x(1)) * (y(2) + y(1)) / 2.0f;
    return;
  }
  float c = 0.0f;
  float h2 = 0.0f;
  auto pair = [&](int i1, int i2, int i3, float& t2) {
    const float h1 = x(i2) - x(i1);
    h2 = x(i3) - x(i2);
    const float h3 = x(i3) - x(i1);
    t2 = ((y(i3) + y(i2)) * h2 + (y(i2) + y(i1)) * h1) / 2.0f;
    const float t1 = (y(i3) + y(i1)) * h3 / 2.0f;
    // c is the coefficient of the cubic error term that makes the two-interval and one-interval
    // trapezoids agree; pair leaves c and h2 set for the leftover step.
    c = (t2 - t1) / ((cube(h1) + cube(h2)) - cube(h3));
    return cube(h1) + cube(h2);
  };
  for (int j = 1; j <= m; ++j) {
    float t2 = 0.0f;
    const float cubes = pair(2 * j - 1, 2 * j, 2 * j + 1, t2);
    S = S + (t2 - cubes * c);
  }
  if (N > 2 * m + 1) {
    // One interval left over: the parabola through the last three points.
    float t2 = 0.0f;
    // Reuses the last triple's c and h2, correcting only the final interval's trapezoid.
    pair(N - 2, N - 1, N, t2);
    S = S + ((Y[N - 1] + Y[N - 2]) * h2 / 2.0f - c * cube(h2));
  }
}

float TAPERL(const float R[], const float A[], const int& N) {
  constexpr int kWork = 1001;
  // Samples past 1001 are ignored.
  const int n = N < kWork ? N : kWork;
  std::array<float, kWork> w{};
  float rmax = 0.0f;
  for (int i = 0; i < n; ++i) {
    if (R[i] > rmax) rmax = R[i];
  }
  for (int i = 0; i < n; ++i) w[i] = std::fabs(A[i]) * R[i];
  float s1 = 0.0f;
  STINT(R, w.data(), n, s1);
  // For A = 1 on [0, rmax], s1 = 2(rmax^2/2)^2 = rmax^4/2 and s2 = rmax^2 * rmax^2/2, so the ratio
  // is 1 and the taper is 0 dB.
  s1 = 2.0f * s1 * s1;
  for (int i = 0; i < n; ++i) w[i] = A[i] * A[i] * R[i];
  float s2 = 0.0f;
  STINT(R, w.data(), n, s2);
  s2 = rmax * rmax * s2;
  return 10.0f * std::log10(std::fabs(s1 / s2));
}

FeedLosses applyFeed(const FeedModel& feed, float feedHalfAngle,
                     ApertureDistribution& aperture) {
  FeedLosses losses;
  losses.spilloverDb = 10.0f * std::log10(feed.powerInsideCone(feedHalfAngle));
  aperture.feedExponent = feed.exponent();
  float amax = 0.0f;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float a = feed.amplitude(aperture.rayAngle[i]) * aperture.isotropicAmplitude[i];
    aperture.amplitude[i] = a;
    if (a > amax) amax = a;
  }
  // The taper ratio does not depend on scale, so this scaling fixes only the stored table's peak
  // at 1.
  for (float& a : aperture.amplitude) a = a / amax;
  losses.taperDb =
      TAPERL(aperture.apertureRadius.data(), aperture.amplitude.data(), kApertureSamples);
  return losses;
}

std::unique_ptr<FeedModel> dialogFeed(const FeedRequest& request) {
  return std::make_unique<BeamwidthFeed>(request);
}

void illuminate(const FeedLaw& law, const FeedRequest& feed, float feedHalfAngle,
                ApertureDistribution& aperture) {
  aperture.feedBeamwidth = feed.beamwidth;
  aperture.feedLevel = feed.level;
  std::shared_ptr<const FeedModel> model = law(feed);
  aperture.edgeAmplitude = model->amplitude(feedHalfAngle);
  const FeedLosses losses = applyFeed(*model, feedHalfAngle, aperture);
  // Moved only after applyFeed, which reads the model through the reference.
  aperture.feedModel = std::move(model);
  aperture.spilloverLossDb = losses.spilloverDb;
  aperture.amplitudeTaperDb = losses.taperDb;
}

}  // namespace gregorian
