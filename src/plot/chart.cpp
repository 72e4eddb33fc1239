#include "plot/chart.h"

#include <algorithm>
#include <cmath>

#include "plot/annotations.h"
#include "plot/mapping.h"
#include "plot/placement.h"
#include "plot/svg_writer.h"
#include "plot/text_metrics.h"
#include "plot/ticks.h"
#include "plot/xml_text.h"

namespace gregorian::plot {

namespace {

// Layout in pixels, y downwards.
constexpr double kFontSize = 12.0;
constexpr double kTitleSize = 15.0;
constexpr double kHeadingSize = 13.0;
constexpr double kMessageSize = 14.0;
constexpr double kLineHeight = 18.0;
constexpr double kPlotHeight = 360.0;
constexpr double kRightMargin = 28.0;
constexpr double kMinimumWidth = 720.0;
// Left edge of every text outside the frames.
constexpr double kSideMargin = 16.0;
constexpr double kTitleBaseline = 26.0;
// From the title's baseline to the first warning's.
constexpr double kAfterTitle = 22.0;
// Room under a baseline for the descenders.
constexpr double kDescentRoom = 6.0;
// From a heading's baseline to its frame, and from the top of a chart
// without heading to its frame: room for the top tick label.
constexpr double kFrameBelowHeading = 14.0;
constexpr double kFrameBelowTop = 12.0;
// Room left of the y tick labels for the rotated y axis label, whose middle
// sits kYAxisLabelX from the picture's edge; gap between tick labels and
// the frame.
constexpr double kYAxisLabelRoom = 36.0;
constexpr double kYAxisLabelX = 18.0;
constexpr double kTickLabelGap = 8.0;
constexpr double kTickLength = 5.0;
// Baselines below the frame: x tick labels, the x axis label, the legend.
constexpr double kXTickLabelBelow = 18.0;
constexpr double kXAxisLabelBelow = 38.0;
constexpr double kLegendBelowFrame = 62.0;
// A y tick label's baseline below its tick, to centre its digits on it.
constexpr double kYTickLabelDrop = 4.0;
// A legend entry: its sample, then its text; the gap before the next entry.
constexpr double kLegendSample = 22.0;
constexpr double kLegendTextOffset = 28.0;
constexpr double kLegendGap = 22.0;
// A legend sample's middle above the text's baseline.
constexpr double kLegendSampleRise = 4.0;
// From the last line of one chart to the next chart's heading.
constexpr double kBetweenPanels = 18.0;
constexpr double kBottomMargin = 6.0;
constexpr int kXTickTarget = 8;
// Room between two tick labels, and at the ends of an axis label.
constexpr double kTickLabelRoom = 10.0;
constexpr int kYTickTarget = 6;

constexpr const char* kGridColour = "#e3e3e3";
constexpr const char* kFrameColour = "#404040";
constexpr const char* kTextColour = "#202020";
constexpr const char* kWarningColour = "#8a1c1c";

// Lines broken at blanks so that each fits width at the text's size; a word
// wider than that stands alone.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, double width) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    std::string_view rest = l;
    while (textWidth(rest, kFontSize) > width) {
      std::size_t cut = rest.size();
      // The last blank before which the text fits.
      while (cut != std::string_view::npos && cut > 0) {
        cut = rest.rfind(' ', cut - 1);
        if (cut != std::string_view::npos &&
            textWidth(rest.substr(0, cut), kFontSize) <= width)
          break;
      }
      if (cut == std::string_view::npos || cut == 0) cut = rest.find(' ');
      if (cut == std::string_view::npos) break;
      out.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut + 1);
    }
    out.emplace_back(rest);
  }
  return out;
}

// The pixels of each run that lie inside the frame: a polyline per visible
// stretch, a dot per lone point.
struct VisibleCurve {
  std::vector<Polyline> lines;
  std::vector<Point> dots;
};

VisibleCurve visible(const Curve& c, const Mapping& m) {
  VisibleCurve v;
  Polyline stretch;
  const auto close = [&] {
    if (stretch.size() >= 2) v.lines.push_back(stretch);
    stretch.clear();
  };
  for (const Polyline& run : c.runs) {
    if (run.size() == 1) {
      const Point p = m.map(run.front());
      if (inside(p, m.frame)) v.dots.push_back(p);
      continue;
    }
    for (std::size_t i = 1; i < run.size(); ++i) {
      Point a = m.map(run[i - 1]);
      Point b = m.map(run[i]);
      if (!clip(a, b, m.frame)) {
        close();
        continue;
      }
      if (stretch.empty() || stretch.back().x != a.x || stretch.back().y != a.y) {
        close();
        stretch.assign({a, b});
      } else {
        stretch.push_back(b);
      }
    }
    close();
  }
  return v;
}

void strokeAttributes(std::string& out, const Curve& c) {
  appendAttribute(out, "stroke", c.colour);
  appendAttribute(out, "stroke-width", c.width);
  if (!c.dash.empty()) appendAttribute(out, "stroke-dasharray", c.dash);
}

double dotRadius(const Curve& c) { return std::max(2.0, c.width * 1.5); }

void drawCurve(std::string& out, const Curve& c, const VisibleCurve& v) {
  out += "<g class=\"curve\" fill=\"none\" stroke-linejoin=\"round\"";
  strokeAttributes(out, c);
  out += ">\n";
  for (const Point& p : v.dots) {
    out += "<g";
    appendAttribute(out, "fill", c.colour);
    out += " stroke=\"none\">";
    appendDot(out, p, dotRadius(c));
    out += "</g>\n";
  }
  for (const Polyline& l : v.lines) appendPolyline(out, l);
  out += "</g>\n";
}

constexpr double kMarkerSize = 4.5;

void markerShape(std::string& out, MarkerShape shape, Point p) {
  const double s = kMarkerSize;
  const auto polygon = [&](std::initializer_list<Point> corners) {
    out += "<polygon points=\"";
    bool first = true;
    for (const Point& c : corners) {
      if (!first) out += ' ';
      first = false;
      appendNumber(out, c.x);
      out += ',';
      appendNumber(out, c.y);
    }
    out += "\"/>\n";
  };
  switch (shape) {
    case MarkerShape::Dot:
      appendDot(out, p, s - 1.0);
      break;
    case MarkerShape::Cross:
      appendLine(out, {p.x - s, p.y - s}, {p.x + s, p.y + s});
      appendLine(out, {p.x - s, p.y + s}, {p.x + s, p.y - s});
      break;
    case MarkerShape::Triangle:
      polygon({{p.x, p.y - s}, {p.x - s, p.y + s}, {p.x + s, p.y + s}});
      break;
    case MarkerShape::Diamond:
      polygon({{p.x, p.y - s}, {p.x - s, p.y}, {p.x, p.y + s}, {p.x + s, p.y}});
      break;
    case MarkerShape::Square:
      polygon({{p.x - s + 1.0, p.y - s + 1.0},
               {p.x + s - 1.0, p.y - s + 1.0},
               {p.x + s - 1.0, p.y + s - 1.0},
               {p.x - s + 1.0, p.y + s - 1.0}});
      break;
  }
}

void openMarkerGroup(std::string& out, const Marker& marker) {
  out += "<g class=\"marker\"";
  appendAttribute(out, "fill", marker.hollow ? std::string("#ffffff") : marker.colour);
  appendAttribute(out, "stroke", marker.colour);
  out += " stroke-width=\"1.5\">\n";
}

// Draws the markers inside the frame and keeps the room they take.
void drawMarkers(std::string& out, const Marker& marker, const Mapping& m,
                 Placement& room) {
  openMarkerGroup(out, marker);
  for (const Point& at : marker.at) {
    const Point p = m.map(at);
    if (!inside(p, m.frame)) continue;
    markerShape(out, marker.shape, p);
    room.addBox(
        {p.x - kMarkerSize, p.y - kMarkerSize, p.x + kMarkerSize, p.y + kMarkerSize});
  }
  out += "</g>\n";
}

// A legend entry: its sample and text.
struct LegendEntry {
  const Curve* curve = nullptr;
  const Marker* marker = nullptr;
  double width = 0.0;
};

std::vector<LegendEntry> legendEntries(const Chart& chart) {
  std::vector<LegendEntry> entries;
  const auto width = [](const std::string& label) {
    return kLegendTextOffset + textWidth(label, kFontSize) + kLegendGap;
  };
  // Only what is drawn.
  for (const Curve& c : chart.curves) {
    if (!c.label.empty() && !c.runs.empty())
      entries.push_back({&c, nullptr, width(c.label)});
  }
  for (const Marker& mk : chart.markers) {
    if (!mk.label.empty() && !mk.at.empty())
      entries.push_back({nullptr, &mk, width(mk.label)});
  }
  return entries;
}

// Rows of entries within the width available.
std::vector<std::vector<LegendEntry>> legendRows(const std::vector<LegendEntry>& entries,
                                                 double available) {
  std::vector<std::vector<LegendEntry>> rows;
  double used = 0.0;
  for (const LegendEntry& e : entries) {
    if (rows.empty() || (used + e.width > available && !rows.back().empty())) {
      rows.emplace_back();
      used = 0.0;
    }
    rows.back().push_back(e);
    used += e.width;
  }
  return rows;
}

void drawLegend(std::string& out, const std::vector<std::vector<LegendEntry>>& rows,
                double top) {
  double y = top;
  for (const auto& row : rows) {
    double x = kSideMargin;
    for (const LegendEntry& e : row) {
      const double mid = y - kLegendSampleRise;
      if (e.curve != nullptr) {
        // A curve of lone points shows a point.
        const bool dots = std::all_of(e.curve->runs.begin(), e.curve->runs.end(),
                                      [](const Polyline& r) { return r.size() == 1; });
        out += "<g class=\"legend\" fill=\"none\"";
        strokeAttributes(out, *e.curve);
        out += ">\n";
        if (dots) {
          out += "<g";
          appendAttribute(out, "fill", e.curve->colour);
          out += " stroke=\"none\">";
          appendDot(out, {x + kLegendSample / 2.0, mid}, dotRadius(*e.curve));
          out += "</g>\n";
        } else {
          appendLine(out, {x, mid}, {x + kLegendSample, mid});
        }
        out += "</g>\n";
        appendText(out, {x + kLegendTextOffset, y}, e.curve->label);
      } else {
        openMarkerGroup(out, *e.marker);
        markerShape(out, e.marker->shape, {x + kLegendSample / 2.0, mid});
        out += "</g>\n";
        appendText(out, {x + kLegendTextOffset, y}, e.marker->label);
      }
      x += e.width;
    }
    y += kLineHeight;
  }
}

// Where everything of one chart goes.
struct ChartLayout {
  Mapping mapping;
  std::vector<std::vector<LegendEntry>> legend;
  std::vector<std::string> caption;  // wrapped
  double headingBaseline = 0.0;
  double legendTop = 0.0;   // baseline of the legend's first row
  double captionTop = 0.0;  // baseline of the caption's first line
  double bottom = 0.0;      // below the last line's descent
  double right = 0.0;       // the room the chart needs across
};

// Ticks for an axis whose length is pixels: the most, up to target, whose
// labels stand apart (across for x, up the axis for y).
AxisTicks spacedTicks(const Axis& axis, int target, double pixels, bool across) {
  AxisTicks ticks = niceTicks(axis.lo, axis.hi, target, axis.expandToTicks);
  for (int count = target - 1; count >= 2; --count) {
    const double perTick = pixels * ticks.step / std::max(ticks.hi - ticks.lo, 1e-300);
    double needed = kTickLabelRoom;
    for (const std::string& label : ticks.labels)
      needed = std::max(needed, across ? textWidth(label, kFontSize) + kTickLabelRoom
                                       : kFontSize * (kAscent + kDescent) + 2.0);
    if (perTick >= needed) break;
    ticks = niceTicks(axis.lo, axis.hi, count, axis.expandToTicks);
  }
  return ticks;
}

// A drawing to scale takes the shape of its ranges, widened about their
// middles (to scale still) to the whole width, where the texts over a tall
// drawing find room beside it, and to the height the y axis's label needs.
void fitToScale(const Chart& chart, Axis& x, Axis& y) {
  const auto widen = [](Axis& a, double span) {
    const double middle = (a.lo + a.hi) / 2.0;
    const bool ascending = a.hi >= a.lo;
    a.lo = middle - (ascending ? span : -span) / 2.0;
    a.hi = middle + (ascending ? span : -span) / 2.0;
  };
  const double xSpan = std::fabs(x.hi - x.lo);
  const double ySpan = std::fabs(y.hi - y.lo);
  if (!(xSpan > 0.0 && ySpan > 0.0) || !std::isfinite(xSpan) || !std::isfinite(ySpan))
    return;
  const double scale = std::min(kPlotWidth / xSpan, chart.maxHeight / ySpan);
  const double minWidth = kPlotWidth;
  const double minHeight =
      std::min(chart.maxHeight, textWidth(y.label, kFontSize) + 2.0 * kTickLabelRoom);
  if (xSpan * scale < minWidth) widen(x, minWidth / scale);
  if (ySpan * scale < minHeight) widen(y, minHeight / scale);
}

// The frame leaves room on the left for the widest y tick label and the
// rotated axis label; a drawing to scale takes the shape of its ranges.
Mapping frameFor(const Chart& chart, double top) {
  Axis xAxis = chart.x;
  Axis yAxis = chart.y;
  if (chart.equalScale) fitToScale(chart, xAxis, yAxis);
  Mapping m;
  m.x = niceTicks(xAxis.lo, xAxis.hi, kXTickTarget, xAxis.expandToTicks);
  m.y = niceTicks(yAxis.lo, yAxis.hi, kYTickTarget, yAxis.expandToTicks);
  double plotWidth = kPlotWidth;
  double plotHeight = kPlotHeight;
  if (chart.equalScale) {
    const double xSpan = m.x.hi - m.x.lo;
    const double ySpan = m.y.hi - m.y.lo;
    const double scale = std::min(kPlotWidth / xSpan, chart.maxHeight / ySpan);
    plotWidth = xSpan * scale;
    plotHeight = ySpan * scale;
  }
  m.x = spacedTicks(xAxis, kXTickTarget, plotWidth, true);
  m.y = spacedTicks(yAxis, kYTickTarget, plotHeight, false);
  double widestLabel = 0.0;
  for (const std::string& label : m.y.labels)
    widestLabel = std::max(widestLabel, textWidth(label, kFontSize));
  const double left = kYAxisLabelRoom + widestLabel + kTickLabelGap;
  m.frame = {left, top, left + plotWidth, top + plotHeight};
  return m;
}

// The chart from top down, within width (or wider, when its frame needs it).
ChartLayout layoutChart(const Chart& chart, double top, double width) {
  ChartLayout l;
  double frameTop = top + kFrameBelowTop;
  if (!chart.title.empty()) {
    l.headingBaseline = top + kHeadingSize;
    frameTop = l.headingBaseline + kFrameBelowHeading;
  }
  l.mapping = frameFor(chart, frameTop);
  l.right = l.mapping.frame.x1 + kRightMargin;
  const double available = std::max(width, l.right) - 2.0 * kSideMargin;
  l.legend = legendRows(legendEntries(chart), available);
  l.caption = wrapped(chart.caption, available);
  l.legendTop = l.mapping.frame.y1 + kLegendBelowFrame;
  l.captionTop = l.legendTop + kLineHeight * static_cast<double>(l.legend.size());
  const std::size_t lines = l.legend.size() + l.caption.size();
  const double lastBaseline =
      lines == 0 ? l.mapping.frame.y1 + kXAxisLabelBelow
                 : l.legendTop + kLineHeight * static_cast<double>(lines - 1);
  l.bottom = lastBaseline + kDescentRoom;
  return l;
}

void drawGrid(std::string& out, const Mapping& m) {
  out += "<g class=\"grid\" stroke-width=\"1\"";
  appendAttribute(out, "stroke", kGridColour);
  out += ">\n";
  for (const double v : m.x.values)
    appendLine(out, {m.px(v), m.frame.y0}, {m.px(v), m.frame.y1});
  for (const double v : m.y.values)
    appendLine(out, {m.frame.x0, m.py(v)}, {m.frame.x1, m.py(v)});
  out += "</g>\n";
}

void drawFrame(std::string& out, const Mapping& m) {
  out += "<rect class=\"frame\" fill=\"none\"";
  appendAttribute(out, "stroke", kFrameColour);
  appendAttribute(out, "x", m.frame.x0);
  appendAttribute(out, "y", m.frame.y0);
  appendAttribute(out, "width", m.frame.x1 - m.frame.x0);
  appendAttribute(out, "height", m.frame.y1 - m.frame.y0);
  out += "/>\n";
}

// Tick marks outside the frame and their labels.
void drawTicks(std::string& out, const Mapping& m) {
  out += "<g class=\"ticks\" stroke-width=\"1\"";
  appendAttribute(out, "stroke", kFrameColour);
  out += ">\n";
  for (const double v : m.x.values)
    appendLine(out, {m.px(v), m.frame.y1}, {m.px(v), m.frame.y1 + kTickLength});
  for (const double v : m.y.values)
    appendLine(out, {m.frame.x0 - kTickLength, m.py(v)}, {m.frame.x0, m.py(v)});
  out += "</g>\n";
  for (std::size_t i = 0; i < m.x.values.size(); ++i) {
    appendText(out, {m.px(m.x.values[i]), m.frame.y1 + kXTickLabelBelow}, m.x.labels[i],
               anchored(Anchor::Middle));
  }
  for (std::size_t i = 0; i < m.y.values.size(); ++i) {
    appendText(out, {m.frame.x0 - kTickLabelGap, m.py(m.y.values[i]) + kYTickLabelDrop},
               m.y.labels[i], anchored(Anchor::End));
  }
}

// The x label centred below the tick labels; the y label reading upwards at
// the left edge.
void drawAxisLabels(std::string& out, const Chart& chart, const Mapping& m) {
  const double xMiddle = (m.frame.x0 + m.frame.x1) / 2.0;
  const double yMiddle = (m.frame.y0 + m.frame.y1) / 2.0;
  appendText(out, {xMiddle, m.frame.y1 + kXAxisLabelBelow}, chart.x.label,
             anchored(Anchor::Middle));
  appendText(out, {kYAxisLabelX, yMiddle}, chart.y.label, upright(Anchor::Middle));
}

// The message across the middle of the frame; annotations keep clear of it.
void drawMessage(std::string& out, std::string_view message, const Mapping& m,
                 Placement& room) {
  const Point at{(m.frame.x0 + m.frame.x1) / 2.0, (m.frame.y0 + m.frame.y1) / 2.0};
  TextStyle style = anchored(Anchor::Middle);
  style.fontSize = kMessageSize;
  style.colour = kWarningColour;
  appendText(out, at, message, style);
  room.addBox(textBox(at, message, style));
}

void drawLines(std::string& out, const std::vector<std::string>& lines, double top,
               std::string_view colour = {}) {
  double y = top;
  for (const std::string& l : lines) {
    appendText(out, {kSideMargin, y}, l, coloured(colour));
    y += kLineHeight;
  }
}

void drawChart(std::string& out, const Chart& chart, const ChartLayout& l) {
  const Mapping& m = l.mapping;
  if (!chart.title.empty()) {
    appendText(out, {kSideMargin, l.headingBaseline}, chart.title, boldAt(kHeadingSize));
  }
  Placement room(m.frame);
  drawBands(out, chart.bands, m);
  drawGrid(out, m);
  for (const Curve& c : chart.curves) {
    const VisibleCurve v = visible(c, m);
    drawCurve(out, c, v);
    for (const Polyline& line : v.lines) room.addPolyline(line);
    for (const Point& p : v.dots) {
      const double r = dotRadius(c);
      room.addBox({p.x - r, p.y - r, p.x + r, p.y + r});
    }
  }
  for (const Marker& mk : chart.markers) drawMarkers(out, mk, m, room);
  drawFrame(out, m);
  drawTicks(out, m);
  drawAxisLabels(out, chart, m);
  if (!chart.message.empty()) drawMessage(out, chart.message, m, room);
  drawAnnotations(out, chart, m, room);
  drawLegend(out, l.legend, l.legendTop);
  drawLines(out, l.caption, l.captionTop);
}

void openSvg(std::string& out, double width, double height, std::string_view title) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  appendAttribute(out, "width", width);
  appendAttribute(out, "height", height);
  out += " viewBox=\"0 0 ";
  appendNumber(out, width);
  out += ' ';
  appendNumber(out, height);
  out += "\" font-family=\"sans-serif\" font-size=\"12\"";
  appendAttribute(out, "fill", kTextColour);
  out += ">\n<title>";
  appendEscaped(out, title);
  out += "</title>\n<rect";
  appendAttribute(out, "width", width);
  appendAttribute(out, "height", height);
  out += " fill=\"#ffffff\"/>\n";
  appendText(out, {kSideMargin, kTitleBaseline}, title, boldAt(kTitleSize));
}

}  // namespace

std::string renderFigure(const Figure& figure) {
  // The width is that of the widest chart; legends and captions then break
  // alike in every chart.
  double width = kMinimumWidth;
  for (const Chart& chart : figure.panels) {
    width = std::max(width, layoutChart(chart, 0.0, kMinimumWidth).right);
  }
  const double textRoom = width - 2.0 * kSideMargin;
  const std::vector<std::string> warnings = wrapped(figure.warnings, textRoom);
  const std::vector<std::string> caption = wrapped(figure.caption, textRoom);

  const double warningsTop = kTitleBaseline + kAfterTitle;
  double bottom = kTitleBaseline + kDescentRoom;
  if (!warnings.empty()) {
    bottom = warningsTop + kLineHeight * static_cast<double>(warnings.size() - 1) +
             kDescentRoom;
  }
  std::vector<ChartLayout> layouts;
  for (const Chart& chart : figure.panels) {
    layouts.push_back(
        layoutChart(chart, bottom + (layouts.empty() ? 0.0 : kBetweenPanels), width));
    bottom = layouts.back().bottom;
  }
  const double captionTop = bottom + kLineHeight - kDescentRoom;
  if (!caption.empty()) {
    bottom =
        captionTop + kLineHeight * static_cast<double>(caption.size() - 1) + kDescentRoom;
  }
  const double height = bottom + kBottomMargin;

  std::string out;
  openSvg(out, width, height, figure.title);
  drawLines(out, warnings, warningsTop, kWarningColour);
  for (std::size_t i = 0; i < figure.panels.size(); ++i) {
    drawChart(out, figure.panels[i], layouts[i]);
  }
  drawLines(out, caption, captionTop);
  out += "</svg>\n";
  return out;
}

std::string renderChart(const Chart& chart) {
  Figure figure;
  figure.title = chart.title;
  figure.warnings = chart.warnings;
  figure.panels = {chart};
  figure.panels.front().title.clear();
  figure.panels.front().warnings.clear();
  return renderFigure(figure);
}

std::string renderNotice(std::string_view title, const std::vector<std::string>& warnings,
                         const std::vector<std::string>& lines) {
  constexpr double kWidth = 640.0;
  const std::vector<std::string> w = wrapped(warnings, kWidth - 2.0 * kSideMargin);
  const std::vector<std::string> l = wrapped(lines, kWidth - 2.0 * kSideMargin);
  const double top = kTitleBaseline + kAfterTitle + kLineHeight / 2.0;
  const double height = top + kLineHeight * static_cast<double>(w.size() + l.size()) -
                        kLineHeight + kDescentRoom + kBottomMargin;
  std::string out;
  openSvg(out, kWidth, height, title);
  drawLines(out, w, top, kWarningColour);
  drawLines(out, l, top + kLineHeight * static_cast<double>(w.size()));
  out += "</svg>\n";
  return out;
}

}  // namespace gregorian::plot
