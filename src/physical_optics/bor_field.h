#pragma once
// Fields and currents of an x-polarised source on a body of revolution.
//
// A feed polarised along x lights a surface of revolution so that, in the
// cylindrical components (rho, phi, z) at azimuth phi, every field and
// current varies as one fixed harmonic of phi:
//   E = (eRho cos, ePhi sin, eZ cos),   H = (hRho sin, hPhi cos, hZ sin),
//   J = (jRho cos, jPhi sin, jZ cos).
// Each is then described by its complex coefficients on one meridian,
// functions of the point of the generatrix alone.

#include <complex>

namespace gregorian {

struct BorField {
  std::complex<double> eRho, ePhi, eZ;
  std::complex<double> hRho, hPhi, hZ;
};

struct BorCurrent {
  std::complex<double> jRho, jPhi, jZ;
};

// A point of the generatrix: its place in the meridian plane (rho across
// the axis, z along it), the unit normal on its lit side, and its length
// weight (the quadrature weight times the arc length's rate), so that a
// surface integral is the sum over nodes of weight rho times the azimuth
// integral.
struct SurfaceNode {
  double rho = 0.0;
  double z = 0.0;
  double nRho = 0.0;
  double nZ = 0.0;
  double weight = 0.0;
};

// J = 2 n x H, the physical-optics current of a lit perfect conductor.
inline BorCurrent physicalOpticsCurrent(const SurfaceNode& node, const BorField& f) {
  return {-2.0 * node.nZ * f.hPhi, 2.0 * (node.nZ * f.hRho - node.nRho * f.hZ),
          2.0 * node.nRho * f.hPhi};
}

// The power the field carries into the surface from its lit side, per
// unit generatrix length times rho: -1/2 Re (E x H*).n integrated over
// the azimuth (cos^2 and sin^2 each integrate to pi).
inline double powerIntoSurface(const SurfaceNode& node, const BorField& f) {
  const std::complex<double> radial = f.ePhi * std::conj(f.hZ) - f.eZ * std::conj(f.hPhi);
  const std::complex<double> axial =
      f.eRho * std::conj(f.hPhi) - f.ePhi * std::conj(f.hRho);
  return -0.5 * 3.141592653589793 * (node.nRho * radial.real() + node.nZ * axial.real());
}

}  // namespace gregorian
