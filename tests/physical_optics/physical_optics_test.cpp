#include "physical_optics/physical_optics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "budget/ring_focus_example.h"
#include "geometry/conics.h"
#include "physical_optics/dyadic_kernel.h"
#include "physical_optics/generatrix.h"
#include "physical_optics/ring_kernel.h"

namespace gregorian {
namespace physical_optics_test {

using C = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// The field of a current element as coefficients of the meridian (read at
// phi = 0 and at phi = 90 degrees, where rho^ = y^ and phi^ = -x^).
BorField elementBorField(double rho, double z, const Point3& source,
                         const Complex3& moment, double k) {
  const ElementField f0 = elementField({rho, 0.0, z}, source, moment, k);
  const ElementField f90 = elementField({0.0, rho, z}, source, moment, k);
  return {f0.e[0], -f90.e[0], f0.e[2], f90.h[1], f0.h[1], f90.h[2]};
}

double largestDifference(const BorField& a, const BorField& b, double& scale) {
  const C x[6] = {a.eRho, a.ePhi, a.eZ, a.hRho, a.hPhi, a.hZ};
  const C y[6] = {b.eRho, b.ePhi, b.eZ, b.hRho, b.hPhi, b.hZ};
  double worst = 0.0;
  scale = 0.0;
  for (int i = 0; i < 6; ++i) {
    worst = std::max(worst, std::abs(x[i] - y[i]));
    scale = std::max(scale, std::abs(y[i]));
  }
  return worst;
}

// A dipole along x a height h in front of a flat disc: the physical-optics
// currents of the disc radiate, in front of it, the field of the dipole's
// image (reversed, h behind the plane), up to the disc edge's diffraction.
// A wrong kernel term, normal or current sign is off by the whole field.
TEST(FlatPlateTest, PhysicalOpticsOfALargeDiscIsTheImage) {
  const double k = 2.0 * kPi;  // wavelength 1
  const double h = 2.0, radius = 40.0;
  const Point3 dipole{0.0, 0.0, -h};
  const Complex3 along{C(1.0), C(0.0), C(0.0)};
  const GaussRule rule = gaussLegendre(kPanelNodes);
  const int panels = static_cast<int>(radius);
  std::vector<SurfaceNode> nodes;
  std::vector<BorCurrent> currents;
  for (int p = 0; p < panels; ++p) {
    for (int i = 0; i < kPanelNodes; ++i) {
      const double half = 0.5 * radius / panels;
      const SurfaceNode node{half * (2 * p + 1 + rule.nodes[i]), 0.0, 0.0, -1.0,
                             half * rule.weights[i]};
      nodes.push_back(node);
      currents.push_back(
          physicalOpticsCurrent(node, elementBorField(node.rho, 0.0, dipole, along, k)));
    }
  }
  const std::vector<MeridianFieldPoint> points = {
      {0.0, -1.0}, {1.5, -0.5}, {0.5, -4.0}, {3.0, -2.5}};
  const RingSources disc = ringSources(nodes, currents, k, 16, points);
  for (const auto& [rho, z] : points) {
    SCOPED_TRACE(testing::Message() << "rho " << rho << " z " << z);
    const BorField image =
        elementBorField(rho, z, {0.0, 0.0, h}, {C(-1.0), C(0.0), C(0.0)}, k);
    double scale = 0.0;
    const double worst = largestDifference(ringField(disc, rho, z, k), image, scale);
    EXPECT_LT(worst / scale, 0.005);
  }
}

}  // namespace physical_optics_test
}  // namespace gregorian
