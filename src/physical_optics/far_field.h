#pragma once
// The far field of the antenna: feed, subreflector and main reflector, each
// a body of revolution lit by an x-polarised source.
//
// With exp(-jkr)/r taken off and phases referred to the origin (the centre
// of the main reflector's vertex plane), the field along (theta, phi) is
//   E = A(theta) cos(phi) theta^ - B(theta) sin(phi) phi^,
// so two functions of theta give every plane. By Ludwig's third definition
// (reference polarisation x) the co-polar field is A cos^2 phi + B sin^2 phi
// and the cross-polar field (A - B) sin phi cos phi: A in the E plane (phi =
// 0), B in the H plane (90 degrees), (A + B)/2 and (A - B)/2 at 45 degrees.

#include <complex>
#include <vector>

#include "physical_optics/bor_field.h"
#include "physical_optics/huygens_feed.h"

namespace gregorian {

struct FarField {
  std::complex<double> a;  // E plane, theta^ part
  std::complex<double> b;  // H plane, -phi^ part
};

inline FarField operator+(FarField x, FarField y) { return {x.a + y.a, x.b + y.b}; }

// The far field of currents on a surface of revolution along theta.
// Method: the azimuth integral in closed form,
//   int exp(j a cos(phi' - phi)) cos(n phi') dphi' = 2 pi j^n J_n(a) cos(n phi),
// a = k rho' sin(theta), which leaves J0, J1 and J2 per node; the sum over
// the generatrix is the nodes' quadrature.
FarField surfaceFarField(const std::vector<SurfaceNode>& nodes,
                         const std::vector<BorCurrent>& currents, double k, double theta);

// The feed's own far field (huygens_feed.h).
FarField feedFarFieldAB(const HuygensFeed& feed, double theta);

// The planes of the pattern tables and figures.
enum class PatternPlane { E, H, Diagonal };
inline constexpr PatternPlane kPatternPlanes[] = {PatternPlane::E, PatternPlane::H,
                                                  PatternPlane::Diagonal};

std::complex<double> coPolar(const FarField& f, PatternPlane plane);
std::complex<double> crossPolar(const FarField& f, PatternPlane plane);

}  // namespace gregorian
