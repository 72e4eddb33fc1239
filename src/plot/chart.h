#pragma once
// An SVG chart: a framed plot area with labelled axes, 1-2-5 ticks and a
// light grid, curves, markers, dimension lines, a message, a legend and a
// caption. The output is one self-contained SVG element: no script, no
// style sheet, no ids and no external reference, so that several charts can
// sit in one HTML page.

#include <string>
#include <string_view>
#include <vector>

#include "plot/thinning.h"

namespace gregorian::plot {

// Width in pixels of the plot area of a chart without equal scales: the
// number of columns to thin a curve to.
inline constexpr int kPlotWidth = 640;

struct Curve {
  std::string label;  // legend entry; empty for none
  std::string colour = "#1f4e9c";
  double width = 1.5;          // pixels
  std::string dash;            // stroke-dasharray, empty for a solid line
  std::vector<Polyline> runs;  // a run of a single point is drawn as a dot
};

enum class MarkerShape { Dot, Cross, Triangle };

struct Marker {
  std::string label;  // one legend entry for all points
  std::string colour = "#000000";
  MarkerShape shape = MarkerShape::Dot;
  std::vector<Point> at;
};

enum class Side { Above, Below, Left, Right };

// A dimension line between two points with its text beside the middle; on
// the left or right the text runs along the line, reading upwards.
struct Dimension {
  Point from;
  Point to;
  std::string text;
  Side side = Side::Above;
};

struct Axis {
  std::string label;  // with its unit
  double lo = 0.0;    // data range to show; ends may be in either order
  double hi = 1.0;
  bool expandToTicks = true;  // move the ends out to the nearest ticks
};

struct Chart {
  std::string title;
  Axis x;
  Axis y;
  // One unit is as long on both axes (a drawing to scale); the plot area
  // then takes the shape of the ranges.
  bool equalScale = false;
  std::vector<Curve> curves;
  std::vector<Marker> markers;
  std::vector<Dimension> dimensions;
  std::string message;               // written across the plot area, e.g. why it is empty
  std::vector<std::string> caption;  // lines below the legend
};

// The SVG text of chart. Curve points outside the axis ranges are clipped at
// the frame; an infinite y runs to the frame at its x. Every text is
// escaped.
std::string renderChart(const Chart& chart);

// A small SVG with a title and lines of text instead of a drawing.
std::string renderNotice(std::string_view title, const std::vector<std::string>& lines);

}  // namespace gregorian::plot
