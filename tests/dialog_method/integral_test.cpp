#include "dialog_method/integral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gregorian {
namespace integral_test {

// Simpson for odd counts, trapezoid for even ones; reference values by hand.
TEST(SimpTest, IntegratesEquallySpacedSamples) {
  struct Case {
    const char* label;
    std::vector<float> y;
    float h;
    float expected;
    float tol;
  };
  auto sampled = [](int n, float h, int power) {
    std::vector<float> y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(i) * h;
      y[static_cast<std::size_t>(i)] = power == 1 ? x : x * x * x;
    }
    return y;
  };
  const Case kCases[] = {
      {"N = 1: no interval", {3.0f}, 0.5f, 0.0f, 0.0f},
      // (0.5/2)(1 + 3)
      {"N = 2: trapezoid", {1.0f, 3.0f}, 0.5f, 1.0f, 1e-7f},
      // (0.5/3)(1 + 4*2 + 5)
      {"N = 3: Simpson", {1.0f, 2.0f, 5.0f}, 0.5f, 14.0f / 6.0f, 1e-6f},
      // (1/2)(1 + 2*2 + 2*3 + 5): an even count stays with the trapezoid.
      {"N = 4: trapezoid", {1.0f, 2.0f, 3.0f, 5.0f}, 1.0f, 8.0f, 1e-6f},
      // x^3 from 0 to 2: Simpson is exact for a cubic, 4.
      {"N = 5: cubic", sampled(5, 0.5f, 3), 0.5f, 4.0f, 1e-6f},
      // rho from 0 to 1: 1/2; rho^3: 1/4.
      {"N = 201: rho", sampled(201, 0.005f, 1), 0.005f, 0.5f, 1e-6f},
      {"N = 201: rho^3", sampled(201, 0.005f, 3), 0.005f, 0.25f, 1e-6f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const int n = static_cast<int>(c.y.size());
    EXPECT_NEAR(SIMP(c.y.data(), n, c.h), c.expected, c.tol);
  }
}

// Simpson's rule on the radial integral of J0(k rho) rho from 0.1 to 1,
// against its closed form (J1(k) - 0.1 J1(0.1 k))/k, the samples exact
// values rounded to float. The bounds, as fractions of the k = 0 value, are
// those measured for SIMP's head with a little room: the rule's (k h)^4 term
// grows past k = 100.
TEST(SimpTest, RadialIntegralWithinItsMeasuredError) {
  constexpr double kInner = 0.1;
  constexpr double kAtZero = (1.0 - kInner * kInner) / 2.0;
  struct Band {
    const char* label;
    int samples;
    double kFrom, kTo, tol;
  };
  const Band kBands[] = {
      {"Simpson, k up to 100", 201, 0.0, 100.0, 5e-7},
      {"Simpson, k 100 to 200", 201, 100.0, 200.0, 2.6e-6},
      {"trapezoid, k up to 100", 200, 0.0, 100.0, 3.6e-5},
  };
  for (const Band& b : kBands) {
    SCOPED_TRACE(b.label);
    const double h = (1.0 - kInner) / (b.samples - 1);
    std::vector<float> y(b.samples);
    for (double k = b.kFrom; k <= b.kTo; k += 0.25) {
      for (int j = 0; j < b.samples; ++j) {
        const double rho = kInner + j * h;
        y[j] = static_cast<float>(std::cyl_bessel_j(0.0, k * rho) * rho);
      }
      const double exact = k == 0.0 ? kAtZero
                                    : (std::cyl_bessel_j(1.0, k) -
                                       kInner * std::cyl_bessel_j(1.0, k * kInner)) /
                                          k;
      const float step = static_cast<float>(h);
      EXPECT_NEAR(static_cast<double>(SIMP(y.data(), b.samples, step)), exact,
                  b.tol * kAtZero)
          << "k " << k;
    }
  }
}

// J0 from mpmath: python3 -c 'import mpmath as m; print(m.besselj(0,1), m.besselj(0,8))'
// gives 0.765197686557967 and 0.171650807137554.
TEST(Bessj0Test, KnownValues) {
  // P1(0)/Q1(0) = 57568490574/57568490411 = 1 + 2.8e-9, which rounds to 1.
  EXPECT_EQ(BESSJ0(0.0f), 1.0f);
  EXPECT_NEAR(BESSJ0(1.0f), 0.7651977f, 1e-7f);
  EXPECT_NEAR(BESSJ0(8.0f), 0.1716508f, 1e-7f);
  // 8 itself goes to the large-argument form. Its single-precision result,
  // emulated in python3 with struct.pack('f') for z, xx and the constants,
  // is 0.17165077; the rational form would give 0.17165081, three units of
  // the last place away.
  EXPECT_NEAR(BESSJ0(8.0f), 0.17165077f, 2e-8f);
}

TEST(Bessj0Test, EvenInItsArgument) {
  for (float x : {0.3f, 1.0f, 7.999f, 8.0f, 12.5f, 63.7f}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(BESSJ0(-x), BESSJ0(x));
  }
}

// Against the double-precision J0 of the standard library on a 0.001 grid.
// The bounds come from a scan of every float from 0.001 to 100: worst
// 3.3e-8 below 8 (rounding of the result near 1), worst 2.2e-7 from 8 on,
// where xx = ax - pi/4 is rounded to single precision (half a unit of the last
// place of 65 is 3.8e-6, times the amplitude sqrt(2/(pi x)) of about 0.1).
TEST(Bessj0Test, ErrorBoundedFromZeroToOneHundred) {
  double worstSmall = 0.0;
  double worstLarge = 0.0;
  for (int i = 0; i <= 100000; ++i) {
    const float x = static_cast<float>(i) * 0.001f;
    const double error = std::fabs(static_cast<double>(BESSJ0(x)) -
                                   std::cyl_bessel_j(0.0, static_cast<double>(x)));
    if (x < 8.0f) {
      worstSmall = std::max(worstSmall, error);
    } else {
      worstLarge = std::max(worstLarge, error);
    }
  }
  EXPECT_LT(worstSmall, 5e-8);
  EXPECT_LT(worstLarge, 3e-7);
}

// A uniformly lit annulus from inner to outer radius in 200 equal steps,
// radii in an arbitrary unit so that the scaling by the outer radius shows.
ApertureDistribution uniformAnnulus(float inner, float outer) {
  ApertureDistribution aperture;
  for (int j = 0; j < kApertureSamples; ++j) {
    aperture.apertureRadius[j] = inner + static_cast<float>(j) * (outer - inner) / 200.0f;
    aperture.amplitude[j] = 1.0f;
  }
  return aperture;
}

// Closed form: the integral of J0(k rho) rho from b to 1 is
// (J1(k) - b J1(k b))/k, and (1 - b^2)/2 at k = 0.
double annulusIntegral(double b, double k) {
  if (k == 0.0) return (1.0 - b * b) / 2.0;
  return (std::cyl_bessel_j(1.0, k) - b * std::cyl_bessel_j(1.0, k * b)) / k;
}

TEST(ApertureIntegralTest, UniformDiscAndAnnulusMatchTheClosedForm) {
  struct Case {
    const char* label;
    float inner;
    float outer;
    float k;
    float tol;
  };
  // The disc agrees to a few 1e-8 (Simpson's error over 200 intervals is
  // bounded by 6e-7 at k = 20, but the oscillating integrand cancels most of
  // it), within the single-precision sum's 1e-7. The annulus
  // takes its step from r(2) - r(1) = 1.02 - 1 in single precision,
  // 0.01999998, which is 1e-6 short of 0.02 and scales the whole integral.
  const Case kCases[] = {
      {"disc, k = 0", 0.0f, 1.0f, 0.0f, 1e-7f},
      {"disc, k = 0.5", 0.0f, 1.0f, 0.5f, 1e-7f},
      {"disc, k = 2", 0.0f, 1.0f, 2.0f, 1e-7f},
      {"disc, k = 5", 0.0f, 1.0f, 5.0f, 1e-7f},
      {"disc, k = 10", 0.0f, 1.0f, 10.0f, 1e-7f},
      {"disc, k = 20", 0.0f, 1.0f, 20.0f, 1e-7f},
      {"disc, k = -5", 0.0f, 1.0f, -5.0f, 1e-7f},
      {"annulus 1..5, k = 0", 1.0f, 5.0f, 0.0f, 6e-7f},
      {"annulus 1..5, k = 3", 1.0f, 5.0f, 3.0f, 6e-7f},
      {"annulus 1..5, k = 12", 1.0f, 5.0f, 12.0f, 6e-7f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const ApertureDistribution aperture = uniformAnnulus(c.inner, c.outer);
    const double b = static_cast<double>(c.inner / c.outer);
    const double expected = annulusIntegral(b, std::fabs(static_cast<double>(c.k)));
    EXPECT_NEAR(static_cast<double>(ApertureIntegral(aperture, c.k)), expected,
                static_cast<double>(c.tol));
  }
}

TEST(ApertureIntegralTest, OnAxisValueIsTheIntegralAtZero) {
  const ApertureDistribution disc = uniformAnnulus(0.0f, 1.0f);
  EXPECT_NEAR(onAxisIntegral(disc), 0.5f, 1e-7f);
  EXPECT_EQ(onAxisIntegral(disc), ApertureIntegral(disc, 0.0f));
  // (1 - 0.2^2)/2, less the 1e-6 by which the single-precision step falls
  // short (see above).
  const ApertureDistribution annulus = uniformAnnulus(1.0f, 5.0f);
  EXPECT_NEAR(onAxisIntegral(annulus), 0.48f, 6e-7f);
  EXPECT_EQ(onAxisIntegral(annulus), ApertureIntegral(annulus, 0.0f));
}

// The first zero of J1 is 3.8317060 (mpmath besseljzero(1, 1)), so the
// uniform disc's first null lies at u = 3.8317060/pi = 1.2196699.
TEST(ApertureIntegralTest, UniformDiscFirstNull) {
  const ApertureDistribution disc = uniformAnnulus(0.0f, 1.0f);
  EXPECT_NEAR(ApertureIntegral(disc, 3.8317060f), 0.0f, 2e-7f);
  EXPECT_GT(ApertureIntegral(disc, 3.14159274f * 1.2196f), 0.0f);
  EXPECT_LT(ApertureIntegral(disc, 3.14159274f * 1.2198f), 0.0f);
}

}  // namespace integral_test
}  // namespace gregorian
