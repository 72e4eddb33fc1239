#pragma once
// The near field of the currents on a surface of revolution at a point of
// the meridian phi = 0: the inner kernel of physical optics, where nearly
// all of its time goes.

#include <cstddef>
#include <vector>

#include "physical_optics/bor_field.h"

namespace gregorian {

// Samples are handled in blocks of this many, each lane keeping its own
// sums: the loop over a block has no reduction, so the compiler vectorises
// it without reordering any sum, and the result has the same bits whatever
// the vector width.
inline constexpr std::size_t kRingLanes = 8;

// The surface as points of rings: each generatrix node at azimuths in
// [0, pi] (the mirror image in phi < 0 is folded in by the weights), with
// the Cartesian current of both azimuthal patterns already multiplied by
// its area weight. "Even" is the current itself (rho and z components as
// cos phi, phi component as sin phi); "odd" is the same current turned by
// 90 degrees about the axis, whose field at phi = 0 is the current's field
// at phi = 90 degrees. Every array has the same length, a multiple of
// kRingLanes (padding samples carry no current).
struct RingSources {
  std::vector<double> x, y, z;
  std::vector<double> evenRe[3], evenIm[3];
  std::vector<double> oddRe[3], oddIm[3];
  std::size_t size() const { return x.size(); }
};

// A point of the meridian phi = 0 where the field is wanted.
struct MeridianFieldPoint {
  double rho = 0.0;
  double z = 0.0;
};

// How fast the path from a ring (radius rho, height z) to the field points
// can change with the ring's azimuth, per unit of the ring's radius: dR/dphi
// = rho rhoP sin(phi)/R, so rhoP/Rmin bounds it, Rmin the field point's
// least distance from the ring. The largest over the points.
double pathStretch(double rho, double z, const std::vector<MeridianFieldPoint>& points);

// The number of azimuths over the whole circle for a ring of radius rho:
// the trapezoid rule is exact for harmonics below it. exp(-jkR) round the
// ring holds harmonics up to about k rho stretch (pathStretch), the
// currents' own 2 more; margin covers the tail.
int ringAzimuths(double k, double rho, double stretch, int margin);

// Adds the rings of the nodes, each current coefficient from `currents`,
// k the wavenumber, the azimuths by ringAzimuths for the field points.
RingSources ringSources(const std::vector<SurfaceNode>& nodes,
                        const std::vector<BorCurrent>& currents, double k, int margin,
                        const std::vector<MeridianFieldPoint>& fieldPoints);

// The field at (rho, 0, z) of every source. Method: the full dyadic kernel
// (dyadic_kernel.h) in a branch-free loop of lanes; exp(-jkR) by a
// reduction to [-pi, pi] in two parts of 2 pi and Taylor polynomials of the
// half angle (within 1e-15 of the library's sin and cos for kR up to 1e5). The
// field point must not lie on a source.
BorField ringField(const RingSources& sources, double rho, double z, double k);

// The sine and cosine of x, |x| < 1e5, as ringField computes them.
void laneSinCos(double x, double& s, double& c);

}  // namespace gregorian
