#include "report/figure_aperture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/constants.h"
#include "plot/chart.h"
#include "plot/numbers.h"
#include "report/decibel_range.h"
#include "report/warnings.h"

namespace gregorian {

namespace {

constexpr const char* kTitle = "Aperture illumination";

std::string dB(double v, int decimals) { return plot::shownFixed(v, decimals) + " dB"; }

// A level in dB, or in words where it has no number: no field at all.
std::string levelText(double level) {
  if (std::isinf(level) && level < 0.0) return "no field";
  return dB(level, 2);
}

// Samples that carry field within the plotted depth of the largest: a
// taper read from a handful of them is not resolved by the dialog's 201.
int litSamples(const ApertureDistribution& aperture) {
  float peak = 0.0f;
  for (const float a : aperture.amplitude) {
    if (std::isfinite(a)) peak = std::max(peak, std::fabs(a));
  }
  const double floor = static_cast<double>(peak) *
                       std::pow(10.0, -static_cast<double>(kPlottedDepthDb) / 20.0);
  int lit = 0;
  for (const float a : aperture.amplitude)
    lit += std::isfinite(a) && static_cast<double>(std::fabs(a)) > floor;
  return lit;
}

// Below this many lit samples the dialog's taper and spillover are sums
// over too few points to describe the illumination.
constexpr int kResolvedSamples = 20;

void writeCsv(const ApertureDistribution& aperture, std::ostream& csv) {
  std::string text = "radius,amplitude,dB\n";
  for (int i = 0; i < kApertureSamples; ++i) {
    const float a = aperture.amplitude[i];
    plot::appendShortest(text, aperture.apertureRadius[i]);
    text += ',';
    plot::appendShortest(text, a);
    text += ',';
    plot::appendShortest(text, 20.0f * std::log10(std::fabs(a)));
    text += '\n';
  }
  csv << text;
}

// The losses and the edge taper, and where the drawn range comes from.
std::vector<std::string> caption(const ApertureDistribution& aperture,
                                 const GregorianDesign& design, const FigureText& text) {
  std::vector<std::string> lines = {feedLine(aperture) + "."};
  lines.push_back(
      "Spillover loss " + dB(static_cast<double>(aperture.spilloverLossDb), 3) +
      "; amplitude taper " + dB(static_cast<double>(aperture.amplitudeTaperDb), 3) +
      "; edge taper " + levelText(edgeTaperDb(aperture, design)) +
      ", the feed's level along its ray to the subreflector's edge, " +
      degreesText(design.feedHalfAngle / DegreeFactor, 2) + " off its axis.");
  if (const int lit = litSamples(aperture); lit < kResolvedSamples) {
    lines.push_back("Only " + std::to_string(lit) + " of the " +
                    std::to_string(kApertureSamples) + " aperture samples lie within " +
                    plot::fixedText(static_cast<double>(kPlottedDepthDb), 0) +
                    " dB of the largest: the dialog's taper is not resolved.");
  }
  lines.push_back(
      "The amplitude falls to 0 at the rim, where the feed's axial ray lands; the range "
      "is read from the radii inside the rim, at most " +
      plot::fixedText(static_cast<double>(kPlottedDepthDb), 0) +
      " dB below the peak. Inside Ds/2 the subreflector's shadow carries no field.");
  lines.push_back(designLine(design) + ".");
  for (const std::string& line : text.about) lines.push_back(line);
  for (const std::string& line : text.otherFigures) lines.push_back(line);
  return lines;
}

}  // namespace

// The illumination computed the feed's amplitude at the design's half angle
// when it applied the feed to this design's aperture.
double edgeTaperDb(const ApertureDistribution& aperture, const GregorianDesign&) {
  return 20.0 * std::log10(std::fabs(static_cast<double>(aperture.edgeAmplitude)));
}

void writeApertureFigure(const ApertureDistribution& aperture,
                         const GregorianDesign& design, const FigureText& text,
                         std::ostream& svg, std::ostream& csv) {
  writeCsv(aperture, csv);
  const bool impossibleDesign = !designWarnings(design).empty();
  if (impossibleDesign || !feedWarnings(aperture).empty()) {
    svg << plot::renderNotice(
        kTitle, shownWarnings(text.warnings),
        {impossibleDesign ? "This illumination is not drawn: the design it falls on "
                            "describes no physical antenna."
                          : "This illumination is not drawn: its feed describes no "
                            "physical feed.",
         feedLine(aperture) + "; spillover loss " +
             dB(static_cast<double>(aperture.spilloverLossDb), 3) + ", amplitude taper " +
             dB(static_cast<double>(aperture.amplitudeTaperDb), 3) + ".",
         designLine(design) + "."});
    return;
  }

  const double inner = static_cast<double>(aperture.apertureRadius.front());
  const double rim = static_cast<double>(aperture.apertureRadius.back());
  plot::ColumnThinner thinner(inner, rim, plot::kPlotWidth);
  DecibelSpan span;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float level = 20.0f * std::log10(std::fabs(aperture.amplitude[i]));
    // The rim's sample, 0 or nearly so wherever the axial ray lands, is
    // drawn but does not set the range.
    if (i + 1 < kApertureSamples) span.take(level);
    thinner.add(
        {static_cast<double>(aperture.apertureRadius[i]), static_cast<double>(level)});
  }

  plot::Chart chart;
  chart.title = kTitle;
  chart.warnings = shownWarnings(text.warnings);
  chart.x = {"aperture radius (typed unit)", 0.0, rim, false};
  chart.y.label = "amplitude relative to its largest value (dB)";
  plot::Curve curve;
  curve.label = "aperture amplitude";
  curve.runs = thinner.finish();
  chart.curves.push_back(std::move(curve));
  if (const auto range = span.range()) {
    chart.y.lo = static_cast<double>(range->lo);
    chart.y.hi = static_cast<double>(range->hi);
    const double edgeLevel =
        20.0 * std::log10(std::fabs(static_cast<double>(aperture.amplitude.front())));
    // Below the plotted range the mark stands at its foot, the note saying
    // how far down the aperture is.
    const plot::Point at{inner, std::clamp(edgeLevel, chart.y.lo, chart.y.hi)};
    plot::Marker edge;
    edge.label = "where the ray to the subreflector's edge lands";
    edge.colour = plot::kVermillion;
    edge.shape = plot::MarkerShape::Square;
    edge.at = {at};
    chart.markers.push_back(edge);
    // Both levels, short enough to find room: the caption says that the
    // feed's is the edge taper.
    chart.notes.push_back({at, "edge ray: feed " +
                                   levelText(edgeTaperDb(aperture, design)) +
                                   ", aperture " + levelText(edgeLevel) +
                                   (edgeLevel < chart.y.lo ? " (below)" : "")});
  } else {
    chart.y.lo = -static_cast<double>(kPlottedDepthDb);
    chart.y.hi = 0.0;
    chart.message = "No radius has a finite amplitude.";
  }
  chart.bands.push_back({0.0, inner, "no field inside Ds/2"});
  chart.caption = caption(aperture, design, text);
  svg << plot::renderChart(chart);
}

}  // namespace gregorian
