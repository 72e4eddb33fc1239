#include "plot/annotations.h"

#include <algorithm>
#include <cmath>

#include "plot/svg_writer.h"
#include "plot/text_metrics.h"

namespace gregorian::plot {

namespace {

constexpr double kFontSize = 12.0;
constexpr const char* kDimensionColour = "#505050";
constexpr const char* kLeaderColour = "#707070";
// Between a line and the text beside it.
constexpr double kTextGap = 3.0;
constexpr double kEndBar = 4.0;
// An extension line starts this far from the point it measures and runs
// this far past the dimension line.
constexpr double kExtensionGap = 2.0;
constexpr double kExtensionOvershoot = 3.0;
// Level text beside a line may slide along it by this step, this many
// times either way.
constexpr double kSlideStep = 16.0;
constexpr int kSlideSteps = 5;
// How far a text is pushed off a tilted line at most, in steps of a pixel.
constexpr int kPushSteps = 120;
// A note at most this close to its point needs no leader.
constexpr double kNoLeader = 8.0;
// Distances of a note from its point, tried nearest first.
constexpr double kNoteDistances[] = {4.0,   10.0,  18.0,  28.0,  40.0,  56.0,  76.0,
                                     100.0, 130.0, 170.0, 220.0, 280.0, 360.0, 460.0};
// A line's height, for places a line above or below a point.
constexpr double kNoteLine = 16.0;
constexpr int kArcSegments = 24;
constexpr double kPi = 3.14159265358979323846;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }

TextStyle labelStyle(Anchor anchor, bool vertical = false) {
  TextStyle style = vertical ? upright(anchor) : anchored(anchor);
  style.cssClass = "label";
  return style;
}

// A place for a text, with the lines that come with it there.
struct Candidate {
  Point at;
  TextStyle style;
  Box box;
  std::vector<Segment> leaders;  // drawn with the text
  // Drawn with it otherwise: neither may cross a placed text, nor a
  // dimension line (a guide) another dimension line.
  std::vector<Segment> lines;
  std::vector<Segment> guides;
};

Candidate candidate(Point at, const std::string& text, TextStyle style) {
  return {at, style, textBox(at, text, style), {}, {}, {}};
}

// The first candidate that touches nothing, or the one that touches least.
const Candidate& best(const std::vector<Candidate>& candidates, const Placement& room) {
  std::size_t chosen = 0;
  int fewest = -1;
  int fewestCrossings = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    int conflicts = room.conflicts(candidates[i].box);
    for (const Segment& l : candidates[i].leaders) conflicts += room.conflicts(l.a, l.b);
    for (const Segment& l : candidates[i].lines) conflicts += room.conflicts(l.a, l.b);
    for (const Segment& g : candidates[i].guides)
      conflicts += room.guideConflicts(g.a, g.b);
    // A leader across a curve is worse than none, but better than a text
    // on anything.
    int crossings = 0;
    for (const Segment& l : candidates[i].leaders)
      crossings += room.leaderConflicts(l.a, l.b);
    if (fewest < 0 || conflicts < fewest ||
        (conflicts == fewest && crossings < fewestCrossings)) {
      fewest = conflicts;
      fewestCrossings = crossings;
      chosen = i;
    }
    if (conflicts == 0 && crossings == 0) break;
  }
  return candidates[chosen];
}

// The point of box nearest to p.
Point nearest(const Box& box, Point p) {
  return {std::clamp(p.x, box.x0, box.x1), std::clamp(p.y, box.y0, box.y1)};
}

// Places around p, nearest first, each direction in turn: right, left,
// above and below, the diagonals, then straight above and below but to one
// side; a leader joins the far ones to p.
std::vector<Candidate> around(Point p, const std::string& text) {
  const double above = kAscent * kFontSize;
  const double below = kDescent * kFontSize;
  const double centre = (above - below) / 2.0;
  constexpr double kDiagonal = 0.7071;
  std::vector<Candidate> candidates;
  for (const double d : kNoteDistances) {
    const double k = d * kDiagonal;
    const Candidate places[] = {
        candidate({p.x + d, p.y + centre}, text, labelStyle(Anchor::Start)),
        candidate({p.x - d, p.y + centre}, text, labelStyle(Anchor::End)),
        candidate({p.x, p.y - d - below}, text, labelStyle(Anchor::Middle)),
        candidate({p.x, p.y + d + above}, text, labelStyle(Anchor::Middle)),
        candidate({p.x + k, p.y - k - below}, text, labelStyle(Anchor::Start)),
        candidate({p.x - k, p.y - k - below}, text, labelStyle(Anchor::End)),
        candidate({p.x + k, p.y + k + above}, text, labelStyle(Anchor::Start)),
        candidate({p.x - k, p.y + k + above}, text, labelStyle(Anchor::End)),
        // Straight above or below, starting or ending at the point: room
        // beside a steep curve or at the edge of the frame.
        candidate({p.x, p.y - d - below}, text, labelStyle(Anchor::Start)),
        candidate({p.x, p.y - d - below}, text, labelStyle(Anchor::End)),
        candidate({p.x, p.y + d + above}, text, labelStyle(Anchor::Start)),
        candidate({p.x, p.y + d + above}, text, labelStyle(Anchor::End)),
        // Beside it a line higher or lower: room beside a point on the
        // frame's edge.
        candidate({p.x + d, p.y + centre - kNoteLine}, text, labelStyle(Anchor::Start)),
        candidate({p.x + d, p.y + centre + kNoteLine}, text, labelStyle(Anchor::Start)),
        candidate({p.x - d, p.y + centre - kNoteLine}, text, labelStyle(Anchor::End)),
        candidate({p.x - d, p.y + centre + kNoteLine}, text, labelStyle(Anchor::End)),
    };
    for (Candidate c : places) {
      if (d > kNoLeader) c.leaders.push_back({p, nearest(c.box, p)});
      candidates.push_back(std::move(c));
    }
  }
  return candidates;
}

// Writes the candidate's text and its leaders; the room they take is kept.
void writeLabel(std::string& out, const Candidate& c, const std::string& text,
                Placement& room) {
  for (const Segment& leader : c.leaders) {
    // The leader stops short of the text.
    const Point a = leader.a;
    const Point d = leader.b - a;
    const double length = std::hypot(d.x, d.y);
    if (length <= 2.0) continue;
    const Point end = a + d * ((length - 2.0) / length);
    out += "<g class=\"leader\" stroke-width=\"0.8\"";
    appendAttribute(out, "stroke", kLeaderColour);
    out += ">";
    appendLine(out, a, end);
    out += "</g>\n";
    room.addSegment(a, end);
  }
  appendText(out, c.at, text, c.style);
  room.addBox(c.box);
}

// Writes the text at the best place around p, after the given first
// candidates.
void placeNote(std::string& out, Point p, const std::string& text, Placement& room,
               std::vector<Candidate> first = {}) {
  std::vector<Candidate> candidates = std::move(first);
  for (Candidate& c : around(p, text)) candidates.push_back(std::move(c));
  writeLabel(out, best(candidates, room), text, room);
}

// The unit normal of direction u that points towards side.
Point normalTowards(Point u, Side side) {
  const Point n1{-u.y, u.x};
  const Point n2{u.y, -u.x};
  const auto score = [side](Point n) {
    switch (side) {
      case Side::Left:
        return -n.x;
      case Side::Right:
        return n.x;
      case Side::Above:
        return -n.y;
      case Side::Below:
        return n.y;
    }
    return 0.0;
  };
  return score(n1) >= score(n2) ? n1 : n2;
}

// The places of a dimension's text beside the line a-b (pixels), whose
// normal towards the text is n and direction u.
std::vector<Candidate> dimensionTexts(const Dimension& d, Point a, Point b, Point u,
                                      Point n) {
  const Point mid = (a + b) * 0.5;
  const double above = kAscent * kFontSize;
  const double below = kDescent * kFontSize;
  const bool vertical = std::fabs(u.x) < 1e-9;
  const bool level = std::fabs(u.y) < 1e-9;
  // A text longer than its line may slide until its end clears the line's.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const int slides =
      kSlideSteps + static_cast<int>(textWidth(d.text, kFontSize) / 2.0 / kSlideStep);
  std::vector<Candidate> candidates;
  for (int step = 0; step <= 2 * slides; ++step) {
    // 0, +1, -1, +2, -2, ... steps along the line.
    const double slide = kSlideStep * ((step + 1) / 2) * (step % 2 == 1 ? 1.0 : -1.0);
    if (step > 2 * kSlideSteps &&
        std::fabs(slide) > length / 2.0 + textWidth(d.text, kFontSize) / 2.0)
      continue;
    const Point c = mid + u * slide;
    if (d.textAlong && vertical) {
      const double x = n.x < 0.0 ? c.x - kTextGap - below : c.x + kTextGap + above;
      candidates.push_back(candidate({x, c.y}, d.text, labelStyle(Anchor::Middle, true)));
    } else if (level) {
      const double y = n.y < 0.0 ? c.y - kTextGap - below : c.y + kTextGap + above;
      candidates.push_back(candidate({c.x, y}, d.text, labelStyle(Anchor::Middle)));
    } else {
      // Level text beside a vertical or tilted line: pushed off along the
      // normal until it clears the line.
      const Anchor anchor =
          n.x < -0.38 ? Anchor::End : (n.x > 0.38 ? Anchor::Start : Anchor::Middle);
      const double drop =
          anchor != Anchor::Middle ? (above - below) / 2.0 : (n.y < 0.0 ? -below : above);
      Point at = c + n * kTextGap + Point{0.0, drop};
      Candidate placed = candidate(at, d.text, labelStyle(anchor));
      for (int push = 0; push < kPushSteps && crosses(grown(placed.box, kTextGap), a, b);
           ++push) {
        at = at + n;
        placed = candidate(at, d.text, labelStyle(anchor));
      }
      // Slid off the line's middle, the text points back to it.
      if (slide != 0.0) placed.leaders.push_back({mid, nearest(placed.box, mid)});
      candidates.push_back(std::move(placed));
    }
  }
  return candidates;
}

void drawDimension(std::string& out, const Dimension& d, const Mapping& m,
                   Placement& room) {
  const Point a = m.map(d.from);
  const Point b = m.map(d.to);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const Point u = length > 0.0 ? (b - a) * (1.0 / length) : Point{1.0, 0.0};
  const Point n = normalTowards(u, d.side);
  // Extension lines come from the features, or from the line's own ends.
  const bool apart = d.features.size() == 2;
  const Point fa = apart ? m.map(d.features[0]) : a;
  const Point fb = apart ? m.map(d.features[1]) : b;
  const auto extensions = [&](Point a1, Point b1) {
    std::vector<Segment> lines;
    for (const auto& [feature, end] : {std::pair{fa, a1}, std::pair{fb, b1}}) {
      const Point along = end - feature;
      const double reach = std::hypot(along.x, along.y);
      if (reach <= kExtensionGap) continue;
      const Point unit = along * (1.0 / reach);
      lines.push_back({feature + unit * kExtensionGap, end + unit * kExtensionOvershoot});
    }
    return lines;
  };

  // Every offset with every place of its text beside the line, then every
  // offset with its text anywhere near, a leader pointing to the line.
  std::vector<Candidate> candidates;
  std::vector<double> offsetOf;
  // The text beside the middle of the line at any offset first, then slid
  // along it, then anywhere near with a leader.
  enum class Pass { Middle, Slid, Near };
  for (const Pass pass : {Pass::Middle, Pass::Slid, Pass::Near}) {
    for (const double offset : d.offsets) {
      const Point a1 = a + n * offset;
      const Point b1 = b + n * offset;
      std::vector<Candidate> texts;
      if (pass == Pass::Near) {
        texts = around((a1 + b1) * 0.5, d.text);
      } else {
        texts = dimensionTexts(d, a1, b1, u, n);
        if (pass == Pass::Middle) {
          texts.resize(1);
        } else {
          texts.erase(texts.begin());
        }
      }
      for (Candidate& c : texts) {
        c.guides.push_back({a1, b1});
        for (const Segment& e : extensions(a1, b1)) c.lines.push_back(e);
        candidates.push_back(std::move(c));
        offsetOf.push_back(offset);
      }
    }
  }
  if (candidates.empty()) return;
  const Candidate& c = best(candidates, room);
  const double offset = offsetOf[static_cast<std::size_t>(&c - candidates.data())];
  const Point a1 = a + n * offset;
  const Point b1 = b + n * offset;

  out += "<g class=\"dimension\" stroke-width=\"1\"";
  appendAttribute(out, "stroke", kDimensionColour);
  out += ">\n";
  for (const Segment& e : extensions(a1, b1)) {
    appendLine(out, e.a, e.b);
    room.addSegment(e.a, e.b);
  }
  appendLine(out, a1, b1);
  room.addSegment(a1, b1);
  room.addGuide(a1, b1);
  if (length > 0.0) {
    const Point bar = n * kEndBar;
    appendLine(out, a1 - bar, a1 + bar);
    appendLine(out, b1 - bar, b1 + bar);
  }
  out += "</g>\n";
  writeLabel(out, c, d.text, room);
}

// The arc of an angle mark and its rays; their text is placed later, with
// the notes.
Point drawAngleLines(std::string& out, const AngleMark& mark, const Mapping& m,
                     Placement& room) {
  const Point v = m.map(mark.vertex);
  const Point p1 = m.map(mark.first);
  const Point p2 = m.map(mark.second);
  const double t1 = std::atan2(p1.y - v.y, p1.x - v.x);
  double sweep = std::atan2(p2.y - v.y, p2.x - v.x) - t1;
  // The arc runs the short way round.
  if (sweep > kPi) sweep -= 2.0 * kPi;
  if (sweep < -kPi) sweep += 2.0 * kPi;
  Polyline arc;
  for (int k = 0; k <= kArcSegments; ++k) {
    const double t = t1 + sweep * k / kArcSegments;
    arc.push_back({v.x + mark.radius * std::cos(t), v.y + mark.radius * std::sin(t)});
  }
  out += "<g class=\"dimension\" fill=\"none\" stroke-width=\"1\"";
  appendAttribute(out, "stroke", kDimensionColour);
  out += ">\n";
  appendLine(out, v, p1);
  appendLine(out, v, p2);
  appendPolyline(out, arc);
  out += "</g>\n";
  room.addSegment(v, p1);
  room.addSegment(v, p2);
  room.addPolyline(arc);
  return arc[kArcSegments / 2];
}

void drawBandText(std::string& out, const Band& band, const Mapping& m, Placement& room) {
  const double x0 =
      std::clamp(std::min(m.px(band.from), m.px(band.to)), m.frame.x0, m.frame.x1);
  const double x1 =
      std::clamp(std::max(m.px(band.from), m.px(band.to)), m.frame.x0, m.frame.x1);
  const double centre = (x0 + x1) / 2.0;
  // Inside the band first, level where it is wide enough and upright
  // otherwise, from the top down; then around its top.
  std::vector<Candidate> inside;
  const double width = textWidth(band.text, kFontSize);
  for (double y = m.frame.y0 + 20.0; y < m.frame.y1; y += 18.0) {
    if (width < x1 - x0 - 2.0 * kTextGap) {
      inside.push_back(candidate({centre, y}, band.text, labelStyle(Anchor::Middle)));
    }
  }
  const double drop = (kAscent - kDescent) * kFontSize / 2.0;
  if (kFontSize < x1 - x0) {
    for (double y = m.frame.y0 + width / 2.0 + 6.0; y + width / 2.0 < m.frame.y1;
         y += 18.0) {
      inside.push_back(
          candidate({centre + drop, y}, band.text, labelStyle(Anchor::Middle, true)));
    }
  }
  placeNote(out, {centre, m.frame.y0 + 12.0}, band.text, room, std::move(inside));
}

}  // namespace

void drawBands(std::string& out, const std::vector<Band>& bands, const Mapping& m) {
  for (const Band& band : bands) {
    const double x0 =
        std::clamp(std::min(m.px(band.from), m.px(band.to)), m.frame.x0, m.frame.x1);
    const double x1 =
        std::clamp(std::max(m.px(band.from), m.px(band.to)), m.frame.x0, m.frame.x1);
    out += "<rect class=\"band\"";
    appendAttribute(out, "fill", kShadeGrey);
    appendAttribute(out, "x", x0);
    appendAttribute(out, "y", m.frame.y0);
    appendAttribute(out, "width", x1 - x0);
    appendAttribute(out, "height", m.frame.y1 - m.frame.y0);
    out += "/>\n";
  }
}

void drawAnnotations(std::string& out, const Chart& chart, const Mapping& m,
                     Placement& room) {
  // Every line first, so that no text is placed over a line drawn after it.
  std::vector<Point> arcMiddles;
  for (const AngleMark& a : chart.angles)
    arcMiddles.push_back(drawAngleLines(out, a, m, room));
  for (const Dimension& d : chart.dimensions) drawDimension(out, d, m, room);
  for (std::size_t i = 0; i < chart.angles.size(); ++i) {
    placeNote(out, arcMiddles[i], chart.angles[i].text, room);
  }
  for (const Note& note : chart.notes) placeNote(out, m.map(note.at), note.text, room);
  for (const Band& band : chart.bands) {
    if (!band.text.empty()) drawBandText(out, band, m, room);
  }
}

}  // namespace gregorian::plot
