#pragma once
// The main aperture's field as the budget integrates it: circularly
// symmetric, described along one parameter t that runs over the lit ring.
//
// Phases follow the exp(-jkR) convention: a longer path is a more negative
// phase.

#include <complex>
#include <functional>
#include <vector>

#include "geometry/conics.h"

namespace gregorian {

class FeedModel;

// The aperture at one value of the parameter: the radius there, and the
// two densities whose integrals over t are the integrals over the radius
// that every efficiency is made of.
struct AperturePoint {
  double radius = 0.0;
  std::complex<double> field;  // A(r) exp(j phi(r)) r |dr/dt|
  double power = 0.0;          // |A(r)|^2 r |dr/dt|
};

struct ApertureFunction {
  std::function<AperturePoint(double)> at;
  // The lit ring runs from t = tBegin to t = tEnd; the radius is monotonic
  // in t, rising or falling.
  double tBegin = 0.0;
  double tEnd = 0.0;
  // D/2: the disc that the illumination efficiency refers to, lit or not.
  double outerRadius = 0.0;
  // Values of t where the field is smooth only on either side (the rows of
  // a measured pattern): quadrature splits its range there rather than
  // bisecting towards each of them.
  std::vector<double> joins;
  // Power (in the units of the power density's integral) that the feed
  // sends towards the subreflector but that lands inside its shadow, r <
  // Ds/2, where a displaced phase centre sends its outermost rays: it counts
  // in the power the illumination is measured against, as the unlit centre
  // does, and adds nothing to the field.
  double unlitPower = 0.0;
};

// The ends of the smooth pieces of [from, to]: from, the joins between,
// to.
std::vector<double> smoothPieces(const ApertureFunction& aperture, double from,
                                 double to);

// A ring (a disc when innerRadius is 0) with the real amplitude A(r) on it
// and flat phase; t is the radius itself.
ApertureFunction ringAperture(std::function<double(double)> amplitude, double innerRadius,
                              double outerRadius);

// Where each feed ray lands on the aperture: the radius and its derivative
// with respect to the feed angle psi (radians), and its path less the axial
// ray's.
using RayMap = std::function<ApertureRay(double psi)>;

// A feed on the aperture through the ray map, for psi from 0 to
// feedHalfAngle. Power is conserved along each ray tube,
// |A|^2 r |dr| = |F|^2 sin(psi) dpsi, so that
//   A r dr = F sqrt(sin(psi) r |dr/dpsi|) dpsi,  |A|^2 r dr = |F|^2 sin(psi) dpsi.
// The parameter is t = sqrt(psi): the axial ray lands on the rim with
// sin(psi) = 0, so the field falls as the square root of the distance from
// the rim, and in psi or in r the integrands have an infinite slope there,
// which costs quadrature its order; in t both are smooth (sqrt(sin(t^2))
// is t times a smooth function).
//
// The phase is the feed's own less wavenumber (2 pi/lambda) times the ray's
// path difference: a longer path, a more negative phase. A wavenumber of 0
// leaves the feed's phase alone, where no wavelength is known.
//
// joinAngles: feed angles (radians) where the feed's field is smooth only on
// either side. The function refers to the feed, which must outlive it.
ApertureFunction feedAperture(const RayMap& map, const FeedModel& feed,
                              double feedHalfAngle, double outerRadius, double wavenumber,
                              const std::vector<double>& joinAngles = {});

// The integrals of an aperture, split at a central obstruction.
struct ApertureIntegrals {
  std::complex<double> unblockedField;  // int A exp(j phi) r dr beyond the obstruction
  std::complex<double> blockedField;    // the same inside it
  double amplitude = 0.0;               // int |A| r dr over the whole lit ring
  // int |A|^2 r dr over the whole lit ring, and the power the ring's
  // subreflector shadow took (ApertureFunction::unlitPower)
  double power = 0.0;
};

// Method: adaptive Gauss-Kronrod (numerics/adaptive_quadrature.h) on each
// integral over t, to 1e-13 of the integral of its magnitude, over the
// smooth pieces between the joins; the field's range ends at the
// obstruction's radius, found in t by TOMS748 to full double precision.
// blockRadius at or below the lit ring blocks nothing; at or beyond its
// outer edge, everything. Measured against a 30-digit reference
// (tests/accurate): within 1e-15 for the ring-focus example.
ApertureIntegrals integrateAperture(const ApertureFunction& aperture, double blockRadius);

// The parameter t at which the aperture's radius is r, within the lit ring
// (clamped to its ends).
double parameterAtRadius(const ApertureFunction& aperture, double r);

}  // namespace gregorian
