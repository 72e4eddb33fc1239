#include "pattern/integral.h"

#include <array>
#include <cmath>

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

float BESSJ0(const float& X) {
  constexpr float kBreak = 8.0f;
  constexpr float kQuarterPi = 0.785398185f;
  constexpr float kTwoOverPi = 0.636619747f;
  constexpr std::array<double, 6> p1 = {57568490574.0, -13362590354.0, 651619640.7,
                                        -11214424.18,  77392.33017,    -184.9052456};
  constexpr std::array<double, 6> q1 = {57568490411.0, 1029532985.0, 9494680.718,
                                        59272.64853,   267.8532712,  1.0};
  constexpr std::array<double, 5> p2 = {1.0, -0.001098628627, 2.734510407e-05,
                                        -2.073370639e-06, 2.093887211e-07};
  constexpr std::array<double, 5> q2 = {-0.01562499995, 0.0001430488765, -6.911147651e-06,
                                        7.621095161e-07, -9.34945152e-08};
  auto horner = [](const auto& c, double y) {
    double sum = c[c.size() - 1];
    for (std::size_t i = c.size() - 1; i-- > 0;) sum = c[i] + y * sum;
    return sum;
  };
  const float ax = std::fabs(X);
  if (ax < kBreak) {
    const double y = static_cast<double>(X) * static_cast<double>(X);
    return static_cast<float>(horner(p1, y) / horner(q1, y));
  }
  const float z = kBreak / ax;
  const double y = static_cast<double>(z) * static_cast<double>(z);
  const float xx = ax - kQuarterPi;
  const double xd = static_cast<double>(xx);
  return static_cast<float>(
      std::sqrt(static_cast<double>(kTwoOverPi) / static_cast<double>(ax)) *
      (std::cos(xd) * horner(p2, y) -
       static_cast<double>(z) * std::sin(xd) * horner(q2, y)));
}

namespace {

// Simpson over the 201 samples of kernel(rho)*a*rho, rho = r/r(201). A kernel
// of exactly 1 gives the on-axis value bit for bit (1*a*rho = a*rho).
template <typename Kernel>
float radialIntegral(const ApertureDistribution& aperture, Kernel kernel) {
  const auto& r = aperture.apertureRadius;
  const auto& a = aperture.amplitude;
  const float outer = r[kApertureSamples - 1];
  const float h = (r[1] - r[0]) / outer;
  std::array<float, kApertureSamples> f;
  for (int j = 0; j < kApertureSamples; ++j) {
    const float rho = r[j] / outer;
    f[j] = kernel(rho) * a[j] * rho;
  }
  return SIMP(f.data(), kApertureSamples, h);
}

}  // namespace

float ApertureIntegral(const ApertureDistribution& aperture, float k) {
  return radialIntegral(aperture, [k](float rho) {
    const float x = k * rho;
    return BESSJ0(x);
  });
}

float onAxisIntegral(const ApertureDistribution& aperture) {
  return radialIntegral(aperture, [](float) { return 1.0f; });
}

}  // namespace gregorian
