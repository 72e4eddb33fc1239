#include "plot/placement.h"

#include <algorithm>
#include <cmath>

#include "plot/text_metrics.h"

namespace gregorian::plot {

namespace {

// Space kept between a label and anything else, in pixels: text that
// touches a line reads as struck through.
constexpr double kClearance = 2.0;
// The ends of a line left out of its check, in pixels: a marker's half size
// and its clearance, along a diagonal.
constexpr double kLineEndRoom = 10.0;
// What a place outside the frame counts as against places that touch; a
// text on a text or a marker hides it, worse than crossing a line.
constexpr int kOutsideFrame = 1000;
constexpr int kOnText = 4;

double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

double distance(const Segment& s, const Segment& t) {
  const double d1 = cross(s.a, s.b, t.a);
  const double d2 = cross(s.a, s.b, t.b);
  const double d3 = cross(t.a, t.b, s.a);
  const double d4 = cross(t.a, t.b, s.b);
  if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
      ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0))) {
    return 0.0;
  }
  return std::min({distanceToSegment(s.a, t.a, t.b), distanceToSegment(s.b, t.a, t.b),
                   distanceToSegment(t.a, s.a, s.b), distanceToSegment(t.b, s.a, s.b)});
}

Box textBox(Point at, std::string_view text, const TextStyle& style) {
  const double width = textWidth(text, style.fontSize);
  double start = at.x;
  if (style.anchor == Anchor::Middle) start -= width / 2.0;
  if (style.anchor == Anchor::End) start -= width;
  const double above = kAscent * style.fontSize;
  const double below = kDescent * style.fontSize;
  if (!style.vertical) return {start, at.y - above, start + width, at.y + below};
  // Turned a quarter to the left about `at`: the text's run goes up the
  // page, what stood above the baseline now stands to its left.
  const double along = start - at.x;
  return {at.x - above, at.y - along - width, at.x + below, at.y - along};
}

bool clip(Point& a, Point& b, const Box& r) {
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

bool inside(Point p, const Box& r) {
  constexpr double kTolerance = 0.5;
  return p.x >= r.x0 - kTolerance && p.x <= r.x1 + kTolerance &&
         p.y >= r.y0 - kTolerance && p.y <= r.y1 + kTolerance;
}

bool crosses(const Box& box, Point a, Point b) { return clip(a, b, box); }

bool overlaps(const Box& a, const Box& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

Box grown(const Box& box, double margin) {
  return {box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
}

void Placement::addPolyline(const Polyline& points) {
  for (std::size_t i = 1; i < points.size(); ++i) addSegment(points[i - 1], points[i]);
  if (points.size() == 1) addSegment(points.front(), points.front());
}

int Placement::conflicts(const Box& box) const {
  int count = 0;
  // Outside the frame a text would fall on the ticks, the axis labels, the
  // legend or off the picture: any place inside, even one that touches
  // something, is better.
  if (box.x0 < frame_.x0 || box.x1 > frame_.x1 || box.y0 < frame_.y0 ||
      box.y1 > frame_.y1) {
    count += kOutsideFrame;
  }
  const Box room = grown(box, kClearance);
  for (const Segment& s : segments_) count += crosses(room, s.a, s.b) ? 1 : 0;
  for (const Box& b : boxes_) count += overlaps(room, b) ? kOnText : 0;
  return count;
}

namespace {

// Whether the segments p-q and r-s cross or touch.
bool segmentsMeet(Point p, Point q, Point r, Point s) {
  const auto side = [](Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  const double d1 = side(r, s, p);
  const double d2 = side(r, s, q);
  const double d3 = side(p, q, r);
  const double d4 = side(p, q, s);
  return ((d1 <= 0.0 && d2 >= 0.0) || (d1 >= 0.0 && d2 <= 0.0)) &&
         ((d3 <= 0.0 && d4 >= 0.0) || (d3 >= 0.0 && d4 <= 0.0));
}

}  // namespace

int Placement::leaderConflicts(Point a, Point b) const {
  int count = 0;
  // The leader starts on its mark, which may lie on a curve: only beyond
  // the mark's room does a curve count.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length <= 2.0 * kLineEndRoom) return count;
  const double t = kLineEndRoom / length;
  const Point from{a.x + t * dx, a.y + t * dy};
  for (const Segment& s : segments_) {
    // A dot (a row alone) is a box's business, not a line's.
    if (s.a.x == s.b.x && s.a.y == s.b.y) continue;
    count += segmentsMeet(from, b, s.a, s.b) ? 1 : 0;
  }
  return count;
}

int Placement::conflicts(Point a, Point b) const {
  // A line may end at a marker or a text of what it measures or points to:
  // only its inner part counts.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length <= 2.0 * kLineEndRoom) return 0;
  const double t = kLineEndRoom / length;
  a = {a.x + t * dx, a.y + t * dy};
  b = {b.x - t * dx, b.y - t * dy};
  int count = 0;
  for (const Box& box : boxes_) count += crosses(grown(box, kClearance), a, b) ? 1 : 0;
  return count;
}

int Placement::guideConflicts(Point a, Point b) const {
  int count = conflicts(a, b);
  for (const Segment& g : guides_) {
    count += distance({a, b}, g) <= kClearance ? 1 : 0;
  }
  return count;
}

}  // namespace gregorian::plot
