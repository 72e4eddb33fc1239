#pragma once
// Room for labels in a picture: what is drawn (curve segments, markers,
// labels already placed) is kept as obstacles, and a label goes to the
// first of its candidate places that stays inside the frame and touches
// none of them.

#include <string_view>
#include <vector>

#include "plot/svg_writer.h"
#include "plot/thinning.h"

namespace gregorian::plot {

// An upright rectangle in pixels, y downwards.
struct Box {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
};

// The room text takes when written at `at` in style (its anchor, size and
// orientation), from the estimated advance and the font's ascent and
// descent.
Box textBox(Point at, std::string_view text, const TextStyle& style);

struct Segment {
  Point a;
  Point b;
};

// The least distance between two segments, 0 where they cross.
double distance(const Segment& s, const Segment& t);

// Liang-Barsky: cuts the segment a-b to r; false when nothing of it is
// inside. An end inside r comes back unchanged, bit for bit.
bool clip(Point& a, Point& b, const Box& r);

// Whether p lies in r, with half a pixel to spare.
bool inside(Point p, const Box& r);

// Whether the segment a-b passes through box (edges included).
bool crosses(const Box& box, Point a, Point b);
bool overlaps(const Box& a, const Box& b);
// box grown by margin on every side.
Box grown(const Box& box, double margin);

class Placement {
 public:
  explicit Placement(Box frame) : frame_(frame) {}

  void addSegment(Point a, Point b) { segments_.push_back({a, b}); }
  void addPolyline(const Polyline& points);
  void addBox(const Box& box) { boxes_.push_back(box); }
  // A dimension line: another may not run along it or across it.
  void addGuide(Point a, Point b) { guides_.push_back({a, b}); }

  // How many obstacles a label in box would touch (keeping a small
  // clearance), a box outside the frame counting as more than any
  // number of obstacles inside it: 0 is a fit.
  int conflicts(const Box& box) const;
  // How many placed boxes the line a-b (a leader or an extension line)
  // would cross.
  int conflicts(Point a, Point b) const;
  // How many curve segments a leader a-b would cross, past its mark.
  int leaderConflicts(Point a, Point b) const;
  // The same for a dimension line, other dimension lines counting too.
  int guideConflicts(Point a, Point b) const;

 private:
  Box frame_;
  std::vector<Segment> segments_;
  std::vector<Box> boxes_;
  std::vector<Segment> guides_;
};

}  // namespace gregorian::plot
