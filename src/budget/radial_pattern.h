#pragma once
// The far field of a circularly symmetric aperture near its main beam, and
// the search of that field for the beam's figures.

#include <complex>
#include <functional>
#include <vector>

#include "budget/aperture_field.h"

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
// u = uLimit = 40 (tests/budget). The cost is set by uLimit, not by D/lambda.
class RadialPattern {
 public:
  RadialPattern(const ApertureFunction& aperture, double blockRadius, double uLimit);

  std::complex<double> at(double u) const;

  std::size_t nodeCount() const { return scaledRadius_.size(); }
  // False when the panels reached their bound (4,000 panels, or one of
  // 2^-40 of the range) before meeting the error test: the field is then not known to the
  // stated accuracy.
  bool resolved() const { return resolved_; }

 private:
  std::vector<double> scaledRadius_;  // pi 2r/D at each node
  std::vector<std::complex<double>> weight_;
  bool resolved_ = true;
};

// The main beam of a pattern given as power p(u), each figure NaN when it
// is not found for 0 <= u <= uLimit.
struct BeamShape {
  double halfPowerU = 0.0;     // first fall to half the axial power
  double firstNullU = 0.0;     // first minimum
  double sidelobeU = 0.0;      // largest point of the lobe after that minimum
  double sidelobePower = 0.0;  // relative to the axial power
};

// Method: p is sampled every 0.05 in u from the axis (the lobes of an
// aperture of diameter D are about 1 wide in u); the first step that falls
// through half the axial power is refined by TOMS748 to full double precision, the first
// local minimum and the next local maximum by Brent's method on the three
// samples around them, to a relative 1.5e-8 in u (the level at a maximum,
// being flat there, to about 1e-16). A pattern that rises above its axial
// value before its first minimum has no beam on the axis to describe: NaN.
BeamShape searchBeam(const std::function<double(double)>& relativePower, double uLimit);

}  // namespace gregorian
