#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "physical_optics/dyadic_kernel.h"
#include "physical_optics/ring_kernel.h"

namespace gregorian {
namespace kernel_test {

using C = std::complex<double>;
constexpr double kPi = std::numbers::pi;

double relativeError(C got, C want, double scale) { return std::abs(got - want) / scale; }

// A Hertzian dipole of unit moment along z at the origin, in units where
// the wave impedance is 1 (any antenna text, e.g. Balanis eq. 4-10):
//   E_r     = cos(theta)/(2 pi r^2) (1 + 1/(jkr)) exp(-jkr)
//   E_theta = jk sin(theta)/(4 pi r) (1 + 1/(jkr) - 1/(kr)^2) exp(-jkr)
//   H_phi   = jk sin(theta)/(4 pi r) (1 + 1/(jkr)) exp(-jkr)
// Every distance from the reactive near field to the far field, where a
// wrong term of the dyadic would show.
TEST(DyadicKernelTest, HertzianDipoleAtEveryDistance) {
  const double k = 2.0 * kPi;  // a wavelength of 1
  for (const double kr : {0.05, 0.5, 1.0, 3.0, 30.0, 3000.0}) {
    for (const double theta : {0.3, 1.1, kPi / 2.0, 2.5}) {
      SCOPED_TRACE(testing::Message() << "kr " << kr << " theta " << theta);
      const double r = kr / k, phi = 0.7;
      const Point3 at{r * std::sin(theta) * std::cos(phi),
                      r * std::sin(theta) * std::sin(phi), r * std::cos(theta)};
      const ElementField f = elementField(at, {0.0, 0.0, 0.0}, {C(0), C(0), C(1)}, k);
      const C wave = std::exp(C(0.0, -kr));
      const C jkr(0.0, kr);
      const C eR = std::cos(theta) / (2.0 * kPi * r * r) * (1.0 + 1.0 / jkr) * wave;
      const C eTheta = C(0.0, k) * std::sin(theta) / (4.0 * kPi * r) *
                       (1.0 + 1.0 / jkr - 1.0 / (kr * kr)) * wave;
      const C hPhi =
          C(0.0, k) * std::sin(theta) / (4.0 * kPi * r) * (1.0 + 1.0 / jkr) * wave;
      const double rHat[3] = {std::sin(theta) * std::cos(phi),
                              std::sin(theta) * std::sin(phi), std::cos(theta)};
      const double thetaHat[3] = {std::cos(theta) * std::cos(phi),
                                  std::cos(theta) * std::sin(phi), -std::sin(theta)};
      const double phiHat[3] = {-std::sin(phi), std::cos(phi), 0.0};
      C gotR, gotTheta, gotPhi, gotHPhi, gotHR;
      for (int i = 0; i < 3; ++i) {
        gotR += f.e[i] * rHat[i];
        gotTheta += f.e[i] * thetaHat[i];
        gotPhi += f.e[i] * phiHat[i];
        gotHPhi += f.h[i] * phiHat[i];
        gotHR += f.h[i] * rHat[i];
      }
      const double scale = std::abs(eR) + std::abs(eTheta);
      // kr itself is rounded on the way through r: its phase carries kr ulps.
      const double tolerance = 1e-13 + 4e-16 * kr;
      EXPECT_LT(relativeError(gotR, eR, scale), tolerance);
      EXPECT_LT(relativeError(gotTheta, eTheta, scale), tolerance);
      EXPECT_LT(std::abs(gotPhi) / scale, tolerance);
      EXPECT_LT(relativeError(gotHPhi, hPhi, std::abs(hPhi)), tolerance);
      EXPECT_LT(std::abs(gotHR) / std::abs(hPhi), tolerance);
    }
  }
}

TEST(RingKernelTest, SineAndCosineWithinAFewUlps) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> x(-1e5, 1e5);
  for (int i = 0; i < 100000; ++i) {
    const double v = i < 1000 ? i * 1e-3 * kPi : x(random);
    double s, c;
    laneSinCos(v, s, c);
    ASSERT_NEAR(s, std::sin(v), 1e-15) << v;
    ASSERT_NEAR(c, std::cos(v), 1e-15) << v;
  }
}

// Rings of currents with every component set: the kernel's folded
// half-ring sums for both azimuthal patterns against the element field
// summed round the whole ring, at phi = 0 and at phi = 90 degrees, where
// the coefficients are read directly.
TEST(RingKernelTest, FoldedRingsAgainstTheWholeRingSummed) {
  const double k = 2.0 * kPi;
  const std::vector<SurfaceNode> nodes = {{0.4, 1.0, 0.0, -1.0, 0.1},
                                          {1.3, 0.8, 0.3, -0.95, 0.2},
                                          {2.1, 0.2, 0.6, -0.8, 0.15}};
  const std::vector<BorCurrent> currents = {{C(1.0, 0.5), C(-0.3, 0.2), C(0.1, -0.7)},
                                            {C(-0.2, 1.1), C(0.9, 0.4), C(0.6, 0.6)},
                                            {C(0.4, -0.3), C(0.2, 0.8), C(-1.0, 0.1)}};
  constexpr int kWholeRing = 2000;
  for (const Point3& p :
       {Point3{3.0, 0.0, -2.0}, Point3{0.7, 0.0, 2.5}, Point3{5.5, 0.0, 0.1}}) {
    SCOPED_TRACE(testing::Message() << "rho " << p[0] << " z " << p[2]);
    const double rho = p[0], z = p[2];
    ElementField at0, at90;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const SurfaceNode& n = nodes[i];
      const BorCurrent& j = currents[i];
      for (int m = 0; m < kWholeRing; ++m) {
        const double phi = 2.0 * kPi * m / kWholeRing;
        const double c = std::cos(phi), s = std::sin(phi);
        const double w = n.weight * n.rho * 2.0 * kPi / kWholeRing;
        const Complex3 moment{w * (j.jRho * c * c - j.jPhi * s * s),
                              w * (j.jRho * c * s + j.jPhi * s * c), w * j.jZ * c};
        const Point3 source{n.rho * c, n.rho * s, n.z};
        const ElementField f0 = elementField({rho, 0.0, z}, source, moment, k);
        const ElementField f90 = elementField({0.0, rho, z}, source, moment, k);
        for (int a = 0; a < 3; ++a) {
          at0.e[a] += f0.e[a];
          at0.h[a] += f0.h[a];
          at90.e[a] += f90.e[a];
          at90.h[a] += f90.h[a];
        }
      }
    }
    const BorField got =
        ringField(ringSources(nodes, currents, k, 16, {{rho, z}}), rho, z, k);
    // At phi = 90 degrees rho^ = y^ and phi^ = -x^.
    const C want[6] = {at0.e[0], -at90.e[0], at0.e[2], at90.h[1], at0.h[1], at90.h[2]};
    const C have[6] = {got.eRho, got.ePhi, got.eZ, got.hRho, got.hPhi, got.hZ};
    double scale = 0.0;
    for (const C& w : want) scale = std::max(scale, std::abs(w));
    // The margin of 16 azimuths leaves the trapezoid rule's tail at about
    // 3e-11; a wrong fold or pattern is wrong by the whole field.
    for (int i = 0; i < 6; ++i) {
      EXPECT_LT(relativeError(have[i], want[i], scale), 1e-10) << "component " << i;
    }
  }
}

}  // namespace kernel_test
}  // namespace gregorian
