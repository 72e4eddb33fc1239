#pragma once
// The antenna solved by physical optics at one wavelength: the feed and
// the currents of both reflectors, from which any far-field direction
// follows.

#include <optional>
#include <string>

#include "accurate/efficiency_budget.h"
#include "physical_optics/currents.h"
#include "physical_optics/far_field.h"

namespace gregorian {

struct GregorianDesign;

// How finely the surfaces are sampled.
// - Along each generatrix, Gauss-Legendre panels of 8 nodes, at least
//   pointsPerWavelength nodes to the wavelength (generatrix.h).
// - Round each ring of radius rho of the subreflector, k rho s +
//   azimuthMargin azimuths, s the path's stretch to the main reflector
//   (ring_kernel.h: rhoP/Rmin, 1.06 for the ring-focus example).
// The defaults hold the gain and the beam figures of the ring-focus example
// to 0.01 dB of a sampling twice as fine (tests/physical_optics; at 48 GHz
// within 0.002 dB of 16 nodes per wavelength and a margin of 32).
struct PoSampling {
  double pointsPerWavelength = 6.0;
  int azimuthMargin = 12;
};

struct PoAntenna {
  HuygensFeed feed;
  SurfaceCurrents sub;
  // The main reflector outside the central obstruction's shadow, and inside
  // it (empty without an obstruction wider than the subreflector: the main
  // reflector begins at the subreflector's radius).
  SurfaceCurrents mainLit;
  SurfaceCurrents mainShadowed;
  double wavelength = 0.0;
  double diameter = 0.0;  // D
  // The feed's whole radiated power is pi times this (huygens_feed.h).
  double feedPowerIntegral = 0.0;
  // Samples of the subreflector's rings, the most azimuths of one ring and
  // the kernel evaluations the main reflector's currents took.
  double ringSamples = 0.0;
  int largestRingAzimuths = 0;
  double kernelEvaluations = 0.0;

  // The whole far field along theta (radians), the shadowed part of the
  // main reflector left out unless asked for.
  FarField farField(double theta, bool withShadowed = false) const;
  // 4 pi r^2 |E|^2 / (2 eta P_feed) in dBi of a far-field component.
  double gainDbi(std::complex<double> component) const;
};

// What stops the analysis before it starts, one line each; empty when it
// can run. wavelength in the design's unit; hPlane the feed's H-plane
// pattern where it has its own (huygens_feed.h).
std::vector<std::string> physicalOpticsRefusals(
    const GregorianDesign& design, const FeedModel& feed, const BudgetInputs& inputs,
    double wavelength, const PoSampling& sampling, const FeedModel* hPlane = nullptr);

// The currents, after physicalOpticsRefusals found nothing; threads 0 uses
// every core.
PoAntenna solveAntenna(const GregorianDesign& design, const FeedModel& feed,
                       const BudgetInputs& inputs, double wavelength,
                       const PoSampling& sampling, int threads,
                       const FeedModel* hPlane = nullptr);

}  // namespace gregorian
