/*
 * Evaluates one current element's field at any distance, by the closed form in the header, with no
 * far-field approximation.
 */
#include "physical_optics/dyadic_kernel.h"

#include <cmath>
#include <numbers>

namespace gregorian {

ElementField elementField(const Point3& observer, const Point3& source,
                          const Complex3& moment, double k) {
  using C = std::complex<double>;
  const Point3 d{observer[0] - source[0], observer[1] - source[1],
                 observer[2] - source[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // For example, R = one wavelength gives u = 1/(2 pi), about 0.16, so the near-field terms still
  // matter. R = 0 divides by zero.
  const double u = 1.0 / (k * r);  // 1/kR
  const C g = std::exp(C(0.0, -k * r)) / (4.0 * std::numbers::pi * r);
  const C minusJkG = C(0.0, -k) * g;
  // a = 1 - j/kR - 1/(kR)^2 and b = 1 - 3j/kR - 3/(kR)^2, the two bracket factors of E.
  const C a = C(1.0 - u * u, -u);
  const C b = C(1.0 - 3.0 * u * u, -3.0 * u);
  const C dDotJ = d[0] * moment[0] + d[1] * moment[1] + d[2] * moment[2];
  ElementField out;
  for (int i = 0; i < 3; ++i) {
    // Dividing by r * r makes (R.J)R use the unit direction twice.
    out.e[i] = minusJkG * (a * moment[i] - b * dDotJ * d[i] / (r * r));
  }
  const C hScale = minusJkG * C(1.0, -u) / r;
  out.h[0] = hScale * (d[1] * moment[2] - d[2] * moment[1]);
  out.h[1] = hScale * (d[2] * moment[0] - d[0] * moment[2]);
  out.h[2] = hScale * (d[0] * moment[1] - d[1] * moment[0]);
  return out;
}

}  // namespace gregorian
