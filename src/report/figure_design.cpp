#include "report/figure_design.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/ray_trace.h"
#include "plot/chart.h"
#include "plot/numbers.h"

namespace gregorian {

namespace {

// A design's lengths are in the unit it was typed in, which the dialog
// names only later (at a frequency or an export): the axes say so.
constexpr const char* kRhoLabel = "\u03c1, distance from the axis (typed unit)";
constexpr const char* kZLabel =
    "z, height above the main reflector's vertex plane (typed unit)";

// Points per surface half: smooth at any size the picture is drawn.
constexpr int kSurfaceSamples = 121;
// Room around the whole drawing for the dimension lines and their text, as a
// fraction of its larger extent.
constexpr double kMarginFraction = 0.06;
// Room around the feed, the ring focus and the subreflector in the enlarged
// view, as a fraction of their larger extent; the view is at least as wide
// as it is high, so that its texts find room beside a tall feed region.
constexpr double kZoomMarginFraction = 0.3;
// Room on the left of the enlarged view for the dimensions' texts, as a
// fraction of the subreflector's width.
constexpr double kZoomTextRoom = 0.8;
constexpr double kZoomHeight = 420.0;
// Pixel offsets tried for a dimension line beside what it measures: a step
// and a count.
constexpr double kOffsetStep = 12.0;
constexpr int kOffsetCount = 30;
constexpr double kFeedAngleRadius = 26.0;

constexpr const char* kTitle = "Design cross-section";

struct NamedCurve {
  std::string name;
  std::vector<MeridianPoint> points;
};

void writeCsv(const std::vector<NamedCurve>& curves, std::ostream& csv) {
  std::string text = "curve,index,rho,z\n";
  for (const NamedCurve& c : curves) {
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      text += c.name;
      text += ',';
      text += std::to_string(i);
      text += ',';
      plot::appendShortest(text, c.points[i].rho);
      text += ',';
      plot::appendShortest(text, c.points[i].z);
      text += '\n';
    }
  }
  csv << text;
}

plot::Polyline run(const std::vector<MeridianPoint>& points) {
  plot::Polyline r;
  for (const MeridianPoint& p : points) r.push_back({p.rho, p.z});
  return r;
}

plot::Point point(MeridianPoint p) { return {p.rho, p.z}; }

plot::Curve curve(std::string label, const char* colour, double width, const char* dash) {
  plot::Curve c;
  c.label = std::move(label);
  c.colour = colour;
  c.width = width;
  c.dash = dash;
  return c;
}

std::vector<double> offsets(double first) {
  std::vector<double> all;
  for (int k = 0; k < kOffsetCount; ++k) all.push_back(first + kOffsetStep * k);
  return all;
}

// The curves of the section as the CSV names them, rays last.
std::vector<NamedCurve> namedCurves(const CrossSection& section) {
  std::vector<NamedCurve> named = {
      {"subreflector", section.subreflector},
      {"main_reflector_left", section.mainReflector[0]},
      {"main_reflector_right", section.mainReflector[1]},
      {"feed", {section.feed}},
      {"ring_focus_left", {section.ringFocus[0]}},
      {"ring_focus_right", {section.ringFocus[1]}},
      {"ellipse_axis", {section.feed, section.ringFocus[0]}},
  };
  for (std::size_t k = 0; k < section.rays.size(); ++k) {
    const auto& path = section.rays[k].path;
    named.push_back({"ray_" + std::to_string(k + 1), {path.begin(), path.end()}});
  }
  return named;
}

// A box around points, grown to take more.
struct Extent {
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;

  void take(MeridianPoint p) {
    xMin = std::min(xMin, p.rho);
    xMax = std::max(xMax, p.rho);
    yMin = std::min(yMin, p.z);
    yMax = std::max(yMax, p.z);
  }
  double larger() const { return std::max(xMax - xMin, yMax - yMin); }
};

Extent extentAt(MeridianPoint p) { return {p.rho, p.rho, p.z, p.z}; }

// Where the dimensions of the subreflector are read: its points on the
// axis and highest on the left (the mirrored half, free of rays).
struct SubreflectorPoints {
  MeridianPoint onAxis;
  MeridianPoint top;
  MeridianPoint leftRim;
  MeridianPoint rightRim;
};

SubreflectorPoints subreflectorPoints(const CrossSection& section) {
  const std::vector<MeridianPoint>& sub = section.subreflector;
  SubreflectorPoints s{sub.front(), sub.front(), sub.front(), sub.back()};
  for (const MeridianPoint& p : sub) {
    if (std::fabs(p.rho) < std::fabs(s.onAxis.rho)) s.onAxis = p;
    if (p.rho <= 0.0 && p.z > s.top.z) s.top = p;
  }
  return s;
}

// Both panels draw the same curves and markers; the enlarged view clips
// them at its frame.
std::vector<plot::Curve> sectionCurves(const GregorianDesign& design,
                                       const CrossSection& section) {
  plot::Curve main = curve("main reflector", plot::kBlue, 2.2, "");
  main.runs = {run(section.mainReflector[0]), run(section.mainReflector[1])};
  plot::Curve sub = curve("subreflector", plot::kBluishGreen, 2.6, "");
  sub.runs = {run(section.subreflector)};
  plot::Curve rays = curve("rays from the feed", plot::kOrange, 1.0, "");
  for (const TracedRay& r : section.rays) {
    rays.runs.push_back(run({r.path.begin(), r.path.end()}));
  }
  plot::Curve axis = curve("ellipse axis, tilt " + degreesText(design.axisTiltDeg, 2),
                           plot::kGuideGrey, 1.0, "5 3");
  axis.runs = {run({section.feed, section.ringFocus[0]})};
  const double halfD = static_cast<double>(design.mainDiameter) / 2.0;
  plot::Curve aperture = curve("aperture plane", plot::kGuideGrey, 1.0, "2 3");
  aperture.runs = {{{-halfD, section.aperturePlane}, {halfD, section.aperturePlane}}};
  return {aperture, rays, main, sub, axis};
}

std::vector<plot::Marker> sectionMarkers(const CrossSection& section) {
  plot::Marker feed;
  feed.label = "feed";
  feed.colour = plot::kBlack;
  feed.shape = plot::MarkerShape::Triangle;
  feed.at = {point(section.feed)};
  plot::Marker ringFocus;
  ringFocus.label = "ring focus";
  ringFocus.colour = plot::kBlack;
  ringFocus.shape = plot::MarkerShape::Cross;
  ringFocus.at = {point(section.ringFocus[0]), point(section.ringFocus[1])};
  return {feed, ringFocus};
}

plot::Dimension dimension(plot::Point from, plot::Point to, std::string text,
                          plot::Side side, std::vector<double> tried) {
  plot::Dimension d;
  d.from = from;
  d.to = to;
  d.text = std::move(text);
  d.side = side;
  d.offsets = std::move(tried);
  return d;
}

// The whole antenna: D below the drawing; F, the depth and the heights of
// the feed and the subreflector's top on the left, the half free of rays.
std::vector<plot::Dimension> wholeDimensions(const GregorianDesign& design,
                                             const CrossSection& section, const Extent& e,
                                             double margin) {
  const int decimals = lengthDecimals(design.mainDiameter);
  const auto length = [decimals](float v) { return lengthText(v, decimals); };
  const double halfD = static_cast<double>(design.mainDiameter) / 2.0;
  const double halfDs = static_cast<double>(design.subDiameter) / 2.0;
  const MeridianPoint leftRim = section.mainReflector[0].back();
  const MeridianPoint rightRim = section.mainReflector[1].back();
  const SubreflectorPoints sub = subreflectorPoints(section);
  const double below = e.yMin - margin;
  const double depthX = -halfD - 0.5 * margin;

  plot::Dimension d =
      dimension({-halfD, below}, {halfD, below}, "D = " + length(design.mainDiameter),
                plot::Side::Below, {0.0, kOffsetStep, 2.0 * kOffsetStep});
  d.features = {point(leftRim), point(rightRim)};
  plot::Dimension depth =
      dimension({depthX, 0.0}, {depthX, leftRim.z}, "depth = " + length(design.mainDepth),
                plot::Side::Left, {0.0, kOffsetStep, 2.0 * kOffsetStep});
  depth.features = {{-halfDs, 0.0}, point(leftRim)};
  // The heights stand over the bowl of the mirrored half, their texts level.
  std::vector<plot::Dimension> heights = {
      dimension({-halfDs, 0.0}, point(section.ringFocus[0]),
                "F = " + length(design.focalLength), plot::Side::Left, offsets(0.0)),
      dimension({0.0, 0.0}, point(section.feed),
                "vertex to feed = " + length(design.vertexToFeed), plot::Side::Left,
                offsets(kOffsetStep)),
      dimension({sub.top.rho, 0.0}, point(sub.top),
                "vertex to subreflector top = " + length(design.vertexToSubTop),
                plot::Side::Left, offsets(kOffsetStep)),
  };
  std::vector<plot::Dimension> all = {d, depth};
  for (plot::Dimension& h : heights) {
    h.textAlong = false;
    all.push_back(std::move(h));
  }
  return all;
}

// The feed region: Ds above the subreflector, the feed's distance to it
// and to the ring focus on the left, 2c along the ellipse axis, and the
// angle the subreflector subtends at the feed.
void markFeedRegion(plot::Chart& chart, const GregorianDesign& design,
                    const CrossSection& section) {
  const int decimals = lengthDecimals(design.mainDiameter);
  const auto length = [decimals](float v) { return lengthText(v, decimals); };
  const SubreflectorPoints sub = subreflectorPoints(section);
  double top = sub.top.z;
  for (const MeridianPoint& p : section.subreflector) top = std::max(top, p.z);
  const MeridianPoint ring = section.ringFocus[0];

  plot::Dimension ds = dimension({sub.leftRim.rho, top}, {sub.rightRim.rho, top},
                                 "Ds = " + length(design.subDiameter), plot::Side::Above,
                                 offsets(kOffsetStep));
  ds.features = {point(sub.leftRim), point(sub.rightRim)};
  plot::Dimension feedToSub =
      dimension(point(section.feed), point(sub.onAxis),
                "feed to subreflector = " + length(design.feedToSub), plot::Side::Left,
                offsets(kOffsetStep));
  feedToSub.textAlong = false;
  plot::Dimension focusAxis =
      dimension({ring.rho, section.feed.z}, point(ring),
                "focus axis length = " + length(design.focusAxisLength), plot::Side::Left,
                offsets(kOffsetStep));
  focusAxis.features = {point(section.feed), point(ring)};
  focusAxis.textAlong = false;
  plot::Dimension twoC =
      dimension(point(section.feed), point(ring), "2c = " + length(design.ellipseTwoC),
                plot::Side::Below, offsets(kOffsetStep));
  twoC.textAlong = false;
  chart.dimensions = {ds, feedToSub, focusAxis, twoC};

  plot::AngleMark angle;
  angle.vertex = point(section.feed);
  angle.first = point(sub.leftRim);
  angle.second = point(sub.rightRim);
  angle.radius = kFeedAngleRadius;
  angle.text = "feed subtended angle " + degreesText(design.feedAngleDeg, 2);
  chart.angles = {angle};
}

plot::Chart wholeView(const GregorianDesign& design, const CrossSection& section,
                      const std::vector<NamedCurve>& named) {
  Extent e = extentAt(section.feed);
  e.take({0.0, 0.0});
  for (const NamedCurve& c : named) {
    for (const MeridianPoint& p : c.points) e.take(p);
  }
  const double margin = kMarginFraction * e.larger();
  plot::Chart chart;
  chart.title = "The antenna to scale";
  chart.equalScale = true;
  chart.x = {kRhoLabel, e.xMin - 1.5 * margin, e.xMax + margin, false};
  chart.y = {kZLabel, e.yMin - 2.0 * margin, e.yMax + 2.0 * margin, false};
  chart.curves = sectionCurves(design, section);
  chart.markers = sectionMarkers(section);
  chart.dimensions = wholeDimensions(design, section, e, margin);
  return chart;
}

plot::Chart feedRegionView(const GregorianDesign& design, const CrossSection& section) {
  Extent e = extentAt(section.feed);
  for (const MeridianPoint& p : section.subreflector) e.take(p);
  for (const MeridianPoint& p : section.ringFocus) e.take(p);
  const double pad = kZoomMarginFraction * e.larger();
  // The rays fill the right; the dimensions' texts go left.
  double hi = e.xMax + pad;
  double lo = e.xMin - kZoomTextRoom * (e.xMax - e.xMin) - pad;
  // Below the feed, where nothing is drawn, the texts find room.
  const double bottom = e.yMin - 2.0 * pad;
  const double top = e.yMax + 1.5 * pad;
  const double widen = (top - bottom) - (hi - lo);
  if (widen > 0.0) lo -= widen;

  plot::Chart chart;
  chart.title = "The feed and the subreflector, enlarged";
  chart.equalScale = true;
  chart.maxHeight = kZoomHeight;
  chart.x = {kRhoLabel, lo, hi, false};
  chart.y = {kZLabel, bottom, top, false};
  chart.curves = sectionCurves(design, section);
  for (plot::Curve& c : chart.curves) c.label.clear();
  chart.markers = sectionMarkers(section);
  for (plot::Marker& m : chart.markers) m.label.clear();
  markFeedRegion(chart, design, section);
  return chart;
}

// Why the design cannot be drawn, or empty when it can: its warnings, or
// what the trace found (surfaces that are no usable pair, dimensions that
// are not finite, the first ray that goes astray).
std::string refusal(const GregorianDesign& design, const FigureText& text,
                    CrossSection& section) {
  if (!text.warnings.empty()) return "it describes no physical antenna";
  section = traceCrossSection(design, kDesignRayCount, kSurfaceSamples);
  return section.failure;
}

}  // namespace

void writeDesignFigure(const GregorianDesign& design, const FigureText& text,
                       std::ostream& svg, std::ostream& csv) {
  CrossSection section;
  const std::string reason = refusal(design, text, section);
  if (!reason.empty()) {
    writeCsv({}, csv);
    std::vector<std::string> lines = {"This design cannot be drawn: " + reason + ".",
                                      designLine(design) + "."};
    svg << plot::renderNotice(kTitle, shownWarnings(text.warnings), lines);
    return;
  }
  const std::vector<NamedCurve> named = namedCurves(section);
  writeCsv(named, csv);

  plot::Figure figure;
  figure.title = kTitle;
  figure.panels = {wholeView(design, section, named), feedRegionView(design, section)};
  figure.caption = {
      designLine(design) + ".",
      std::to_string(section.rays.size()) +
          " rays traced from the feed to the aperture plane z = " +
          plot::shownFixed(section.aperturePlane, lengthDecimals(design.mainDiameter)) +
          ", " + plot::fixedText(100.0 * kApertureClearance, 0) +
          " % of D in front of the antenna."};
  for (const std::string& line : text.about) figure.caption.push_back(line);
  for (const std::string& line : text.otherFigures) figure.caption.push_back(line);
  svg << plot::renderFigure(figure);
}

}  // namespace gregorian
