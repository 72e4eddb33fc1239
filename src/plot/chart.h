#pragma once
// SVG charts: a framed plot area with labelled axes, 1-2-5 ticks and a
// light grid, curves, markers, shaded stretches, dimension lines, angle
// marks and notes, a legend and a caption; several charts can stand one
// above the other in one figure under one title. The output is one
// self-contained SVG element: no script, no style sheet, no ids and no
// external reference, so that several figures can sit in one HTML page.
//
// Every text inside a frame (the text of a dimension, an angle, a note or a
// shaded stretch) is placed where it touches no curve, marker or other such
// text, trying its candidate places in order; each is written with
// class="label" so that its room can be checked.

#include <string>
#include <string_view>
#include <vector>

#include "plot/palette.h"
#include "plot/thinning.h"

namespace gregorian::plot {

// Width in pixels of the plot area of a chart without equal scales: the
// number of columns to thin a curve to.
inline constexpr int kPlotWidth = 640;

struct Curve {
  std::string label;  // legend entry; empty for none
  std::string colour = kBlue;
  double width = 1.5;          // pixels
  std::string dash;            // stroke-dasharray, empty for a solid line
  std::vector<Polyline> runs;  // a run of a single point is drawn as a dot
};

enum class MarkerShape { Dot, Cross, Triangle, Diamond, Square };

struct Marker {
  std::string label;  // one legend entry for all points; empty for none
  std::string colour = kBlack;
  MarkerShape shape = MarkerShape::Dot;
  bool hollow = false;  // outlined only: a figure from another source
  std::vector<Point> at;
};

enum class Side { Above, Below, Left, Right };

// A dimension: the distance between two points of the data, drawn as a line
// parallel to it, offset that many pixels towards side and joined to the
// points by extension lines, with its text beside the line's middle. The
// first offset whose text has room, and whose line crosses no other
// dimension line, is taken. Text along a vertical line
// reads upwards; text beside any other line, or beside a vertical one when
// textAlong is false, is level and may also slide along the line.
struct Dimension {
  Point from;
  Point to;
  std::string text;
  Side side = Side::Above;
  std::vector<double> offsets = {0.0};
  bool textAlong = true;
  // The two features measured, when from and to stand away from them (a
  // line drawn clear of the drawing): extension lines join each to its end.
  std::vector<Point> features;
};

// The angle at vertex between the rays to two points, marked by an arc of
// radius pixels and the two rays, with its text placed near the arc.
struct AngleMark {
  Point vertex;
  Point first;
  Point second;
  double radius = 28.0;
  std::string text;
};

// A text about one point of the data, placed near it where it has room,
// with a leader line back to the point when it stands off.
struct Note {
  Point at;
  std::string text;
};

// A shaded stretch of x across the whole plot area, with its text.
struct Band {
  double from = 0.0;
  double to = 0.0;
  std::string text;
};

struct Axis {
  std::string label;  // with its unit
  double lo = 0.0;    // data range to show; ends may be in either order
  double hi = 1.0;
  bool expandToTicks = true;  // move the ends out to the nearest ticks
};

struct Chart {
  // The title of a chart drawn alone, or its heading within a figure.
  std::string title;
  Axis x;
  Axis y;
  // One unit is as long on both axes (a drawing to scale); the plot area
  // then takes the shape of the ranges, at most kPlotWidth wide and
  // maxHeight high.
  bool equalScale = false;
  double maxHeight = 560.0;
  std::vector<Band> bands;
  std::vector<Curve> curves;
  std::vector<Marker> markers;
  std::vector<Dimension> dimensions;
  std::vector<AngleMark> angles;
  std::vector<Note> notes;
  std::string message;  // written across the plot area, e.g. why it is empty
  std::vector<std::string> warnings;  // above the plot, in the warning colour
  std::vector<std::string> caption;   // lines below the legend
};

// Charts one above the other under one title, the warnings under the title,
// the caption under the last chart. Long lines of the warnings and the
// captions break at blanks to stay within the picture.
struct Figure {
  std::string title;
  std::vector<std::string> warnings;
  std::vector<Chart> panels;
  std::vector<std::string> caption;
};

// The SVG text of figure. Curve points outside the axis ranges are clipped
// at the frame; an infinite y runs to the frame at its x. Every text is
// escaped.
std::string renderFigure(const Figure& figure);

// A figure of the one chart, its title the figure's.
std::string renderChart(const Chart& chart);

// A small SVG with a title, warnings and lines of text instead of a drawing.
std::string renderNotice(std::string_view title, const std::vector<std::string>& warnings,
                         const std::vector<std::string>& lines);

}  // namespace gregorian::plot
