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

// Points per surface half: smooth at any size the picture is drawn.
constexpr int kSurfaceSamples = 121;
// Room around the drawing for the dimension lines and their text, as a
// fraction of its larger extent.
constexpr double kMarginFraction = 0.06;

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

std::string length(float v) { return plot::fixedText(static_cast<double>(v), 3); }

std::string degrees(float v) {
  return plot::fixedText(static_cast<double>(v), 2) + "\u00b0";
}

bool allFinite(const GregorianDesign& g) {
  const float fields[] = {
      g.focalLength,     g.mainDiameter,      g.subDiameter,      g.effectiveFD,
      g.feedHalfAngle,   g.subRadius,         g.vertexToFeed,     g.axisTiltDeg,
      g.feedToSub,       g.ellipseMajorAxis,  g.ellipseMinorAxis, g.diameterDifference,
      g.focusAxisLength, g.mainDepth,         g.feedAngleDeg,     g.ellipseTwoC,
      g.eccentricity,    g.directrixDistance, g.vertexToSubTop};
  return std::all_of(std::begin(fields), std::end(fields),
                     [](float v) { return std::isfinite(v); });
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

// The box around everything drawn, the feed and the vertex included.
struct Extent {
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
};

Extent extentOf(const std::vector<NamedCurve>& named, MeridianPoint feed) {
  Extent e{0.0, 0.0, feed.z, feed.z};
  for (const NamedCurve& c : named) {
    for (const MeridianPoint& p : c.points) {
      e.xMin = std::min(e.xMin, p.rho);
      e.xMax = std::max(e.xMax, p.rho);
      e.yMin = std::min(e.yMin, p.z);
      e.yMax = std::max(e.yMax, p.z);
    }
  }
  return e;
}

std::vector<plot::Curve> sectionCurves(const GregorianDesign& design,
                                       const CrossSection& section) {
  plot::Curve main = curve("main reflector", "#1f4e9c", 2.2, "");
  main.runs = {run(section.mainReflector[0]), run(section.mainReflector[1])};
  plot::Curve sub = curve("subreflector", "#2c7a2c", 2.2, "");
  sub.runs = {run(section.subreflector)};
  plot::Curve rays = curve("rays from the feed", "#e07b00", 0.9, "");
  for (const TracedRay& r : section.rays) {
    rays.runs.push_back(run({r.path.begin(), r.path.end()}));
  }
  plot::Curve axis =
      curve("ellipse axis, tilt " + degrees(design.axisTiltDeg), "#707070", 1.0, "5 3");
  axis.runs = {run({section.feed, section.ringFocus[0]})};
  const double halfD = static_cast<double>(design.mainDiameter) / 2.0;
  plot::Curve aperture = curve("aperture plane", "#a0a0a0", 1.0, "2 3");
  aperture.runs = {{{-halfD, section.aperturePlane}, {halfD, section.aperturePlane}}};
  return {aperture, rays, main, sub, axis};
}

std::vector<plot::Marker> sectionMarkers(const GregorianDesign& design,
                                         const CrossSection& section) {
  plot::Marker feed;
  feed.label = "feed";
  feed.colour = "#202020";
  feed.shape = plot::MarkerShape::Triangle;
  feed.at = {point(section.feed)};
  plot::Marker ringFocus;
  ringFocus.label =
      "ring focus (focus axis length " + length(design.focusAxisLength) + ")";
  ringFocus.colour = "#b8321a";
  ringFocus.shape = plot::MarkerShape::Cross;
  ringFocus.at = {point(section.ringFocus[0]), point(section.ringFocus[1])};
  return {feed, ringFocus};
}

// D below the drawing, Ds above it, F and the depth on the left, each
// margin clear of the drawing.
std::vector<plot::Dimension> principalDimensions(const GregorianDesign& design,
                                                 const CrossSection& section,
                                                 const Extent& e, double margin) {
  const double halfD = static_cast<double>(design.mainDiameter) / 2.0;
  const double halfDs = static_cast<double>(design.subDiameter) / 2.0;
  const double rimZ = section.mainReflector[1].back().z;
  const double depthX = -halfD - 0.5 * margin;
  return {
      {{-halfD, e.yMin - margin},
       {halfD, e.yMin - margin},
       "D = " + length(design.mainDiameter),
       plot::Side::Below},
      {{-halfDs, e.yMax + margin},
       {halfDs, e.yMax + margin},
       "Ds = " + length(design.subDiameter),
       plot::Side::Above},
      {{-halfDs, 0.0},
       {-halfDs, section.ringFocus[0].z},
       "F = " + length(design.focalLength),
       plot::Side::Left},
      {{depthX, 0.0},
       {depthX, rimZ},
       "depth = " + length(design.mainDepth),
       plot::Side::Left},
  };
}

std::vector<std::string> sectionCaption(const GregorianDesign& design,
                                        const CrossSection& section) {
  return {
      "D = " + length(design.mainDiameter) + ", Ds = " + length(design.subDiameter) +
          ", F = " + length(design.focalLength) +
          ", main reflector depth = " + length(design.mainDepth) + ",",
      "focus axis length = " + length(design.focusAxisLength) + ", axis tilt = " +
          degrees(design.axisTiltDeg) + " (lengths in the units typed)",
      std::to_string(section.rays.size()) +
          " rays traced from the feed to the aperture plane z = " +
          plot::fixedText(section.aperturePlane, 3) + ",",
      plot::fixedText(100.0 * kApertureClearance, 0) +
          " % of D in front of the antenna; z is measured from the main reflector "
          "vertex.",
  };
}

// Why the design cannot be drawn, or empty when it can: the caller's
// reason, dimensions that are not finite, or a trace that failed.
std::string refusal(const GregorianDesign& design, std::string_view impossibleReason,
                    CrossSection& section) {
  std::string reason(impossibleReason);
  if (reason.empty() && !allFinite(design)) reason = "its dimensions are not finite";
  if (reason.empty()) {
    section = traceCrossSection(design, kDesignRayCount, kSurfaceSamples);
    reason = section.failure;
  }
  return reason;
}

void writeNotice(const GregorianDesign& design, const std::string& reason,
                 std::ostream& svg, std::ostream& csv) {
  writeCsv({}, csv);
  svg << plot::renderNotice(
      kTitle,
      {"This design cannot be drawn: " + reason + ".",
       "F = " + length(design.focalLength) + ", D = " + length(design.mainDiameter) +
           ", Ds = " + length(design.subDiameter) + " (lengths in the units typed)."});
}

}  // namespace

void writeDesignFigure(const GregorianDesign& design, std::string_view impossibleReason,
                       std::ostream& svg, std::ostream& csv) {
  CrossSection section;
  const std::string reason = refusal(design, impossibleReason, section);
  if (!reason.empty()) {
    writeNotice(design, reason, svg, csv);
    return;
  }
  const std::vector<NamedCurve> named = namedCurves(section);
  writeCsv(named, csv);

  const Extent e = extentOf(named, section.feed);
  const double margin = kMarginFraction * std::max(e.xMax - e.xMin, e.yMax - e.yMin);
  plot::Chart chart;
  chart.title = kTitle;
  chart.equalScale = true;
  chart.x = {"\u03c1, distance from the axis (length units)", e.xMin - 1.5 * margin,
             e.xMax + margin, false};
  chart.y = {"z, height above the main reflector vertex (length units)",
             e.yMin - 2.0 * margin, e.yMax + 2.0 * margin, false};
  chart.curves = sectionCurves(design, section);
  chart.markers = sectionMarkers(design, section);
  chart.dimensions = principalDimensions(design, section, e, margin);
  chart.caption = sectionCaption(design, section);
  svg << plot::renderChart(chart);
}

}  // namespace gregorian
