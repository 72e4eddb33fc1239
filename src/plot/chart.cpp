#include "plot/chart.h"

#include <algorithm>
#include <cmath>

#include "plot/numbers.h"
#include "plot/ticks.h"
#include "plot/xml_text.h"

namespace gregorian::plot {

namespace {

// Layout in pixels. Text widths are estimated from the character count, as
// the SVG is written without font metrics.
constexpr double kCharWidth = 6.8;  // a 12 px sans-serif character, generously
constexpr double kPlotTop = 44.0;
constexpr double kPlotHeight = 360.0;
constexpr double kEqualMaxHeight = 560.0;
constexpr double kRightMargin = 28.0;
constexpr double kMinimumWidth = 720.0;
constexpr double kLineHeight = 18.0;
// Room left of the y tick labels for the rotated y axis label, whose
// middle sits at kYAxisLabelX; gap between the tick labels and the frame.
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
// Left edge of the title, legend and caption; room under the last line.
constexpr double kSideMargin = 16.0;
constexpr double kTitleBaseline = 26.0;
constexpr double kBottomMargin = 4.0;
// A legend entry: its sample, then its text; the gap before the next entry.
constexpr double kLegendSample = 22.0;
constexpr double kLegendTextOffset = 28.0;
constexpr double kLegendGap = 22.0;
// What an entry's width counts for its sample and the space before its text.
constexpr double kLegendLead = 26.0;
// A legend sample's middle above the text's baseline.
constexpr double kLegendSampleRise = 4.0;
constexpr int kXTickTarget = 8;
constexpr int kYTickTarget = 6;
// How far beyond the frame a coordinate may lie before it is pulled in: far
// enough that the visible part of a clipped segment keeps its slope to a
// small fraction of a pixel, near enough that every coordinate is finite.
constexpr double kFarOutside = 1e6;

constexpr const char* kGridColour = "#e3e3e3";
constexpr const char* kFrameColour = "#404040";
constexpr const char* kTextColour = "#202020";
constexpr const char* kMessageColour = "#8a1c1c";

double textWidth(std::string_view text) {
  double characters = 0.0;
  for (const char c : text) {
    // Count code points, not bytes: continuation bytes add nothing.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) characters += 1.0;
  }
  return characters * kCharWidth;
}

void number(std::string& out, double v) { appendFixed(out, v, 2); }

void attribute(std::string& out, const char* name, double v) {
  out += ' ';
  out += name;
  out += "=\"";
  number(out, v);
  out += '"';
}

void attribute(std::string& out, const char* name, std::string_view v) {
  out += ' ';
  out += name;
  out += "=\"";
  appendEscaped(out, v);
  out += '"';
}

void line(std::string& out, double x1, double y1, double x2, double y2) {
  out += "<line";
  attribute(out, "x1", x1);
  attribute(out, "y1", y1);
  attribute(out, "x2", x2);
  attribute(out, "y2", y2);
  out += "/>\n";
}

enum class Anchor { Start, Middle, End };

void text(std::string& out, double x, double y, std::string_view content,
          Anchor anchor = Anchor::Start, std::string_view extra = {}) {
  out += "<text";
  attribute(out, "x", x);
  attribute(out, "y", y);
  if (anchor == Anchor::Middle) out += " text-anchor=\"middle\"";
  if (anchor == Anchor::End) out += " text-anchor=\"end\"";
  if (!extra.empty()) {
    out += ' ';
    out += extra;
  }
  out += '>';
  appendEscaped(out, content);
  out += "</text>\n";
}

struct Rect {
  double x0;
  double y0;
  double x1;
  double y1;
};

// Data to pixels.
struct Mapping {
  Rect frame;
  AxisTicks x;
  AxisTicks y;

  double px(double v) const {
    if (std::isinf(v)) return v > 0.0 ? frame.x1 + 1.0 : frame.x0 - 1.0;
    const double p = frame.x0 + (v - x.lo) / (x.hi - x.lo) * (frame.x1 - frame.x0);
    return std::clamp(p, -kFarOutside, kFarOutside);
  }
  double py(double v) const {
    if (std::isinf(v)) return v > 0.0 ? frame.y0 - 1.0 : frame.y1 + 1.0;
    const double p = frame.y1 - (v - y.lo) / (y.hi - y.lo) * (frame.y1 - frame.y0);
    return std::clamp(p, -kFarOutside, kFarOutside);
  }
  Point map(Point p) const { return {px(p.x), py(p.y)}; }
};

// Liang-Barsky: cuts the segment a-b to r; false when nothing of it is
// inside. An end inside r comes back unchanged, bit for bit.
bool clip(Point& a, Point& b, const Rect& r) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.x0, r.x1 - a.x, a.y - r.y0, r.y1 - a.y};
  double t0 = 0.0;
  double t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const Point start = a;
  if (t0 > 0.0) a = {start.x + t0 * dx, start.y + t0 * dy};
  if (t1 < 1.0) b = {start.x + t1 * dx, start.y + t1 * dy};
  return true;
}

bool inside(Point p, const Rect& r) {
  constexpr double kTolerance = 0.5;
  return p.x >= r.x0 - kTolerance && p.x <= r.x1 + kTolerance &&
         p.y >= r.y0 - kTolerance && p.y <= r.y1 + kTolerance;
}

void polyline(std::string& out, const std::vector<Point>& points) {
  if (points.size() < 2) return;
  out += "<polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out += ' ';
    number(out, points[i].x);
    out += ',';
    number(out, points[i].y);
  }
  out += "\"/>\n";
}

void dot(std::string& out, Point p, double radius) {
  out += "<circle";
  attribute(out, "cx", p.x);
  attribute(out, "cy", p.y);
  attribute(out, "r", radius);
  out += "/>\n";
}

void strokeAttributes(std::string& out, const Curve& c) {
  attribute(out, "stroke", c.colour);
  attribute(out, "stroke-width", c.width);
  if (!c.dash.empty()) attribute(out, "stroke-dasharray", c.dash);
}

void drawCurve(std::string& out, const Curve& c, const Mapping& m) {
  out += "<g class=\"curve\" fill=\"none\" stroke-linejoin=\"round\"";
  strokeAttributes(out, c);
  out += ">\n";
  std::vector<Point> visible;
  for (const Polyline& run : c.runs) {
    if (run.size() == 1) {
      const Point p = m.map(run.front());
      if (inside(p, m.frame)) {
        out += "<g";
        attribute(out, "fill", c.colour);
        out += " stroke=\"none\">";
        dot(out, p, std::max(2.0, c.width * 1.5));
        out += "</g>\n";
      }
      continue;
    }
    for (std::size_t i = 1; i < run.size(); ++i) {
      Point a = m.map(run[i - 1]);
      Point b = m.map(run[i]);
      if (!clip(a, b, m.frame)) {
        polyline(out, visible);
        visible.clear();
        continue;
      }
      if (visible.empty() || visible.back().x != a.x || visible.back().y != a.y) {
        polyline(out, visible);
        visible.assign({a, b});
      } else {
        visible.push_back(b);
      }
    }
    polyline(out, visible);
    visible.clear();
  }
  out += "</g>\n";
}

void markerShape(std::string& out, MarkerShape shape, Point p) {
  constexpr double kSize = 4.5;
  switch (shape) {
    case MarkerShape::Dot:
      dot(out, p, kSize - 1.0);
      break;
    case MarkerShape::Cross:
      line(out, p.x - kSize, p.y - kSize, p.x + kSize, p.y + kSize);
      line(out, p.x - kSize, p.y + kSize, p.x + kSize, p.y - kSize);
      break;
    case MarkerShape::Triangle:
      out += "<polygon points=\"";
      number(out, p.x);
      out += ',';
      number(out, p.y - kSize);
      out += ' ';
      number(out, p.x - kSize);
      out += ',';
      number(out, p.y + kSize);
      out += ' ';
      number(out, p.x + kSize);
      out += ',';
      number(out, p.y + kSize);
      out += "\"/>\n";
      break;
  }
}

void openMarkerGroup(std::string& out, const Marker& marker) {
  out += "<g class=\"marker\"";
  attribute(out, "fill", marker.colour);
  attribute(out, "stroke", marker.colour);
  out += " stroke-width=\"1.5\">\n";
}

void drawMarkers(std::string& out, const Marker& marker, const Mapping& m) {
  openMarkerGroup(out, marker);
  for (const Point& at : marker.at) {
    const Point p = m.map(at);
    if (inside(p, m.frame)) markerShape(out, marker.shape, p);
  }
  out += "</g>\n";
}

void drawDimension(std::string& out, const Dimension& d, const Mapping& m) {
  const Point a = m.map(d.from);
  const Point b = m.map(d.to);
  out += "<g class=\"dimension\" stroke=\"#5a5a5a\" stroke-width=\"1\">\n";
  line(out, a.x, a.y, b.x, b.y);
  // End bars across the line.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (length > 0.0) {
    constexpr double kBar = 4.0;
    const double nx = -(b.y - a.y) / length * kBar;
    const double ny = (b.x - a.x) / length * kBar;
    line(out, a.x - nx, a.y - ny, a.x + nx, a.y + ny);
    line(out, b.x - nx, b.y - ny, b.x + nx, b.y + ny);
  }
  out += "</g>\n";
  const double mx = (a.x + b.x) / 2.0;
  const double my = (a.y + b.y) / 2.0;
  // Beside a vertical line the text runs along it, reading upwards, as on a
  // drawing; it then needs little room across.
  const auto along = [&](double x) {
    std::string rotate = "transform=\"rotate(-90 ";
    number(rotate, x);
    rotate += ' ';
    number(rotate, my);
    rotate += ")\"";
    text(out, x, my, d.text, Anchor::Middle, rotate);
  };
  switch (d.side) {
    case Side::Above:
      text(out, mx, my - 6.0, d.text, Anchor::Middle);
      break;
    case Side::Below:
      text(out, mx, my + 16.0, d.text, Anchor::Middle);
      break;
    case Side::Left:
      along(mx - 6.0);
      break;
    case Side::Right:
      along(mx + 15.0);
      break;
  }
}

// A legend entry: its sample and text.
struct LegendEntry {
  const Curve* curve = nullptr;
  const Marker* marker = nullptr;
  double width = 0.0;
};

std::vector<LegendEntry> legendEntries(const Chart& chart) {
  std::vector<LegendEntry> entries;
  for (const Curve& c : chart.curves) {
    if (!c.label.empty())
      entries.push_back({&c, nullptr, kLegendLead + textWidth(c.label) + kLegendGap});
  }
  for (const Marker& mk : chart.markers) {
    if (!mk.label.empty()) {
      entries.push_back({nullptr, &mk, kLegendLead + textWidth(mk.label) + kLegendGap});
    }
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
                double left, double top) {
  double y = top;
  for (const auto& row : rows) {
    double x = left;
    for (const LegendEntry& e : row) {
      const double mid = y - kLegendSampleRise;
      if (e.curve != nullptr) {
        out += "<g class=\"legend\" fill=\"none\"";
        strokeAttributes(out, *e.curve);
        out += ">\n";
        line(out, x, mid, x + kLegendSample, mid);
        out += "</g>\n";
        text(out, x + kLegendTextOffset, y, e.curve->label);
      } else {
        openMarkerGroup(out, *e.marker);
        markerShape(out, e.marker->shape, {x + kLegendSample / 2.0, mid});
        out += "</g>\n";
        text(out, x + kLegendTextOffset, y, e.marker->label);
      }
      x += e.width;
    }
    y += kLineHeight;
  }
}

void openSvg(std::string& out, double width, double height, std::string_view title) {
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  attribute(out, "width", width);
  attribute(out, "height", height);
  out += " viewBox=\"0 0 ";
  number(out, width);
  out += ' ';
  number(out, height);
  out += "\" font-family=\"sans-serif\" font-size=\"12\"";
  attribute(out, "fill", kTextColour);
  out += ">\n<title>";
  appendEscaped(out, title);
  out += "</title>\n<rect";
  attribute(out, "width", width);
  attribute(out, "height", height);
  out += " fill=\"#ffffff\"/>\n";
  text(out, kSideMargin, kTitleBaseline, title, Anchor::Start,
       "font-size=\"15\" font-weight=\"bold\"");
}

// Where everything of a chart goes.
struct ChartLayout {
  Mapping mapping;
  std::vector<std::vector<LegendEntry>> legend;
  double width = 0.0;
  double height = 0.0;
  double legendTop = 0.0;   // baseline of the legend's first row
  double captionTop = 0.0;  // baseline of the caption's first line
};

// The frame leaves room on the left for the widest y tick label and the
// rotated axis label; a drawing to scale takes the shape of its ranges.
ChartLayout layoutChart(const Chart& chart) {
  ChartLayout l;
  Mapping& m = l.mapping;
  m.x = niceTicks(chart.x.lo, chart.x.hi, kXTickTarget, chart.x.expandToTicks);
  m.y = niceTicks(chart.y.lo, chart.y.hi, kYTickTarget, chart.y.expandToTicks);

  double widestLabel = 0.0;
  for (const std::string& label : m.y.labels)
    widestLabel = std::max(widestLabel, textWidth(label));
  const double left = kYAxisLabelRoom + widestLabel + kTickLabelGap;
  double plotWidth = kPlotWidth;
  double plotHeight = kPlotHeight;
  if (chart.equalScale) {
    const double xSpan = m.x.hi - m.x.lo;
    const double ySpan = m.y.hi - m.y.lo;
    const double scale = std::min(kPlotWidth / xSpan, kEqualMaxHeight / ySpan);
    plotWidth = xSpan * scale;
    plotHeight = ySpan * scale;
  }
  m.frame = {left, kPlotTop, left + plotWidth, kPlotTop + plotHeight};

  l.width = std::max(m.frame.x1 + kRightMargin, kMinimumWidth);
  l.legend = legendRows(legendEntries(chart), l.width - 2.0 * kSideMargin);
  l.legendTop = m.frame.y1 + kLegendBelowFrame;
  l.captionTop = l.legendTop + kLineHeight * static_cast<double>(l.legend.size());
  l.height = l.captionTop + kLineHeight * static_cast<double>(chart.caption.size()) +
             kBottomMargin;
  return l;
}

void drawGrid(std::string& out, const Mapping& m) {
  out += "<g class=\"grid\" stroke-width=\"1\"";
  attribute(out, "stroke", kGridColour);
  out += ">\n";
  for (const double v : m.x.values) line(out, m.px(v), m.frame.y0, m.px(v), m.frame.y1);
  for (const double v : m.y.values) line(out, m.frame.x0, m.py(v), m.frame.x1, m.py(v));
  out += "</g>\n";
}

void drawFrame(std::string& out, const Mapping& m) {
  out += "<rect class=\"frame\" fill=\"none\"";
  attribute(out, "stroke", kFrameColour);
  attribute(out, "x", m.frame.x0);
  attribute(out, "y", m.frame.y0);
  attribute(out, "width", m.frame.x1 - m.frame.x0);
  attribute(out, "height", m.frame.y1 - m.frame.y0);
  out += "/>\n";
}

// Tick marks outside the frame and their labels.
void drawTicks(std::string& out, const Mapping& m) {
  out += "<g class=\"ticks\" stroke-width=\"1\"";
  attribute(out, "stroke", kFrameColour);
  out += ">\n";
  for (const double v : m.x.values)
    line(out, m.px(v), m.frame.y1, m.px(v), m.frame.y1 + kTickLength);
  for (const double v : m.y.values)
    line(out, m.frame.x0 - kTickLength, m.py(v), m.frame.x0, m.py(v));
  out += "</g>\n";
  for (std::size_t i = 0; i < m.x.values.size(); ++i) {
    text(out, m.px(m.x.values[i]), m.frame.y1 + kXTickLabelBelow, m.x.labels[i],
         Anchor::Middle);
  }
  for (std::size_t i = 0; i < m.y.values.size(); ++i) {
    text(out, m.frame.x0 - kTickLabelGap, m.py(m.y.values[i]) + kYTickLabelDrop,
         m.y.labels[i], Anchor::End);
  }
}

// The x label centred below the tick labels; the y label reading upwards at
// the left edge.
void drawAxisLabels(std::string& out, const Chart& chart, const Mapping& m) {
  const double xMiddle = (m.frame.x0 + m.frame.x1) / 2.0;
  const double yMiddle = (m.frame.y0 + m.frame.y1) / 2.0;
  text(out, xMiddle, m.frame.y1 + kXAxisLabelBelow, chart.x.label, Anchor::Middle);
  // The centre's x is written as a plain integer, the picture's convention.
  std::string rotate = "transform=\"rotate(-90 18 ";
  number(rotate, yMiddle);
  rotate += ")\"";
  text(out, kYAxisLabelX, yMiddle, chart.y.label, Anchor::Middle, rotate);
}

void drawMessage(std::string& out, std::string_view message, const Mapping& m) {
  std::string colour = "font-size=\"14\" fill=\"";
  colour += kMessageColour;
  colour += '"';
  text(out, (m.frame.x0 + m.frame.x1) / 2.0, (m.frame.y0 + m.frame.y1) / 2.0, message,
       Anchor::Middle, colour);
}

void drawCaption(std::string& out, const std::vector<std::string>& caption, double top) {
  double y = top;
  for (const std::string& l : caption) {
    text(out, kSideMargin, y, l);
    y += kLineHeight;
  }
}

}  // namespace

std::string renderChart(const Chart& chart) {
  const ChartLayout layout = layoutChart(chart);
  std::string out;
  openSvg(out, layout.width, layout.height, chart.title);
  drawGrid(out, layout.mapping);
  for (const Curve& c : chart.curves) drawCurve(out, c, layout.mapping);
  for (const Marker& mk : chart.markers) drawMarkers(out, mk, layout.mapping);
  for (const Dimension& d : chart.dimensions) drawDimension(out, d, layout.mapping);
  drawFrame(out, layout.mapping);
  drawTicks(out, layout.mapping);
  drawAxisLabels(out, chart, layout.mapping);
  if (!chart.message.empty()) drawMessage(out, chart.message, layout.mapping);
  drawLegend(out, layout.legend, kSideMargin, layout.legendTop);
  drawCaption(out, chart.caption, layout.captionTop);
  out += "</svg>\n";
  return out;
}

std::string renderNotice(std::string_view title, const std::vector<std::string>& lines) {
  constexpr double kWidth = 640.0;
  // Lines break at blanks to stay within the width.
  const auto perLine = static_cast<std::size_t>((kWidth - 32.0) / kCharWidth);
  std::vector<std::string> wrapped;
  for (const std::string& l : lines) {
    std::string_view rest = l;
    while (textWidth(rest) > kWidth - 32.0) {
      std::size_t cut = rest.rfind(' ', perLine);
      if (cut == std::string_view::npos || cut == 0) cut = rest.find(' ');
      if (cut == std::string_view::npos) break;
      wrapped.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut + 1);
    }
    wrapped.emplace_back(rest);
  }
  const double height = 48.0 + kLineHeight * static_cast<double>(wrapped.size()) + 8.0;
  std::string out;
  openSvg(out, kWidth, height, title);
  double y = 56.0;
  for (const std::string& l : wrapped) {
    text(out, kSideMargin, y, l);
    y += kLineHeight;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace gregorian::plot
