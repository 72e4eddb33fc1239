#pragma once
// The radial integral and J0 in vector lanes, one argument or one pattern
// point per lane, written once over a small set of lane operations that each
// instruction set supplies (integral_sse2.cpp, integral_avx2.cpp,
// integral_avx512.cpp). Each lane performs the scalar sequence of
// integral.cpp operation for operation; the only operations the scalar code
// leaves to the C library, cos and sin, are replaced by polynomials whose
// error is bounded below, and a lane whose result that bound cannot prove
// equal goes to the scalar BESSJ0.
//
// The lane files are compiled with wider instruction sets than the rest of
// the program. Anything they instantiate from a header with external linkage
// (a library template, an inline function) could be picked by the linker for
// the whole program and run on a processor that lacks those instructions; so
// they include this header only, which uses nothing but built-in types, and
// their operation sets live in unnamed namespaces. They are also compiled with
// -ffp-contract=off: a multiply and an add fused into one rounding would no
// longer be the scalar code's arithmetic.

#include <cstddef>
#include <cstdint>

#include "dialog_method/j0_coefficients.h"

namespace gregorian {

float BESSJ0(const float& X);

namespace lanes {

// The aperture samples as raw arrays of kSamples entries (see RadialSamples).
struct Tables {
  const float* rho;
  const float* amplitude;
  float step;
};
inline constexpr int kSamples = 201;

// One entry per instruction set: e[i] = E(k[i]) and j0[i] = J0(x[i]) for
// i < n. Both return the number of J0 evaluations handed to BESSJ0.
namespace sse2 {
std::size_t integrals(const Tables& tables, const float* k, float* e, std::size_t n);
std::size_t besselJ0s(const float* x, float* j0, std::size_t n);
}  // namespace sse2
namespace avx2 {
std::size_t integrals(const Tables& tables, const float* k, float* e, std::size_t n);
std::size_t besselJ0s(const float* x, float* j0, std::size_t n);
}  // namespace avx2
namespace avx512 {
std::size_t integrals(const Tables& tables, const float* k, float* e, std::size_t n);
std::size_t besselJ0s(const float* x, float* j0, std::size_t n);
}  // namespace avx512

// The lane operations an instruction set supplies, V below:
//   kLanes; F, D: kLanes floats and doubles; loadF/storeF of kLanes floats;
//   setF, addF, subF, mulF, divF, absF, lessF (a mask usable by selectF),
//   selectF(mask, a, b), laneBits(mask) (bit i for lane i), sameBits(a, b)
//   (lane bits where the two floats have identical bit patterns);
//   widen (F to D, exact), narrow (D to F, rounded to nearest);
//   setD, addD, subD, mulD, divD, sqrtD; and on the bits of D lanes taken as
//   64-bit integers: setBits, andBits, andNotBits (~a & b), orBits, xorBits,
//   addBits, subBits, shiftLeft<n>.

// Horner's scheme from the highest coefficient down, as the scalar code does.
template <class V, std::size_t N>
typename V::D horner(const double (&c)[N], typename V::D y) {
  typename V::D sum = V::setD(c[N - 1]);
  for (std::size_t i = N - 1; i-- > 0;) sum = V::addD(V::setD(c[i]), V::mulD(y, sum));
  return sum;
}

// Below the break: the quotient of the two polynomials in x^2, rounded.
template <class V>
typename V::F smallArgumentJ0(typename V::F x) {
  const typename V::D xd = V::widen(x);
  const typename V::D y = V::mulD(xd, xd);
  return V::narrow(V::divD(horner<V>(j0::kP1, y), horner<V>(j0::kQ1, y)));
}

// cos t and sin t for 7.2 < t < 2^20, each within 1.8 units of 2^-53 of the
// exact value (the derivation is at largeArgumentJ0, which relies on it).
//
// Method: n = nearest integer to t 2/pi; r = t - n pi/2 with pi/2 split in
// two (C1 of 31 significant bits, C2 the rest), so that n C1 and t - n C1 are
// exact; then the Taylor polynomials of sin r through r^17 and of cos r
// through r^16, in r^2 by Horner's scheme, and the quadrant n mod 4 swaps them
// and sets their signs.
template <class V>
void cosSin(typename V::D t, typename V::D& cosT, typename V::D& sinT) {
  using D = typename V::D;
  // Adding 1.5 2^52 rounds to an integer, held in the low bits.
  constexpr double kRoundingShift = 6755399441055744.0;
  constexpr double kTwoOverPi = 0.63661977236758134;  // 2/pi, nearest double
  constexpr double kHalfPiHead = 1.57079632673412561417;
  constexpr double kHalfPiTail = 6.07710050650619224932e-11;
  static constexpr double kSin[] = {
      -1.0 / 6.0,
      1.0 / 120.0,
      -1.0 / 5040.0,
      1.0 / 362880.0,
      -1.0 / 39916800.0,
      1.0 / 6227020800.0,
      -1.0 / 1307674368000.0,
      1.0 / 355687428096000.0,
  };
  static constexpr double kCos[] = {
      -1.0 / 2.0,       1.0 / 24.0,        -1.0 / 720.0,         1.0 / 40320.0,
      -1.0 / 3628800.0, 1.0 / 479001600.0, -1.0 / 87178291200.0, 1.0 / 20922789888000.0,
  };
  const D shifted = V::addD(V::mulD(t, V::setD(kTwoOverPi)), V::setD(kRoundingShift));
  const D n = V::subD(shifted, V::setD(kRoundingShift));
  const D r = V::subD(V::subD(t, V::mulD(n, V::setD(kHalfPiHead))),
                      V::mulD(n, V::setD(kHalfPiTail)));
  const D z = V::mulD(r, r);
  const D sinR = V::addD(r, V::mulD(V::mulD(r, z), horner<V>(kSin, z)));
  const D cosR = V::addD(V::setD(1.0), V::mulD(z, horner<V>(kCos, z)));
  // Quadrant q = n mod 4: cos t = cos r, -sin r, -cos r, sin r and
  // sin t = sin r, cos r, -sin r, -cos r for q = 0 to 3.
  const D one = V::setBits(1);
  const D two = V::setBits(2);
  const D swap = V::subBits(V::setBits(0), V::andBits(shifted, one));
  const D cosBase = V::orBits(V::andBits(swap, sinR), V::andNotBits(swap, cosR));
  const D sinBase = V::orBits(V::andBits(swap, cosR), V::andNotBits(swap, sinR));
  cosT = V::xorBits(cosBase,
                    V::template shiftLeft<62>(V::andBits(V::addBits(shifted, one), two)));
  sinT = V::xorBits(sinBase, V::template shiftLeft<62>(V::andBits(shifted, two)));
}

// Each lane named in `lanes` takes the scalar BESSJ0 of its argument.
template <class V>
typename V::F scalarLanes(typename V::F j0, typename V::F x, unsigned lanes) {
  alignas(64) float values[V::kLanes];
  alignas(64) float arguments[V::kLanes];
  V::storeF(values, j0);
  V::storeF(arguments, x);
  for (int i = 0; i < V::kLanes; ++i) {
    if ((lanes >> i) & 1u) values[i] = BESSJ0(arguments[i]);
  }
  return V::loadF(values);
}

// From the break on, for the lanes not in `small`.
//
// Every operation is the scalar one except cos and sin. With u = 2^-53:
//
// 1. cosSin. n is within 1/2 + 2^-31 of t 2/pi (the product is rounded twice
//    on a value below 2^20), so |rho| = |t - n pi/2| < pi/4 + 2^-30 < 0.7854.
//    n < 2^20 keeps n C1 exact (31 + 20 bits), and t - n C1 is exact by
//    Sterbenz's lemma (t > 7.2 and the two differ by less than 0.79).
//    |pi/2 - C1 - C2| < 3.6e-27, which n multiplies to below 3.8e-21; n C2
//    (below 2^-13) is rounded by at most 2^-67 = 6.8e-21; the final
//    subtraction rounds by at most u/2 (|r| < 1). So r is within 0.51u of rho.
//    Truncation: both series alternate with falling terms, so the error is
//    below the first term left out: 0.7854^19/19! = 8.4e-20 and
//    0.7854^18/18! = 2.1e-18 < 0.02u.
//    sin r = r + (r z) Ps(z), z = r^2, Ps in [-1/6, -0.1615]: the last
//    addition of Ps and its rounded -1/6 each err by u/8, the rest of Ps
//    (below 0.0052) by 0.03u, so Ps is within 0.28u, 1.74u relative; with z,
//    r z and the product rounded, (r z) Ps (below 0.081) is within 4.74u
//    relative, 0.38u absolute; the final addition adds u/2; the error of r
//    moves sin by at most 0.51u: 1.39u in all.
//    cos r = 1 + z Pc(z), Pc in [-1/2, -0.4743]: Pc within u/4 + 0.13u, 0.8u
//    relative; z Pc (below 0.309) within 2.8u relative, 0.87u absolute; the
//    final addition u/2 (result in [0.69, 1]); the error of r 0.37u (|sin r|
//    below 0.71); truncation 0.02u: 1.76u in all.
//    The quadrant only swaps and negates: |cos and sin errors| <= ec = 1.8u.
// 2. The C library's cos and sin, which the scalar BESSJ0 calls, are
//    documented within 1 ulp; on values below 1 that is at most u; allow
//    eg = 2u.
// 3. Both paths then compute J = S * ((c P) - ((z s) Q)) with the same S, P,
//    Q and z (the same operations on the same inputs), |P| <= 1,
//    |Q| <= 0.0157, 0 < z <= 1, S = sqrt(0.6366/|x|) <= 0.2821. Against the
//    exact S (c P - z s Q) of its own c and s, each J errs by at most
//    S (1.0001u + 0.0313u + 1.016 * 2.0001u) < 3.1 S u (the products, the
//    difference and the final product, each rounded once), and the exact
//    values of the two paths differ by at most S (ec + eg) * 1.0157 <
//    3.9 S u. So the two J differ by less than 10.1 S u.
// 4. The check: with B = 16 S u = S 2^-49, J - B and J + B are formed with
//    a rounding of at most u |J| < 1.03 S u, so the interval between them
//    still holds every value within 14.9 S u of J, the scalar J among them.
//    Rounding to single precision is monotonic: when both ends round to the
//    bits that J rounds to, so does the scalar J. Otherwise the lane falls
//    back, and so does every lane whose |x| is not below 2^20 (where the
//    reduction above stops being exact), a NaN included.
template <class V>
typename V::F largeArgumentJ0(typename V::F x, typename V::F ax, unsigned small,
                              std::size_t& fallbacks) {
  using D = typename V::D;
  constexpr float kReducible = 1048576.0f;  // 2^20, see above
  constexpr double kMargin = 0x1p-49;       // B/S, see above
  const typename V::F z = V::divF(V::setF(j0::kBreak), ax);
  const D zd = V::widen(z);
  const D y = V::mulD(zd, zd);
  const D xx = V::widen(V::subF(ax, V::setF(j0::kQuarterPi)));
  const D scale =
      V::sqrtD(V::divD(V::setD(static_cast<double>(j0::kTwoOverPi)), V::widen(ax)));
  D cosX;
  D sinX;
  cosSin<V>(xx, cosX, sinX);
  const D j = V::mulD(scale, V::subD(V::mulD(cosX, horner<V>(j0::kP2, y)),
                                     V::mulD(V::mulD(zd, sinX), horner<V>(j0::kQ2, y))));
  const typename V::F j0 = V::narrow(j);
  const D margin = V::mulD(scale, V::setD(kMargin));
  const unsigned proven = V::sameBits(V::narrow(V::subD(j, margin)), j0) &
                          V::sameBits(V::narrow(V::addD(j, margin)), j0) &
                          V::laneBits(V::lessF(ax, V::setF(kReducible)));
  const unsigned fallback = ~(proven | small) & ((1u << V::kLanes) - 1u);
  if (fallback == 0) return j0;
  fallbacks += static_cast<std::size_t>(__builtin_popcount(fallback));
  return scalarLanes<V>(j0, x, fallback);
}

template <class V>
typename V::F besselJ0(typename V::F x, std::size_t& fallbacks) {
  constexpr unsigned kAll = (1u << V::kLanes) - 1u;
  const typename V::F ax = V::absF(x);
  const typename V::F smallMask = V::lessF(ax, V::setF(j0::kBreak));
  const unsigned small = V::laneBits(smallMask);
  if (small == kAll) return smallArgumentJ0<V>(x);
  const typename V::F large = largeArgumentJ0<V>(x, ax, small, fallbacks);
  if (small == 0) return large;
  return V::selectF(smallMask, smallArgumentJ0<V>(x), large);
}

// E(k) for kLanes values of k: the integrand (J0 a) rho of each sample, the
// two Simpson sums in index order in single precision, and their combination
// in double, all as SIMP does it.
template <class V>
void integrateLanes(const Tables& tables, const float* kIn, float* eOut,
                    std::size_t& fallbacks) {
  using F = typename V::F;
  const F k = V::loadF(kIn);
  auto integrand = [&](int i) {
    const F rho = V::setF(tables.rho[i]);
    const F j0 = besselJ0<V>(V::mulF(k, rho), fallbacks);
    return V::mulF(V::mulF(j0, V::setF(tables.amplitude[i])), rho);
  };
  const F first = integrand(0);
  F odd = V::setF(0.0f);
  F even = V::setF(0.0f);
  F last = first;
  for (int i = 1; i < kSamples; i += 2) {
    odd = V::addF(odd, integrand(i));
    last = integrand(i + 1);
    even = V::addF(even, last);
  }
  const typename V::D sum =
      V::subD(V::addD(V::addD(V::mulD(V::setD(4.0), V::widen(odd)), V::widen(first)),
                      V::mulD(V::setD(2.0), V::widen(even))),
              V::widen(last));
  V::storeF(eOut,
            V::narrow(V::mulD(V::setD(static_cast<double>(tables.step) / 3.0), sum)));
}

// Whole lane groups straight from the arrays; the remainder through a
// padded copy (k = 0 and x = 0 cost little and never fall back).
template <class V>
std::size_t integrateAll(const Tables& tables, const float* k, float* e, std::size_t n) {
  static_assert(kSamples % 2 == 1, "Simpson's rule pairs the samples after the first");
  std::size_t fallbacks = 0;
  std::size_t i = 0;
  for (; i + V::kLanes <= n; i += V::kLanes)
    integrateLanes<V>(tables, k + i, e + i, fallbacks);
  if (i < n) {
    alignas(64) float kRest[V::kLanes] = {};
    alignas(64) float eRest[V::kLanes];
    for (std::size_t j = i; j < n; ++j) kRest[j - i] = k[j];
    integrateLanes<V>(tables, kRest, eRest, fallbacks);
    for (std::size_t j = i; j < n; ++j) e[j] = eRest[j - i];
  }
  return fallbacks;
}

template <class V>
std::size_t besselJ0All(const float* x, float* j0, std::size_t n) {
  std::size_t fallbacks = 0;
  std::size_t i = 0;
  for (; i + V::kLanes <= n; i += V::kLanes) {
    V::storeF(j0 + i, besselJ0<V>(V::loadF(x + i), fallbacks));
  }
  if (i < n) {
    alignas(64) float xRest[V::kLanes] = {};
    alignas(64) float jRest[V::kLanes];
    for (std::size_t j = i; j < n; ++j) xRest[j - i] = x[j];
    V::storeF(jRest, besselJ0<V>(V::loadF(xRest), fallbacks));
    for (std::size_t j = i; j < n; ++j) j0[j] = jRest[j - i];
  }
  return fallbacks;
}

}  // namespace lanes
}  // namespace gregorian
