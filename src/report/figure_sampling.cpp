/*
 * Works out how far a pattern table's rows can be trusted and draws the accurate far field over
 * the same axis. samplingLimitU turns the dialog's radial sample step into the u past which its
 * rows show sampling lobes. The two SamplingLimit builders place that u on a U-space axis, or on
 * an angular one in degrees, with a label and caption. accurateOverlay samples the accurate
 * pattern over the table's x range, splits it into drawable runs, and marks and describes its
 * beam.
 */
#include "report/figure_sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dialog_method/integral.h"
#include "plot/chart.h"
#include "plot/numbers.h"

namespace gregorian {

namespace {

// The "no limit" value: a SamplingLimit left at NaN means the picture shades nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double degrees(double radians) { return radians * (180.0 / std::numbers::pi); }

// where is spliced in right after the u value: empty for a U-space table, the angle from the axis
// for an angular one.
std::string limitCaption(double limitU, double stepInDiameters,
                         const std::string& where) {
  return "The dialog's pattern integral samples the aperture at 201 radii \u0394\u03c1 "
         "= " +
         plot::shownFixed(stepInDiameters, 5) +
         " D apart: past u = D/(2\u0394\u03c1) = " + plot::shownFixed(limitU, 1) + where +
         " (shaded) its rows show the sampling's grating lobes, not the antenna.";
}

}  // namespace

double samplingLimitU(const ApertureDistribution& aperture) {
  const double step = static_cast<double>(radialSamples(aperture).step);
  // A zero, negative, infinite or NaN step gives NaN, so no limit is drawn rather than a division
  // by zero.
  return step > 0.0 && std::isfinite(step) ? 1.0 / step : kNaN;
}

SamplingLimit uSpaceSamplingLimit(double limitU, double stepInDiameters) {
  SamplingLimit limit;
  if (!std::isfinite(limitU)) return limit;
  limit.x = limitU;
  limit.label = "beyond the sampling limit u = " + plot::shownFixed(limitU, 1);
  limit.caption = limitCaption(limitU, stepInDiameters, "");
  return limit;
}

SamplingLimit angularSamplingLimit(double limitU, double stepInDiameters,
                                   double electricalSize) {
  SamplingLimit limit;
  // No limit when u is unknown, or when electricalSize does not exceed it (NaN included), since
  // sin(theta) would then have to reach 1 or more. Example: limitU 50 with D/lambda 100 gives
  // asin(0.5) = 30°.
  if (!std::isfinite(limitU) || !(electricalSize > limitU)) return limit;
  limit.x = degrees(std::asin(limitU / electricalSize));
  limit.label = "beyond the sampling limit " + plot::shownFixed(limit.x, 2) + "\u00b0";
  limit.caption =
      limitCaption(limitU, stepInDiameters,
                   ", " + plot::shownFixed(limit.x, 2) + "\u00b0 from the axis,");
  return limit;
}

AccurateOverlay accurateOverlay(const AccuratePattern& pattern, double lo, double hi,
                                double electricalSize, double referenceDb) {
  AccurateOverlay overlay;
  // A U-space table passes electricalSize 0, so x and u are the same quantity there.
  const bool angular = electricalSize > 0.0;
  // x of the table from u, and u from x.
  const auto toX = [&](double u) {
    // The clamp keeps asin defined for |u| beyond D/lambda, which maps to ±90°.
    return angular ? degrees(std::asin(std::clamp(u / electricalSize, -1.0, 1.0))) : u;
  };
  const auto toU = [&](double x) {
    return angular ? electricalSize * std::sin(x * (std::numbers::pi / 180.0)) : x;
  };
  // Four samples a pixel column at least, so that the thinned curve keeps
  // every column's extremes.
  const AccurateSamples samples =
      pattern.sample(toU(lo), toU(hi), electricalSize, 4 * plot::kPlotWidth);
  // Nothing sampled leaves the overlay with no runs, marks or caption.
  if (samples.u.empty()) return overlay;
  plot::Polyline run;
  for (std::size_t i = 0; i < samples.u.size(); ++i) {
    // A NaN level ends the current run, so the polyline breaks there instead of bridging the gap.
    if (std::isnan(samples.dB[i])) {
      if (!run.empty()) overlay.runs.push_back(std::move(run));
      run.clear();
      continue;
    }
    run.push_back({toX(samples.u[i]), samples.dB[i] + referenceDb});
  }
  if (!run.empty()) overlay.runs.push_back(std::move(run));

  const double far = std::max(std::fabs(lo), std::fabs(hi));
  // The furthest |x| of the table in u, capped at kAccurateReachU and mapped back to x; the
  // caption names it only when it falls short of the table's edge.
  const double reachX = toX(std::min(std::fabs(toU(far)), kAccurateReachU));
  // The marks on the side the table reaches furthest.
  const double side =
      std::fabs(std::min(lo, hi)) > std::fabs(std::max(lo, hi)) ? -1.0 : 1.0;
  const auto at = [&](double u) {
    return angular ? plot::shownFixed(toX(u), 3) + "\u00b0"
                   : "u = " + plot::shownFixed(u, 3);
  };
  // Power ratio to dB: 0.5 gives about -3.01 dB, the height of the half-power mark.
  const auto dB = [](double power) { return 10.0 * std::log10(power); };
  const auto mark = [&](double u, double level) {
    overlay.marks.push_back({side * toX(u), level + referenceDb});
  };
  std::string line = std::string("Accurate pattern (double precision, exact surfaces, ") +
                     (angular ? "with" : "without") + " the obliquity factor";
  if (reachX < far) {
    line += ", drawn out to " + (angular ? plot::shownFixed(reachX, 2) + "\u00b0"
                                         : "u = " + plot::shownFixed(reachX, 1));
  }
  line += "; hollow marks)";
  const BeamShape& b = samples.beam;
  // The axis mark sits at 0 dB relative to the axis, shifted by referenceDb like every mark and
  // run.
  mark(0.0, 0.0);
  std::string figures;
  if (std::isfinite(b.halfPowerU)) {
    mark(b.halfPowerU, dB(0.5));
    figures += ", half power at " + at(b.halfPowerU);
  }
  if (std::isfinite(b.firstNullU)) {
    mark(b.firstNullU, samples.firstNullDb);
    figures += ", first null at " + at(b.firstNullU);
  }
  if (std::isfinite(b.firstSidelobeU)) {
    mark(b.firstSidelobeU, dB(b.firstSidelobePower));
    figures += ", first sidelobe " + plot::shownFixed(dB(b.firstSidelobePower), 2) +
               " dB at " + at(b.firstSidelobeU);
  }
  // A peak sidelobe at the first sidelobe's u is neither marked nor described twice.
  if (std::isfinite(b.peakSidelobeU) && b.peakSidelobeU != b.firstSidelobeU) {
    mark(b.peakSidelobeU, dB(b.peakSidelobePower));
    figures += ", peak sidelobe " + plot::shownFixed(dB(b.peakSidelobePower), 2) +
               " dB at " + at(b.peakSidelobeU);
  }
  // figures starts with ", ", so substr(1) drops only the comma: "...; hollow marks): half power
  // at ...".
  overlay.caption = line + (figures.empty() ? "." : ":" + figures.substr(1) + ".");
  return overlay;
}

}  // namespace gregorian
