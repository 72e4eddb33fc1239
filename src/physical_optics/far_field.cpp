/*
 * Sums the far field of body-of-revolution currents node by node, using the closed-form azimuth
 * integral. It also splits any FarField into Ludwig-3 co- and cross-polar parts for each plane.
 * surfaceFarField expects nodes and currents of equal length and aligned by index. Fields of
 * several bodies, all phased to the same origin, combine with operator+.
 */
#include "physical_optics/far_field.h"

#include <cmath>
#include <numbers>

namespace gregorian {

namespace {

struct BesselTriple {
  double j0, j1, j2;
};

BesselTriple besselJ012(double x) {
  const double j0 = ::j0(x), j1 = ::j1(x);
  // Below 1e-3 the recurrence 2 J1/x - J0 would lose J2 = x^2/8 to
  // cancellation; the series' next term is x^4/96.
  const double j2 = x < 1e-3 ? x * x / 8.0 : 2.0 * j1 / x - j0;
  // At x = 1e-3 the series gives J2 = 1.25e-7, with the next term below 1e-14.
  return {j0, j1, j2};
}

}  // namespace

FarField surfaceFarField(const std::vector<SurfaceNode>& nodes,
                         const std::vector<BorCurrent>& currents, double k,
                         double theta) {
  using C = std::complex<double>;
  const double st = std::sin(theta), ct = std::cos(theta);
  C s0, s1, s2;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const SurfaceNode& n = nodes[i];
    const BorCurrent& j = currents[i];
    // On the axis (theta = 0) the argument is zero, so J0 = 1 and J1 = J2 = 0. Only s0 then
    // contributes.
    const BesselTriple bj = besselJ012(k * n.rho * st);
    // weight * rho is the surface measure of SurfaceNode. exp(+jkz cos theta) refers each node's
    // phase to the origin.
    const C w = n.weight * n.rho * std::polar(1.0, k * n.z * ct);
    s0 += w * (0.5 * (j.jRho - j.jPhi) * bj.j0);
    s2 += w * (0.5 * (j.jRho + j.jPhi) * bj.j2);
    s1 += w * (C(0.0, 1.0) * j.jZ * bj.j1);
  }
  // E = -jk/(4 pi) times the transverse part of N = 2 pi (sums).
  const C scale(0.0, -0.5 * k);
  // `a` is the theta^ component and `b` the -phi^ component of E = A cos phi theta^ - B sin phi
  // phi^.
  return {scale * (ct * (s0 - s2) - st * s1), scale * (s0 + s2)};
}

FarField feedFarFieldAB(const HuygensFeed& feed, double theta) {
  const FeedFarField f = feedFarField(feed, theta);
  return {f.ePlane, f.hPlane};
}

std::complex<double> coPolar(const FarField& f, PatternPlane plane) {
  switch (plane) {
    case PatternPlane::E:
      return f.a;
    case PatternPlane::H:
      return f.b;
    case PatternPlane::Diagonal:
      return 0.5 * (f.a + f.b);
  }
  // Reached only for a value outside the enum; it gives zero.
  return {};
}

std::complex<double> crossPolar(const FarField& f, PatternPlane plane) {
  switch (plane) {
    case PatternPlane::E:
    case PatternPlane::H:
      // In the principal planes sin phi cos phi is zero, so the Ludwig-3 cross-polar field
      // vanishes.
      return {};
    case PatternPlane::Diagonal:
      return 0.5 * (f.a - f.b);
  }
  return {};
}

}  // namespace gregorian
