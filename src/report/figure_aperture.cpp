#include "report/figure_aperture.h"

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
      "; edge taper " + dB(edgeTaperDb(aperture, design), 2) +
      ", the feed's level along its ray to the subreflector's edge, " +
      degreesText(design.feedHalfAngle / DegreeFactor, 2) + " off its axis.");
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
  if (!designWarnings(design).empty()) {
    svg << plot::renderNotice(
        kTitle, shownWarnings(text.warnings),
        {"This illumination is not drawn: the design it falls on describes no physical "
         "antenna.",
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
  chart.x = {"aperture radius", 0.0, rim, false};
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
    plot::Marker edge;
    edge.label = "where the ray to the subreflector's edge lands";
    edge.colour = plot::kVermillion;
    edge.shape = plot::MarkerShape::Square;
    edge.at = {{inner, edgeLevel}};
    chart.markers.push_back(edge);
    chart.notes.push_back(
        {{inner, edgeLevel},
         "edge ray: the feed " + dB(edgeTaperDb(aperture, design), 2) + " (edge taper)"});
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
