#include "report/figure_pattern.h"

#include <algorithm>
#include <cmath>

#include "plot/chart.h"
#include "plot/numbers.h"

namespace gregorian {

PatternFigure::PatternFigure(PatternKind kind, std::int32_t rowCount, float firstX,
                             float lastX, std::ostream& csv)
    : kind_(kind),
      expectedRows_(rowCount),
      firstX_(firstX),
      lastX_(lastX),
      csv_(&csv),
      thinner_(static_cast<double>(firstX), static_cast<double>(lastX),
               plot::kPlotWidth) {
  *csv_ << (kind == PatternKind::USpace ? "u,dB\n" : "angle_deg,dB\n");
}

void PatternFigure::addRow(float x, float dB) {
  line_.clear();
  plot::appendShortest(line_, x);
  line_ += ',';
  plot::appendShortest(line_, dB);
  line_ += '\n';
  *csv_ << line_;

  ++rows_;
  if (!std::isfinite(dB)) {
    ++nonFiniteRows_;
  } else if (kind_ == PatternKind::USpace && dB == kFloorDb) {
    ++floorRows_;
  } else {
    span_.take(dB);
  }
  thinner_.add({static_cast<double>(x), static_cast<double>(dB)});
}

namespace {

std::string countText(std::int64_t n, const char* what) {
  std::string text = std::to_string(n);
  text += ' ';
  text += what;
  if (n != 1) text += 's';
  return text;
}

std::string yLabel(bool uSpace, const std::optional<PatternDirectivity>& directivity) {
  if (uSpace) return "amplitude relative to the pattern peak (dB)";
  if (!directivity || directivity->normalised)
    return "amplitude relative to the axis (dB)";
  return "amplitude relative to an isotropic radiator (dBi)";
}

std::string directivityLine(const PatternDirectivity& directivity) {
  std::string text = "Directivity ";
  text += plot::fixedText(static_cast<double>(directivity.directivityDb), 2);
  text += " dB without diffraction loss; ";
  text += directivity.normalised ? "pattern normalised to the axis"
                                 : "absolute pattern (directivity added)";
  return text;
}

}  // namespace

// The plotted dB range, or when there is none a default range and a
// message saying why the chart is empty.
void PatternFigure::setRange(plot::Chart& chart) const {
  if (const std::optional<DecibelRange> range = span_.range()) {
    chart.y.lo = static_cast<double>(range->lo);
    chart.y.hi = static_cast<double>(range->hi);
    return;
  }
  chart.y.lo = -static_cast<double>(kPlottedDepthDb);
  chart.y.hi = 0.0;
  if (rows_ == 0) {
    chart.message = "The table has no rows.";
  } else if (floorRows_ == rows_) {
    chart.message = "Every row is at the -240 dB floor.";
  } else {
    chart.message = "No row has a finite value.";
  }
}

// The rows drawn and those that could not be, and the plotted depth.
std::string PatternFigure::countsLine() const {
  std::string counts = countText(rows_, "row");
  if (rows_ != expectedRows_) counts += " of " + std::to_string(expectedRows_);
  if (floorRows_ > 0)
    counts += "; " + countText(floorRows_, "row") + " at the -240 dB floor";
  if (nonFiniteRows_ > 0) {
    counts += "; " + countText(nonFiniteRows_, "row") + " without a finite value";
  }
  if (span_.range()) {
    counts += "; plotted from the peak down to ";
    counts += plot::fixedText(static_cast<double>(kPlottedDepthDb), 0);
    counts += " dB below it at most";
  }
  return counts;
}

void PatternFigure::finish(const std::optional<PatternDirectivity>& directivity,
                           std::ostream& svg) {
  plot::Chart chart;
  const bool uSpace = kind_ == PatternKind::USpace;
  chart.title = uSpace ? "U-space pattern" : "Angular pattern";
  chart.x.label =
      uSpace ? "u = sin(\u03b8)\u00b7D/\u03bb" : "angle from the axis (degrees)";
  chart.x.lo = static_cast<double>(std::min(firstX_, lastX_));
  chart.x.hi = static_cast<double>(std::max(firstX_, lastX_));
  chart.y.label = yLabel(uSpace, directivity);
  setRange(chart);

  plot::Curve curve;
  curve.runs = thinner_.finish();
  chart.curves.push_back(std::move(curve));

  chart.caption.push_back(countsLine());
  if (directivity) chart.caption.push_back(directivityLine(*directivity));
  svg << plot::renderChart(chart);
}

}  // namespace gregorian
