#pragma once
// From data to the pixels of one chart's frame.

#include "plot/placement.h"
#include "plot/thinning.h"
#include "plot/ticks.h"

namespace gregorian::plot {

struct Mapping {
  Box frame;
  AxisTicks x;
  AxisTicks y;

  // A value beyond the axis maps beyond the frame, at most far enough out
  // that the visible part of a clipped segment keeps its slope to a small
  // fraction of a pixel, so that every coordinate is finite; an infinite
  // value maps just outside the frame on its side.
  double px(double v) const;
  double py(double v) const;
  Point map(Point p) const { return {px(p.x), py(p.y)}; }
  // Pixels per unit along each axis.
  double xScale() const { return (frame.x1 - frame.x0) / (x.hi - x.lo); }
  double yScale() const { return (frame.y1 - frame.y0) / (y.hi - y.lo); }
};

}  // namespace gregorian::plot
