#pragma once
// The far field of a circularly symmetric aperture near its main beam, and
// the search of that field for the beam's figures.

#include <complex>
#include <functional>
#include <limits>
#include <vector>

#include "accurate/aperture_field.h"

namespace gregorian {

// The field in u = (D/lambda) sin(theta), without the obliquity factor:
//   E(u) = int A exp(j phi) J0(pi u 2r/D) r dr
// over the lit ring beyond the obstruction, a sum over nodes fixed once per
// aperture, so that E is a smooth function of u for the searches below.
//
// Method: Gauss-Kronrod 15-point panels over the parameter t, split at the
// aperture's joins, each at most 1/uLimit wide in rho = 2r/D (J0(pi u rho)
// turns by at most pi across it); then the panel with the largest
// Kronrod-Gauss differences is bisected until the sums of the differences
// of the field alone and of the field times J0(pi uLimit rho) are both
// below 1e-10 of the integral of |A| r dr (global adaptivity, as in
// QUADPACK's QAG; the differences overstate the 15-point error). Measured:
// |E(u) - exact|/E(0) below 1e-14 for a uniform and a tapered disc up to
// u = uLimit = 40 (tests/accurate). The cost is set by uLimit, not by D/lambda.
class RadialPattern {
 public:
  RadialPattern(const ApertureFunction& aperture, double blockRadius, double uLimit);

  std::complex<double> at(double u) const;
  // The same sum with the C library's double-precision J0, several times
  // faster: for drawing a pattern at thousands of points.
  std::complex<double> quickAt(double u) const;

  std::size_t nodeCount() const { return scaledRadius_.size(); }
  // False when the panels reached their bound (4,000 panels, or one of
  // 2^-40 of the range) before meeting the error test: the field is then not known to the
  // stated accuracy.
  bool resolved() const { return resolved_; }

  // A bound on |E(v)| for every v >= u > 0, falling as u^(-4/3), however far
  // the nodes reach. With g = A exp(j phi) on the lit ring a <= r <= b and
  // kappa = pi u 2/D, integration by parts through (x J1(x))' = x J0(x)
  // gives
  //   |E| <= (|g(a)| a J1(kappa a) + |g(b)| b J1(kappa b)
  //           + int |g'(r)| r |J1(kappa r)| dr) / kappa,
  // and Landau's bound |J1(x)| <= 0.7858 x^(-1/3) (for every x > 0; J. London
  // Math. Soc. 61 (2000) 197) makes each J1 a power of kappa r. The variation
  // of g is summed over the nodes in order of radius, which can only
  // understate it; the nodes resolve the field to 1e-10, and the sum is
  // doubled to cover what lies between them.
  double fieldBound(double u) const;

 private:
  std::vector<double> scaledRadius_;  // pi 2r/D at each node
  std::vector<std::complex<double>> weight_;
  bool resolved_ = true;
  // The bound's constant: 0.7858 times twice the weighted variation of g,
  // and the radius that turns u into kappa.
  double boundScale_ = std::numeric_limits<double>::quiet_NaN();
  double outerRadius_ = 0.0;
};

// How far a search of the main beam got within visible space.
enum class BeamReach {
  // The half-power point, the first null and the sidelobes were found: the
  // largest lobe is the largest in all of visible space.
  Whole,
  // The power stays above half its axial value out to the edge of visible
  // space: the beam has no half-power width, null or sidelobe there.
  HalfPowerBeyond,
  // The power falls past half but reaches no minimum by the edge.
  NullBeyond,
  // The pattern could not be computed far enough to rule out a lobe larger
  // than those found: no peak sidelobe.
  SidelobesUnresolved,
  // Nothing was found: a pattern that is not a number, or one whose largest
  // value lies off the axis (no beam on the axis to describe).
  NoBeam,
};

// The main beam of a pattern given as power p(u), each figure NaN when it
// is not found in visible space, 0 <= u <= visibleEdge.
struct BeamShape {
  double halfPowerU = std::numeric_limits<double>::quiet_NaN();  // first fall to half
  double firstNullU = std::numeric_limits<double>::quiet_NaN();  // first minimum
  // The first lobe after that minimum: its largest point and power
  // relative to the axis. A lobe that the edge of visible space cuts counts
  // with its value at the edge.
  double firstSidelobeU = std::numeric_limits<double>::quiet_NaN();
  double firstSidelobePower = std::numeric_limits<double>::quiet_NaN();
  // The largest lobe after the first minimum in all of visible space.
  double peakSidelobeU = std::numeric_limits<double>::quiet_NaN();
  double peakSidelobePower = std::numeric_limits<double>::quiet_NaN();
  BeamReach reach = BeamReach::NoBeam;
};

// Samples per unit of u: the lobes of an aperture of diameter D lie about 1
// apart in u = (D/lambda) sin(theta) whatever D/lambda (the spacing of the
// zeros of J0(pi u) at the rim), so 20 samples a lobe.
inline constexpr double kBeamSamplesPerUnitU = 20.0;

// Method: p is sampled from the axis to the edge of visible space in equal
// steps of at most 1/20 of the lobe spacing, the last sample on the edge
// itself; the first step that falls through half the axial power is
// refined by TOMS748 to full double precision, each local minimum and
// maximum by Brent's method on the three samples around it, to a relative
// 1.5e-8 in u (the level at a maximum, being flat there, to about 1e-16).
// tailBound(u), when given, bounds p over [u, visibleEdge]: once the first
// sidelobe is found, the search ends where the bound falls below the
// largest lobe found, since no lobe beyond can be larger. A pattern that
// rises above its axial value before its first minimum has no beam on the
// axis to describe: NaN.
BeamShape searchBeam(const std::function<double(double)>& relativePower,
                     double visibleEdge,
                     const std::function<double(double)>& tailBound = {});

}  // namespace gregorian
