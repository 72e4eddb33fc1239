#pragma once
// The radial aperture integral of a circularly symmetric aperture field:
// E(k) = integral over rho of a(rho) J0(k rho) rho, rho the radius in units of
// the outer radius.
//
// Every entry point gives the same bits for the same k: the batch functions
// run several k at once in vector lanes (see simd.h for the choice of
// instruction set), each lane doing the scalar arithmetic in the scalar order.

#include <array>
#include <cstddef>
#include <span>

#include "dialog_method/aperture.h"

namespace gregorian {

// SIMP: integral of N equally spaced samples Y with spacing H, by Simpson's
// rule for odd N and the trapezoidal rule for even N; the sums in single
// precision, their combination in double. Error on the radial integral of
// J0(k rho) rho from 0.1 to 1 (closed form (J1(k) - 0.1 J1(0.1 k))/k, the
// samples exact values rounded to float, k on a 0.05 grid), as a fraction of
// the k = 0 value: with N = 201, 5e-7 up to k = 100 and 2.4e-6 up to 200,
// where the rule's (k H)^4 term takes over (6e-5 up to 500); with N = 200,
// 3.4e-5 up to k = 100.
float SIMP(const float Y[], const int& N, const float& H);

// BESSJ0: the Bessel function J0. Below 8 a rational function of degree 5
// over 5 in x^2; from 8 on the large-argument (Hankel) asymptotic form
// sqrt(2/(pi x)) (P cos(x - pi/4) - (8/x) Q sin(x - pi/4)), P and Q
// polynomials of degree 4 in (8/x)^2. The coefficients are those published
// with the routine bessj0 of Press, Teukolsky, Vetterling and Flannery,
// Numerical Recipes (Cambridge University Press); the polynomials are
// evaluated in double, the result rounded to float. Absolute error against
// the standard library's double-precision J0 (std::cyl_bessel_j): 3.3e-8
// below 8 (the rounding of results near 1), 2.2e-7 from 8 to 100 on a 1e-4
// grid and 1.8e-7 from 100 to 1000 on a 1e-3 grid, where x - pi/4 is rounded
// to float before the cosine and sine.
float BESSJ0(const float& X);

// The aperture as the integral reads it, prepared once for a whole table:
// rho = r/r(201) is the same single-precision quotient for every point, so it
// is divided once rather than 201 times per point.
struct RadialSamples {
  std::array<float, kApertureSamples> rho{};        // radius over outer radius
  std::array<float, kApertureSamples> amplitude{};  // a, as in the aperture
  float step = 0.0f;                                // (r(2) - r(1))/r(201)
};

RadialSamples radialSamples(const ApertureDistribution& aperture);

// E(k) of the aperture's amplitude table; only the magnitude of k matters.
// SIMP over the 201 samples of J0(k rho) a rho. On a uniformly lit annulus
// from b to 1 (closed form (J1(k) - b J1(k b))/k), b = 0.05 to 0.2, k up to
// 100: within 2e-6 of E(0), most of it at small k from the step (r(2) -
// r(1))/r(201), a difference of two float radii; SIMP's own error (above)
// and BESSJ0's add the rest.
float ApertureIntegral(const ApertureDistribution& aperture, float k);
// The same from samples prepared once.
float ApertureIntegral(const RadialSamples& samples, float k);

// e[i] = ApertureIntegral(aperture, k[i]) for every i; k and e have the same
// size. Large batches are split over two threads.
void apertureIntegrals(const RadialSamples& samples, std::span<const float> k,
                       std::span<float> e);
void apertureIntegrals(const ApertureDistribution& aperture, std::span<const float> k,
                       std::span<float> e);

// j0[i] = BESSJ0(x[i]) for every i; x and j0 have the same size. Returns how
// many arguments the vector path handed to the scalar BESSJ0 because it could
// not prove its own result identical (none on the scalar path).
std::size_t besselJ0s(std::span<const float> x, std::span<float> j0);

// E(0), with the kernel J0 taken as exactly 1.
float onAxisIntegral(const ApertureDistribution& aperture);

}  // namespace gregorian
