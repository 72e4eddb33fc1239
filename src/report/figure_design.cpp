#include "report/figure_design.h"

#include <algorithm>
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

}  // namespace

void writeDesignFigure(const GregorianDesign& design, std::string_view impossibleReason,
                       std::ostream& svg, std::ostream& csv) {
  std::string reason(impossibleReason);
  if (reason.empty() && !designIsFinite(design)) reason = "its dimensions are not finite";
  CrossSection section;
  if (reason.empty()) {
    section = traceCrossSection(design, kDesignRayCount, kSurfaceSamples);
    reason = section.failure;
  }
  if (!reason.empty()) {
    writeCsv({}, csv);
    svg << plot::renderNotice(
        kTitle,
        {"This design cannot be drawn: " + reason + ".",
         "F = " + length(design.focalLength) + ", D = " + length(design.mainDiameter) +
             ", Ds = " + length(design.subDiameter) + " (lengths in the units typed)."});
    return;
  }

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
  writeCsv(named, csv);

  // Extent of everything drawn.
  double xMin = 0.0, xMax = 0.0, yMin = section.feed.z, yMax = section.feed.z;
  for (const NamedCurve& c : named) {
    for (const MeridianPoint& p : c.points) {
      xMin = std::min(xMin, p.rho);
      xMax = std::max(xMax, p.rho);
      yMin = std::min(yMin, p.z);
      yMax = std::max(yMax, p.z);
    }
  }
  const double margin = kMarginFraction * std::max(xMax - xMin, yMax - yMin);

  plot::Chart chart;
  chart.title = kTitle;
  chart.equalScale = true;
  chart.x = {"\u03c1, distance from the axis (length units)", xMin - 1.5 * margin,
             xMax + margin, false};
  chart.y = {"z, height above the main reflector vertex (length units)",
             yMin - 2.0 * margin, yMax + 2.0 * margin, false};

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
  chart.curves = {aperture, rays, main, sub, axis};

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
  chart.markers = {feed, ringFocus};

  const double halfDs = static_cast<double>(design.subDiameter) / 2.0;
  const double rimZ = section.mainReflector[1].back().z;
  const double depthX = -halfD - 0.5 * margin;
  chart.dimensions = {
      {{-halfD, yMin - margin},
       {halfD, yMin - margin},
       "D = " + length(design.mainDiameter),
       plot::Side::Below},
      {{-halfDs, yMax + margin},
       {halfDs, yMax + margin},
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

  chart.caption = {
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
  svg << plot::renderChart(chart);
}

}  // namespace gregorian
