#include "pattern/integral.h"

#include <cmath>

#include "pattern/j0_coefficients.h"

namespace gregorian {

float SIMP(const float Y[], const int& N, const float& H) {
  const int stride = N % 2 == 1 ? 2 : 1;
  float s1 = 0.0f;
  float s2 = 0.0f;
  for (int i = 1; i <= N - 1; i += stride) {
    s1 = s1 + Y[i];                       // Y(i + 1)
    if (stride == 2) s2 = s2 + Y[i + 1];  // Y(i + 2)
  }
  // The combination is formed in double: it cancels Y(N) against the sums.
  const double h = static_cast<double>(H);
  const double first = static_cast<double>(Y[0]);
  const double last = static_cast<double>(Y[N - 1]);
  if (stride == 2) {
    return static_cast<float>(
        h / 3.0 *
        (4.0 * static_cast<double>(s1) + first + 2.0 * static_cast<double>(s2) - last));
  }
  return static_cast<float>(h / 2.0 * (2.0 * static_cast<double>(s1) + first - last));
}

namespace {

// J0 of a single-precision x: below 8 the rational P1(x^2)/Q1(x^2), from 8 on
// the large-argument form with corrections in (8/x)^2, the polynomials in
// double by Horner's scheme from the highest coefficient down. Against the
// double-precision J0 of the standard library on a 0.001 grid: within 3.3e-8
// below 8 and 2.2e-7 from 8 to 100. Written out, with the coefficients as
// constants, so that it inlines into the integral's loop.
inline float besselJ0(float x) {
  using namespace j0;
  const float ax = std::fabs(x);
  if (ax < kBreak) {
    const double y = static_cast<double>(x) * static_cast<double>(x);
    const double p =
        kP1[0] + y * (kP1[1] + y * (kP1[2] + y * (kP1[3] + y * (kP1[4] + y * kP1[5]))));
    const double q =
        kQ1[0] + y * (kQ1[1] + y * (kQ1[2] + y * (kQ1[3] + y * (kQ1[4] + y * kQ1[5]))));
    return static_cast<float>(p / q);
  }
  const float z = kBreak / ax;
  const double zd = static_cast<double>(z);
  const double y = zd * zd;
  const double xx = static_cast<double>(ax - kQuarterPi);
  const double p = kP2[0] + y * (kP2[1] + y * (kP2[2] + y * (kP2[3] + y * kP2[4])));
  const double q = kQ2[0] + y * (kQ2[1] + y * (kQ2[2] + y * (kQ2[3] + y * kQ2[4])));
  return static_cast<float>(
      std::sqrt(static_cast<double>(kTwoOverPi) / static_cast<double>(ax)) *
      (std::cos(xx) * p - zd * std::sin(xx) * q));
}

// Simpson over the 201 samples of kernel(rho)*a*rho. A kernel of exactly 1
// gives the on-axis value bit for bit (1*a*rho = a*rho).
template <typename Kernel>
float radialIntegral(const RadialSamples& samples, Kernel kernel) {
  std::array<float, kApertureSamples> f;
  for (int j = 0; j < kApertureSamples; ++j) {
    const float rho = samples.rho[j];
    f[j] = kernel(rho) * samples.amplitude[j] * rho;
  }
  return SIMP(f.data(), kApertureSamples, samples.step);
}

}  // namespace

float BESSJ0(const float& X) { return besselJ0(X); }

RadialSamples radialSamples(const ApertureDistribution& aperture) {
  const auto& r = aperture.apertureRadius;
  const float outer = r[kApertureSamples - 1];
  RadialSamples samples;
  for (int j = 0; j < kApertureSamples; ++j) samples.rho[j] = r[j] / outer;
  samples.amplitude = aperture.amplitude;
  samples.step = (r[1] - r[0]) / outer;
  return samples;
}

float ApertureIntegral(const ApertureDistribution& aperture, float k) {
  return ApertureIntegral(radialSamples(aperture), k);
}

float ApertureIntegral(const RadialSamples& samples, float k) {
  return radialIntegral(samples, [k](float rho) { return besselJ0(k * rho); });
}

float onAxisIntegral(const ApertureDistribution& aperture) {
  return radialIntegral(radialSamples(aperture), [](float) { return 1.0f; });
}

}  // namespace gregorian
