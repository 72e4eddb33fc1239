#pragma once
// The field of an electric current element in free space, with every term
// of the dyadic Green's function: what the reflectors' currents radiate at
// any distance.
//
// Time factor exp(j omega t), a spherical wave exp(-jkR)/R. Fields are in
// units where the wave impedance is 1: H = r x E in a plane wave, and a
// current J radiates E = -jk/(4 pi) J exp(-jkR)/R broadside in the far field.

#include <array>
#include <complex>

namespace gregorian {

using Point3 = std::array<double, 3>;
using Complex3 = std::array<std::complex<double>, 3>;

struct ElementField {
  Complex3 e{};
  Complex3 h{};
};

// The field at observer of the current moment `moment` (current times
// length or times area) at source, wavenumber k:
//   E = -jk G [(1 - j/kR - 1/(kR)^2) J - (1 - 3j/kR - 3/(kR)^2) (R.J) R/R^2],
//   H = -jk G (1 - j/kR) (R x J)/R,   G = exp(-jkR)/(4 pi R),
// R = observer - source. The observer must not coincide with the source.
ElementField elementField(const Point3& observer, const Point3& source,
                          const Complex3& moment, double k);

}  // namespace gregorian
