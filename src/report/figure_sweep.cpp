/*
 * Builds a sweep's picture while its rows stream in. The constructor writes the CSV header, and
 * each addRow writes that row's CSV line at once. addRow also feeds one column thinner per loss
 * and keeps the best row and the finite y range. finish draws the chart from those, so it belongs
 * after the last row. The csv stream is held by pointer and must outlive the figure.
 */
#include "report/figure_sweep.h"

#include <algorithm>
#include <cmath>

#include "plot/chart.h"
#include "plot/numbers.h"

namespace gregorian {

namespace {

// Each curve is thinned over the sweep's span from first to last x, one plot width of columns.
plot::ColumnThinner thinnerFor(float firstX, float lastX) {
  return {static_cast<double>(firstX), static_cast<double>(lastX), plot::kPlotWidth};
}

}  // namespace

SweepFigure::SweepFigure(SweepChoice choice, float fixedValue, std::int32_t rowCount,
                         float firstX, float lastX, std::ostream& csv)
    : choice_(choice),
      fixedValue_(fixedValue),
      expectedRows_(rowCount),
      firstX_(firstX),
      lastX_(lastX),
      csv_(&csv),
      spillover_(thinnerFor(firstX, lastX)),
      taper_(thinnerFor(firstX, lastX)),
      total_(thinnerFor(firstX, lastX)) {
  *csv_ << (choice == SweepChoice::Level ? "level_dB" : "beamwidth_deg")
        << ",spillover_dB,taper_dB,total_dB\n";
}

void SweepFigure::addRow(const SweepRow& row) {
  // The buffer still holds the previous row's text.
  line_.clear();
  plot::appendShortest(line_, row.x);
  for (const float v : {row.spillover, row.taper, row.total}) {
    line_ += ',';
    plot::appendShortest(line_, v);
  }
  line_ += '\n';
  *csv_ << line_;

  // rows_ counts every row, including those with non-finite losses, so the caption can compare it
  // with the expected count.
  ++rows_;
  const double x = static_cast<double>(row.x);
  spillover_.add({x, static_cast<double>(row.spillover)});
  taper_.add({x, static_cast<double>(row.taper)});
  total_.add({x, static_cast<double>(row.total)});
  // Losses are 0 or negative dB: the best row loses least.
  if (std::isfinite(row.total) && (!anyBest_ || row.total > best_.total)) {
    best_ = row;
    anyBest_ = true;
  }
  for (const float v : {row.spillover, row.taper, row.total}) {
    if (!std::isfinite(v)) continue;
    // The first finite loss seeds both bounds. Otherwise the initial 0 would remain the top;
    // losses between -3 and -1 dB would then be drawn up to 0.
    if (!anyFinite_) lowest_ = highest_ = v;
    anyFinite_ = true;
    lowest_ = std::min(lowest_, v);
    highest_ = std::max(highest_, v);
  }
}

void SweepFigure::finish(const FigureText& text, std::ostream& svg) {
  const bool level = choice_ == SweepChoice::Level;
  plot::Chart chart;
  chart.title = level ? "Illumination losses against the feed level at the beamwidth"
                      : "Illumination losses against the feed beamwidth";
  chart.warnings = shownWarnings(text.warnings);
  chart.x.label = level ? "feed level at the beamwidth (dB below its peak)"
                        : "feed beamwidth (degrees)";
  // min and max let a sweep run downward; firstX 20, lastX 5 still gives an axis from 5 to 20.
  chart.x.lo = static_cast<double>(std::min(firstX_, lastX_));
  chart.x.hi = static_cast<double>(std::max(firstX_, lastX_));
  chart.x.expandToTicks = false;
  chart.y.label = "loss (dB)";
  if (anyFinite_) {
    chart.y.lo = static_cast<double>(lowest_);
    chart.y.hi = static_cast<double>(highest_);
  } else {
    // With no finite loss, y falls back to -1..0 dB, and the message tells an empty sweep from one
    // whose rows are all non-finite.
    chart.y.lo = -1.0;
    chart.y.hi = 0.0;
    chart.message = rows_ == 0 ? "The sweep has no rows." : "No row has a finite loss.";
  }

  struct Style {
    const char* label;
    const char* colour;
    const char* dash;
    double width;
    plot::ColumnThinner* thinner;
  };
  const Style styles[] = {{"spillover", plot::kBlue, "", 1.5, &spillover_},
                          {"taper", plot::kVermillion, "6 3", 1.5, &taper_},
                          {"total", plot::kBlack, "", 2.2, &total_}};
  for (const Style& s : styles) {
    plot::Curve c;
    c.label = s.label;
    c.colour = s.colour;
    c.dash = s.dash;
    c.width = s.width;
    // The thinners are finished here, once per figure, turning the rows they collected into the
    // curve's runs.
    c.runs = s.thinner->finish();
    chart.curves.push_back(std::move(c));
  }

  const auto x = [level](float v) {
    return plot::shownFixed(static_cast<double>(v), 2) + (level ? " dB" : "\u00b0");
  };
  std::string fixed = level ? "Beamwidth fixed at " : "Level fixed at ";
  fixed += plot::shownFixed(static_cast<double>(fixedValue_), 2);
  fixed += level ? "\u00b0" : " dB below the feed's peak";
  fixed += "; " + std::to_string(rows_) + (rows_ == 1 ? " row" : " rows");
  // The expected count appears only when rows went missing or extra: "7 rows of 10".
  if (rows_ != expectedRows_) fixed += " of " + std::to_string(expectedRows_);
  chart.caption.push_back(fixed + ".");
  if (anyBest_) {
    const std::string total = plot::shownFixed(static_cast<double>(best_.total), 3);
    plot::Marker best;
    best.label = "best row: the least total loss";
    best.colour = plot::kBluishGreen;
    best.shape = plot::MarkerShape::Diamond;
    // The best row is drawn as a diamond at its x and total loss, with a note beside it and a
    // caption line giving all three losses.
    best.at = {{static_cast<double>(best_.x), static_cast<double>(best_.total)}};
    chart.markers.push_back(best);
    chart.notes.push_back(
        {best.at.front(), "best " + x(best_.x) + ": total " + total + " dB"});
    chart.caption.push_back(
        "Best row (the least total loss): " + x(best_.x) + ", spillover " +
        plot::shownFixed(static_cast<double>(best_.spillover), 3) + " dB, taper " +
        plot::shownFixed(static_cast<double>(best_.taper), 3) + " dB, total " + total +
        " dB.");
  }
  for (const std::string& line : text.about) chart.caption.push_back(line);
  for (const std::string& line : text.otherFigures) chart.caption.push_back(line);
  svg << plot::renderChart(chart);
}

}  // namespace gregorian
