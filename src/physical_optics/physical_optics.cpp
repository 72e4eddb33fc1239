/*
 * Runs a whole physical-optics evaluation: it checks the request, solves the antenna's currents,
 * reads its beam, and gathers gain, efficiencies, sampling counts and pattern rows into a
 * PoResult. A refusal from physicalOpticsRefusals, or a pattern angle out of range, returns the
 * result with its warnings before any solving. In that case only the frequency figure is set. The
 * beam scan and the pattern rows share out their angles over threads.
 */
#include "physical_optics/physical_optics.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "accurate/beam.h"
#include "geometry/conics.h"
#include "physical_optics/beam_reading.h"
#include "physical_optics/parallel.h"
#include "physical_optics/ring_kernel.h"

namespace gregorian {

namespace {

double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

// The feed's power inside the cone from its phase centre to the
// subreflector's rim.
double spilloverEfficiency(const GregorianDesign& design, const HuygensFeed& feed,
                           const BudgetInputs& inputs) {
  const ExactSurfaces s = exactSurfaces(design);
  const PolarRadius rim = subreflectorRadius(s, s.feedHalfAngle);
  // The rim as seen from the phase centre, which sits phaseCentreOffset along the axis from the
  // point the subreflector's polar radius is measured from. An offset of zero gives feedHalfAngle
  // itself.
  const double edge =
      std::atan2(rim.r * std::sin(s.feedHalfAngle),
                 rim.r * std::cos(s.feedHalfAngle) - inputs.phaseCentreOffset);
  return feedPowerInsideCone(feed, edge);
}

void fillFigures(const PoAntenna& a, const PoBeam& beam, PoFigures& f) {
  const FarField blocked = a.farField(0.0);
  const FarField whole = a.farField(0.0, true);
  f.gain_dbi = a.gainDbi(blocked.a);
  // The difference of the two on-axis gains in dB, the first call minus the one given `true`.
  f.blockage_db = f.gain_dbi - a.gainDbi(whole.a);
  // Linear gain over (pi D/lambda)^2. Example: D = 100 wavelengths gives about 98696, so 49 dBi
  // (79433) is an efficiency near 0.80.
  f.aperture_efficiency = std::pow(10.0, 0.1 * f.gain_dbi) /
                          std::pow(std::numbers::pi * a.diameter / a.wavelength, 2);
  // The main reflector's incident power counts the subreflector's field only. The subreflector's
  // incident power counts the feed's.
  f.main_spillover_efficiency =
      (a.mainLit.incidentPower + a.mainShadowed.incidentPower) / a.sub.incidentPower;
  f.half_power_beamwidth_e_deg = beam.halfPowerBeamwidthDeg[0];
  f.half_power_beamwidth_h_deg = beam.halfPowerBeamwidthDeg[1];
  f.first_sidelobe_e_db = beam.firstSidelobeDb[0];
  f.first_sidelobe_h_db = beam.firstSidelobeDb[1];
  f.peak_sidelobe_db = beam.peakSidelobeDb;
  f.cross_polar_peak_db = beam.crossPolarPeakDb;
}

PoSamples samplesOf(const PoAntenna& a, const PoRequest& request, int angles) {
  PoSamples s;
  s.points_per_wavelength = request.sampling.pointsPerWavelength;
  s.azimuth_margin = request.sampling.azimuthMargin;
  s.subreflector_nodes = static_cast<int>(a.sub.nodes.size());
  s.main_reflector_nodes =
      static_cast<int>(a.mainLit.nodes.size() + a.mainShadowed.nodes.size());
  s.largest_ring_azimuths = a.largestRingAzimuths;
  s.kernel_evaluations = a.kernelEvaluations;
  s.far_field_angles = angles;
  return s;
}

std::vector<PoPatternRow> patternRows(const PoAntenna& a,
                                      const std::vector<double>& anglesDeg, int threads) {
  std::vector<PoPatternRow> rows(anglesDeg.size());
  parallelFor(rows.size(), threads, [&](std::size_t i) {
    const FarField f = a.farField(radians(anglesDeg[i]));
    PoPatternRow& row = rows[i];
    row.angleDeg = anglesDeg[i];
    // p follows kPatternPlanes: E, H, then the 45-degree plane.
    for (int p = 0; p < 3; ++p) {
      row.coDbi[p] = a.gainDbi(coPolar(f, kPatternPlanes[p]));
      row.crossDbi[p] = a.gainDbi(crossPolar(f, kPatternPlanes[p]));
    }
  });
  return rows;
}

}  // namespace

PoResult computePhysicalOptics(const GregorianDesign& design, const FeedModel& feed,
                               const PoRequest& request,
                               const std::vector<double>& anglesDeg) {
  PoResult result;
  result.figures.frequency_ghz = request.frequencyGHz;
  const double wavelength = wavelengthInUnit(request.frequencyGHz, request.metresPerUnit);
  result.warnings = physicalOpticsRefusals(design, feed, request.inputs, wavelength,
                                           request.sampling, request.hPlaneFeed);
  for (double angle : anglesDeg) {
    // Written as a negation so that NaN is refused as well. Only the first bad angle is reported.
    if (!(angle >= 0.0 && angle <= 180.0)) {
      char line[96];
      std::snprintf(line, sizeof line,
                    "pattern angle %.6g outside 0 to 180 degrees: refused", angle);
      result.warnings.push_back(line);
      break;
    }
  }
  // Nothing is solved when any warning was raised.
  if (!result.warnings.empty()) return result;

  const int threads = threadCount(request.threads);
  const PoAntenna antenna = solveAntenna(design, feed, request.inputs, wavelength,
                                         request.sampling, threads, request.hPlaneFeed);
  const PoBeam beam = readBeam(antenna, threads);
  PoFigures& f = result.figures;
  fillFigures(antenna, beam, f);
  // The GO gain comes from the separate accurate budget, not from the solved currents.
  f.go_gain_dbi = computeBeamFigures(design, feed, request.inputs, wavelength).gainDbi;
  // Uses the HuygensFeed that solveAntenna built, so the spillover is computed with the same
  // patterns and phase centre as the currents.
  f.spillover_efficiency = spilloverEfficiency(design, antenna.feed, request.inputs);
  f.samples = samplesOf(antenna, request, beam.angles);
  result.rows = patternRows(antenna, anglesDeg, threads);
  return result;
}

}  // namespace gregorian
