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

#include "illumination/aperture.h"

namespace gregorian {

// SIMP: integral of N equally spaced samples Y with spacing H, by Simpson's
// rule for odd N and the trapezoidal rule for even N.
float SIMP(const float Y[], const int& N, const float& H);

// BESSJ0: the Bessel function J0, by a rational approximation below 8 and
// the large-argument asymptotic form from 8 on; polynomials in double.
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
