#include "report/figure_aperture.h"

#include <cmath>
#include <string>

#include "plot/chart.h"
#include "plot/numbers.h"
#include "report/decibel_range.h"

namespace gregorian {

void writeApertureFigure(const ApertureDistribution& aperture, std::ostream& svg,
                         std::ostream& csv) {
  const float inner = aperture.apertureRadius.front();
  const float rim = aperture.apertureRadius.back();
  plot::ColumnThinner thinner(static_cast<double>(inner), static_cast<double>(rim),
                              plot::kPlotWidth);
  DecibelSpan span;
  std::string text = "radius,amplitude,dB\n";
  for (int i = 0; i < kApertureSamples; ++i) {
    const float r = aperture.apertureRadius[i];
    const float a = aperture.amplitude[i];
    // The amplitude reaches 0 at the rim: -inf dB, kept out of the range.
    const float dB = 20.0f * std::log10(std::fabs(a));
    plot::appendShortest(text, r);
    text += ',';
    plot::appendShortest(text, a);
    text += ',';
    plot::appendShortest(text, dB);
    text += '\n';
    span.take(dB);
    thinner.add({static_cast<double>(r), static_cast<double>(dB)});
  }
  csv << text;

  plot::Chart chart;
  chart.title = "Aperture illumination";
  chart.x.label = "aperture radius (length units)";
  chart.x.lo = static_cast<double>(inner);
  chart.x.hi = static_cast<double>(rim);
  chart.y.label = "relative amplitude (dB)";
  if (const auto range = span.range()) {
    chart.y.lo = static_cast<double>(range->lo);
    chart.y.hi = static_cast<double>(range->hi);
  } else {
    chart.y.lo = -static_cast<double>(kPlottedDepthDb);
    chart.y.hi = 0.0;
    chart.message = "No radius has a finite amplitude.";
  }
  plot::Curve curve;
  curve.runs = thinner.finish();
  chart.curves.push_back(std::move(curve));

  const auto value = [](float v, int decimals) {
    return plot::fixedText(static_cast<double>(v), decimals);
  };
  chart.caption.push_back("Feed beamwidth " + value(aperture.feedBeamwidth, 2) +
                          " degrees at level " + value(aperture.feedLevel, 2) +
                          " dB; exponent P = " + value(aperture.feedExponent, 4));
  chart.caption.push_back(
      "Spillover loss " + value(aperture.spilloverLossDb, 3) + " dB; amplitude taper " +
      value(aperture.amplitudeTaperDb, 3) + " dB; plotted from the peak down to " +
      plot::fixedText(static_cast<double>(kPlottedDepthDb), 0) + " dB below it at most");
  svg << plot::renderChart(chart);
}

}  // namespace gregorian
