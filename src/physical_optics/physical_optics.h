#pragma once
// Physical optics of the designed antenna at one frequency: the figures an
// engineer checks a design with, diffraction and cross-polarisation
// included, beside the accurate budget's geometric-optics gain.
//
// Method: vector physical optics of both reflectors as bodies of
// revolution. The feed is its model's pattern as an x-polarised Huygens
// source (huygens_feed.h); the subreflector carries J = 2 n x H of the
// feed; its field on the main reflector by the full free-space dyadic
// Green's function (ring_kernel.h: one meridian of field points, the
// azimuth integral as a sum round each ring); the main reflector carries
// J = 2 n x H of that field and of the feed's where the feed faces it. The
// far field of the feed and both reflectors (far_field.h: the azimuth
// integral in closed form by Bessel functions) gives every plane.
// Left out: edge currents, the main reflector's field back on the
// subreflector and the feed, the feed's near field, struts.
//
// Sampling rule (antenna.h, PoSampling): 8 Gauss-Legendre nodes per panel,
// at least 6 nodes per wavelength along each generatrix; k rho s + 12
// azimuths round a subreflector ring of radius rho, s the largest rhoP/R
// from the ring to a main-reflector node. Doubling both moves the ring-focus
// example's gain and beam figures by under 0.01 dB (tests/physical_optics).
//
// Cost: the main reflector's currents take (subreflector ring samples) x
// (main reflector nodes) kernel evaluations, measured at 26 ns each (CPU
// time of one core, two SSE2 lanes; BM_RingKernel in
// bench/physical_optics_bench.cpp, the development machine shared with
// other work); the rest is the far field, (nodes) x (directions) Bessel
// triples. The ring-focus example: 0.1 million evaluations at 12 GHz, 3.4
// million at 48 GHz; D = 1000 wavelengths, 108 million.

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "accurate/efficiency_budget.h"
#include "physical_optics/antenna.h"

namespace gregorian {

class FeedModel;
struct GregorianDesign;

// The sampling actually used.
struct PoSamples {
  double points_per_wavelength = 0.0;
  int azimuth_margin = 0;
  int subreflector_nodes = 0;
  int main_reflector_nodes = 0;
  int largest_ring_azimuths = 0;  // round the subreflector's rim
  double kernel_evaluations = 0.0;
  int far_field_angles = 0;  // directions the figures were read from
};

// One PO pattern's figures; NaN for what cannot be computed. Named as the
// results' keys (figure_fields.h lists them).
struct PoFigures {
  double frequency_ghz = kNoPoFigure;
  // 4 pi r^2 |E|^2 / (2 eta P_feed) on the axis, P_feed the feed's whole
  // radiated power.
  double gain_dbi = kNoPoFigure;
  double go_gain_dbi = kNoPoFigure;           // the accurate budget's at this frequency
  double aperture_efficiency = kNoPoFigure;   // gain over (pi D/lambda)^2
  double spillover_efficiency = kNoPoFigure;  // feed power the subreflector intercepts
  // Of the power the subreflector intercepts, the part its field carries
  // into the main reflector.
  double main_spillover_efficiency = kNoPoFigure;
  // The gain with the main reflector's currents in the central
  // obstruction's shadow left out, less the gain with them (0 without an
  // obstruction wider than the subreflector).
  double blockage_db = kNoPoFigure;
  double half_power_beamwidth_e_deg = kNoPoFigure;
  double half_power_beamwidth_h_deg = kNoPoFigure;
  double first_sidelobe_e_db = kNoPoFigure;
  double first_sidelobe_h_db = kNoPoFigure;
  // The largest lobe past the first null in any of the E, H and 45-degree
  // planes, relative to the peak.
  double peak_sidelobe_db = kNoPoFigure;
  // The largest cross-polar level relative to the co-polar peak.
  double cross_polar_peak_db = kNoPoFigure;
  PoSamples samples;

  static constexpr double kNoPoFigure = std::numeric_limits<double>::quiet_NaN();
};

// A row of the pattern table: co- and cross-polar gain (dBi) in the E, H
// and 45-degree planes, in that order.
struct PoPatternRow {
  double angleDeg = 0.0;
  std::array<double, 3> coDbi{};
  std::array<double, 3> crossDbi{};
};

struct PoRequest {
  double frequencyGHz = 0.0;
  double metresPerUnit = 0.0;  // the design's length unit
  BudgetInputs inputs;
  PoSampling sampling;
  int threads = 0;  // 0: every core
  // The feed's H-plane pattern where it differs from the E plane's (the
  // feed model given); null for one pattern in both planes.
  const FeedModel* hPlaneFeed = nullptr;
};

struct PoResult {
  PoFigures figures;
  std::vector<PoPatternRow> rows;
  // Why there are no figures (the refusals), or what limits them.
  std::vector<std::string> warnings;
};

// The figures at the request's frequency and the pattern at anglesDeg
// (degrees from the axis, 0 to 180).
PoResult computePhysicalOptics(const GregorianDesign& design, const FeedModel& feed,
                               const PoRequest& request,
                               const std::vector<double>& anglesDeg);

}  // namespace gregorian
