#include "dialog_method/integral.h"

#include <cassert>
#include <cmath>
#include <system_error>
#include <thread>

#include "dialog_method/integral_lanes.h"
#include "dialog_method/j0_coefficients.h"
#include "dialog_method/simd.h"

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

// BESSJ0 (method, source and accuracy in integral.h), the polynomials by
// Horner's scheme from the highest coefficient down. Written out, with the
// coefficients as constants, so that it inlines into the integral's loop.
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

lanes::Tables tablesOf(const RadialSamples& samples) {
  return {samples.rho.data(), samples.amplitude.data(), samples.step};
}

void scalarIntegrals(const RadialSamples& samples, std::span<const float> k,
                     std::span<float> e) {
  for (std::size_t i = 0; i < k.size(); ++i) e[i] = ApertureIntegral(samples, k[i]);
}

// The batch on the given path, on this thread.
void integralsOn(SimdPath path, const RadialSamples& samples, std::span<const float> k,
                 std::span<float> e) {
  const lanes::Tables tables = tablesOf(samples);
  switch (path) {
#if defined(__x86_64__)
    case SimdPath::Sse2:
      lanes::sse2::integrals(tables, k.data(), e.data(), k.size());
      return;
    case SimdPath::Avx2:
      lanes::avx2::integrals(tables, k.data(), e.data(), k.size());
      return;
    case SimdPath::Avx512:
      lanes::avx512::integrals(tables, k.data(), e.data(), k.size());
      return;
#endif
    default:
      scalarIntegrals(samples, k, e);
      return;
  }
}

// From this many points on, a batch is split over two threads. On a 2-core
// machine shared with other work, batches of 10^5 to 10^6 points took from
// 0.52 to 1.05 of their single-thread time when split, depending on how busy
// the other core was; 4096 points on AVX-512 (2 ms of work) took 1.3 to 3.2
// times as long, the second thread waiting for a core longer than the work
// lasts. 10^5 points are 16 ms or more on any path.
constexpr std::size_t kThreadedBatch = 100000;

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

void apertureIntegrals(const RadialSamples& samples, std::span<const float> k,
                       std::span<float> e) {
  assert(k.size() == e.size());
  const SimdPath path = activeSimdPath();
  if (k.size() >= kThreadedBatch && std::thread::hardware_concurrency() >= 2) {
    // Every point is computed alone, so the split changes no result.
    const std::size_t half = k.size() / 2;
    try {
      std::jthread second(integralsOn, path, std::cref(samples), k.subspan(half),
                          e.subspan(half));
      integralsOn(path, samples, k.first(half), e.first(half));
      return;
    } catch (const std::system_error&) {
      // No thread to be had: the whole batch on this one.
    }
  }
  integralsOn(path, samples, k, e);
}

void apertureIntegrals(const ApertureDistribution& aperture, std::span<const float> k,
                       std::span<float> e) {
  apertureIntegrals(radialSamples(aperture), k, e);
}

std::size_t besselJ0s(std::span<const float> x, std::span<float> j0) {
  assert(x.size() == j0.size());
  switch (activeSimdPath()) {
#if defined(__x86_64__)
    case SimdPath::Sse2:
      return lanes::sse2::besselJ0s(x.data(), j0.data(), x.size());
    case SimdPath::Avx2:
      return lanes::avx2::besselJ0s(x.data(), j0.data(), x.size());
    case SimdPath::Avx512:
      return lanes::avx512::besselJ0s(x.data(), j0.data(), x.size());
#endif
    default:
      for (std::size_t i = 0; i < x.size(); ++i) j0[i] = besselJ0(x[i]);
      return 0;
  }
}

float onAxisIntegral(const ApertureDistribution& aperture) {
  return radialIntegral(radialSamples(aperture), [](float) { return 1.0f; });
}

}  // namespace gregorian
