#include "report/figure_study.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/chart.h"
#include "plot/numbers.h"
#include "plot/thinning.h"

namespace gregorian {

namespace {

struct Style {
  const char* label;
  const char* column;
  const char* colour;
  const char* dash;
  double width;
};

constexpr std::array<Style, kStudyEfficiencies> kStyles = {{
    {"spillover", "spillover_efficiency", "#1f4e9c", "", 1.5},
    {"illumination", "illumination_efficiency", "#b8321a", "6 3", 1.5},
    {"phase", "phase_efficiency", "#2b8a3e", "2 3", 1.5},
    {"blockage", "blockage_efficiency", "#8a5a00", "8 3 2 3", 1.5},
    {"aperture", "aperture_efficiency", "#202020", "", 2.2},
}};

std::vector<EfficiencyPoint> sortedPoints(const EfficiencyFigure& figure) {
  std::vector<EfficiencyPoint> points = figure.points;
  std::stable_sort(
      points.begin(), points.end(),
      [](const EfficiencyPoint& a, const EfficiencyPoint& b) { return a.x < b.x; });
  return points;
}

}  // namespace

std::string efficiencySvg(const EfficiencyFigure& figure) {
  const std::vector<EfficiencyPoint> points = sortedPoints(figure);
  plot::Chart chart;
  chart.title = figure.title;
  chart.x.label = figure.xLabel;
  chart.y.label = "efficiency";
  chart.caption = figure.caption;
  bool anyFinite = false;
  double lowest = 1.0;
  double highest = 0.0;
  for (const EfficiencyPoint& p : points) {
    for (const double e : p.efficiency) {
      if (!std::isfinite(e)) continue;
      anyFinite = true;
      lowest = std::min(lowest, e);
      highest = std::max(highest, e);
    }
  }
  if (points.empty()) {
    chart.x.lo = 0.0;
    chart.x.hi = 1.0;
  } else {
    chart.x.lo = points.front().x;
    chart.x.hi = points.back().x;
  }
  chart.y.lo = anyFinite ? lowest : 0.0;
  chart.y.hi = anyFinite ? std::max(highest, 1.0) : 1.0;
  if (!anyFinite) chart.message = "No design of the study has a budget.";
  for (std::size_t k = 0; k < kStudyEfficiencies; ++k) {
    // A factor that is 1 wherever it is known (no phase error, no
    // obstruction) would only run along the frame: the caption says so
    // instead.
    const auto one = [&](const EfficiencyPoint& p) { return p.efficiency[k] == 1.0; };
    const bool allOne =
        std::any_of(points.begin(), points.end(), one) &&
        std::all_of(points.begin(), points.end(), [&](const EfficiencyPoint& p) {
          return std::isnan(p.efficiency[k]) || one(p);
        });
    if (allOne) {
      chart.caption.push_back(std::string(kStyles[k].label) +
                              " efficiency 1 wherever known");
      continue;
    }
    plot::Curve curve;
    curve.label = kStyles[k].label;
    curve.colour = kStyles[k].colour;
    curve.dash = kStyles[k].dash;
    curve.width = kStyles[k].width;
    // A point without this efficiency breaks the curve. A long study is
    // drawn from at most four points a pixel column, as a pattern is, the
    // CSV keeping every one.
    plot::ColumnThinner thinner(chart.x.lo, chart.x.hi, plot::kPlotWidth);
    for (const EfficiencyPoint& p : points) {
      const double e = p.efficiency[k];
      thinner.add({p.x, std::isfinite(e) ? e : std::numeric_limits<double>::quiet_NaN()});
    }
    curve.runs = thinner.finish();
    chart.curves.push_back(std::move(curve));
  }
  return plot::renderChart(chart);
}

std::string efficiencyCsv(const EfficiencyFigure& figure) {
  std::string csv = figure.xName;
  for (const Style& style : kStyles) csv += std::string(",") + style.column;
  csv += '\n';
  for (const EfficiencyPoint& p : sortedPoints(figure)) {
    plot::appendShortest(csv, p.x);
    for (const double e : p.efficiency) {
      csv += ',';
      // As every picture's CSV writes it, nan where there is no value.
      plot::appendShortest(csv, e);
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace gregorian
