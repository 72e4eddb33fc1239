#pragma once
// Thinning of long curves for drawing: per pixel column, only the first,
// lowest, highest and last point are kept, in their order of arrival, so the
// drawn polyline covers exactly the same pixels and no peak or null
// disappears.

#include <array>
#include <cstdint>
#include <vector>

namespace gregorian::plot {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// A stretch of curve without gaps.
using Polyline = std::vector<Point>;

// Takes points one at a time, so a table of any length is drawn from at
// most four points per column while it streams past. The columns divide the
// x range [xFirst, xLast] (either order, known before the first point) into
// equal parts; a point outside falls into the nearest end column. Memory is
// bounded when x runs monotonically, as in a stepped table.
class ColumnThinner {
 public:
  ColumnThinner(double xFirst, double xLast, int columns);

  // A NaN y, or an x that is not finite, is a gap: the curve is broken there
  // unless the points on both sides share a column (a gap narrower than a
  // pixel cannot be seen). Infinite y values are kept; the chart draws them
  // to the edge of the plot.
  void add(Point p);

  // The thinned runs, in order. The thinner is empty afterwards.
  std::vector<Polyline> finish();

 private:
  struct Kept {
    Point p;
    std::int64_t order = 0;
  };

  int columnOf(double x) const;
  void flushColumn();

  double xFirst_;
  double width_;
  int columns_;
  int column_ = -1;             // column being collected, -1 before the first point
  std::array<Kept, 4> kept_{};  // first, lowest, highest, last
  std::int64_t arrivals_ = 0;
  bool gap_ = false;
  Polyline run_;
  std::vector<Polyline> runs_;
};

}  // namespace gregorian::plot
