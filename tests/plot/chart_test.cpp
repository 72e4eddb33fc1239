#include "plot/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "plot/placement.h"

namespace gregorian::plot {
namespace chart_test {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Frame {
  double x0;
  double y0;
  double x1;
  double y1;
};

double attribute(const std::string& element, const std::string& name) {
  std::smatch m;
  const std::regex pattern(" " + name + "=\"([-0-9.]+)\"");
  if (!std::regex_search(element, m, pattern)) ADD_FAILURE() << "no " << name;
  return std::strtod(m[1].str().c_str(), nullptr);
}

Frame frameOf(const std::string& svg) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m, std::regex("<rect class=\"frame\"[^>]*>")));
  const std::string rect = m[0];
  const double x = attribute(rect, "x");
  const double y = attribute(rect, "y");
  return {x, y, x + attribute(rect, "width"), y + attribute(rect, "height")};
}

// Every polyline of the curves, as lists of points.
std::vector<std::vector<Point>> polylines(const std::string& svg) {
  std::vector<std::vector<Point>> lines;
  const std::regex line("<polyline points=\"([^\"]*)\"");
  const std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line);
       it != std::sregex_iterator(); ++it) {
    const std::string points = (*it)[1];
    lines.emplace_back();
    for (auto p = std::sregex_iterator(points.begin(), points.end(), pair);
         p != std::sregex_iterator(); ++p) {
      lines.back().push_back({std::strtod((*p)[1].str().c_str(), nullptr),
                              std::strtod((*p)[2].str().c_str(), nullptr)});
    }
  }
  return lines;
}

Chart chartOf(std::vector<Polyline> runs, double yLo, double yHi) {
  Chart chart;
  chart.title = "t";
  chart.x = {"x", 0.0, 10.0, false};
  chart.y = {"y", yLo, yHi, false};
  Curve c;
  c.runs = std::move(runs);
  chart.curves.push_back(c);
  return chart;
}

// A curve that leaves the plotted range is cut where it crosses the frame:
// the cut points lie on the frame, on the line between the data points, and
// nothing is drawn outside. Data range 0..10 on both axes.
// A leader from a mark on a curve crosses that curve only where it leaves
// the mark's room; one across another curve counts.
TEST(ChartTest, ALeaderCountsTheCurvesItCrosses) {
  Placement room(Box{0.0, 0.0, 200.0, 200.0});
  room.addPolyline({{0.0, 100.0}, {50.0, 100.0}, {100.0, 100.0}});  // through the mark
  room.addPolyline({{150.0, 0.0}, {150.0, 200.0}});                 // across the way
  EXPECT_EQ(room.leaderConflicts({50.0, 100.0}, {50.0, 60.0}), 0);
  EXPECT_EQ(room.leaderConflicts({50.0, 100.0}, {120.0, 60.0}), 0);
  EXPECT_EQ(room.leaderConflicts({50.0, 100.0}, {190.0, 60.0}), 1);
}

TEST(ChartTest, ClipsCurvesAtTheFrame) {
  const std::string svg = renderChart(
      chartOf({{{0, 5}, {2, 15}, {4, 5}, {6, -1e30}, {8, 5}, {10, 5}}}, 0, 10));
  const Frame f = frameOf(svg);
  const double sx = (f.x1 - f.x0) / 10.0;
  const double sy = (f.y1 - f.y0) / 10.0;
  const auto lines = polylines(svg);
  // Up over the top and back, down through the bottom and back: three
  // visible pieces.
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) {
    for (const Point& p : l) {
      EXPECT_GE(p.x, f.x0 - 0.01);
      EXPECT_LE(p.x, f.x1 + 0.01);
      EXPECT_GE(p.y, f.y0 - 0.01);
      EXPECT_LE(p.y, f.y1 + 0.01);
    }
  }
  // (0,5)-(2,15) crosses y = 10 at x = 1.
  EXPECT_NEAR(lines[0].back().x, f.x0 + 1.0 * sx, 0.01);
  EXPECT_NEAR(lines[0].back().y, f.y0, 0.01);
  // The dive to -1e30 at x = 6 leaves through the bottom just after x = 4
  // and comes back just before x = 8.
  EXPECT_NEAR(lines[1].back().x, f.x0 + 4.0 * sx, 0.05);
  EXPECT_NEAR(lines[1].back().y, f.y1, 0.01);
  EXPECT_NEAR(lines[2].front().x, f.x0 + 8.0 * sx, 0.05);
  EXPECT_NEAR(lines[2].back().y, f.y0 + 5.0 * sy, 0.01);
}

// An infinite value is drawn at its own x to the edge of the frame.
TEST(ChartTest, DrawsInfiniteValuesToTheEdgeAtTheirX) {
  const std::string svg = renderChart(chartOf({{{0, 5}, {5, -kInf}, {10, kInf}}}, 0, 10));
  const Frame f = frameOf(svg);
  const double sx = (f.x1 - f.x0) / 10.0;
  const auto lines = polylines(svg);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].back().y, f.y1, 0.01);
  EXPECT_NEAR(lines[0].back().x, f.x0 + 5.0 * sx, 0.05 * sx);
  EXPECT_NEAR(lines[1].back().y, f.y0, 0.01);
  EXPECT_NEAR(lines[1].back().x, f.x0 + 10.0 * sx, 0.05 * sx);
}

TEST(ChartTest, DrawsALonePointAsADot) {
  const std::string svg = renderChart(chartOf({{{3, 3}}, {{4, 40}}}, 0, 10));
  EXPECT_TRUE(polylines(svg).empty());
  // The point inside gets a dot; the one above the range does not.
  const std::regex dot("<circle ");
  EXPECT_EQ(std::distance(std::sregex_iterator(svg.begin(), svg.end(), dot),
                          std::sregex_iterator()),
            1);
}

// A unit is as long across as up, whatever the shape of the ranges.
TEST(ChartTest, EqualScaleDrawsToScale) {
  for (const double height : {1.0, 5.0, 40.0}) {
    SCOPED_TRACE(height);
    Chart chart;
    chart.equalScale = true;
    chart.x = {"x", -10.0, 10.0, false};
    chart.y = {"y", 0.0, height, false};
    // An L of 20 units across and height units up: the frame may widen
    // either range to fit its texts, but a unit is as long either way.
    Curve c;
    c.runs = {{{-10.0, 0.0}, {10.0, 0.0}, {10.0, height}}};
    chart.curves.push_back(c);
    const std::string svg = renderChart(chart);
    const std::vector<std::vector<Point>> lines = polylines(svg);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    const double across = lines[0][1].x - lines[0][0].x;
    const double up = lines[0][1].y - lines[0][2].y;
    EXPECT_NEAR(across / 20.0, up / height, 0.01);
    // The drawing is whole within its frame.
    const Frame f = frameOf(svg);
    EXPECT_GE(lines[0][0].x, f.x0 - 0.01);
    EXPECT_LE(lines[0][2].y, f.y1);
    EXPECT_GE(lines[0][2].y, f.y0 - 0.01);
  }
}

// A legend lists only what is drawn: a named curve without points and a
// named marker without a place have no entry.
TEST(ChartTest, TheLegendListsOnlyWhatIsDrawn) {
  Chart chart = chartOf({{{0.0, 0.0}, {1.0, 1.0}}}, 0.0, 1.0);
  chart.curves.front().label = "drawn curve";
  Curve empty;
  empty.label = "curve without points";
  chart.curves.push_back(empty);
  Marker none;
  none.label = "marker without places";
  chart.markers.push_back(none);
  const std::string svg = renderChart(chart);
  EXPECT_NE(svg.find("drawn curve"), std::string::npos);
  EXPECT_EQ(svg.find("curve without points"), std::string::npos);
  EXPECT_EQ(svg.find("marker without places"), std::string::npos);
}

// Whatever the values, every coordinate is a plain finite number and every
// text is escaped.
TEST(ChartTest, ExtremeInputGivesFiniteCoordinatesAndEscapedText) {
  Chart chart = chartOf({{{0, 1e300}, {1, -1e300}, {2, 3.4e38}, {3, -kInf}, {4, 1e-300}}},
                        -1e300, 1e300);
  chart.title = "<title> & \"quotes\"";
  chart.x.label = "x <unit>";
  chart.caption = {"a < b & c"};
  chart.message = "\x01";
  Marker m;
  m.label = "<m>";
  m.at = {{1e308, 0}};
  chart.markers.push_back(m);
  const std::string svg = renderChart(chart);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(svg.find("<title> &"), std::string::npos);
  EXPECT_NE(svg.find("&lt;title&gt; &amp; &quot;quotes&quot;"), std::string::npos);
  EXPECT_NE(svg.find("a &lt; b &amp; c"), std::string::npos);
  EXPECT_NE(svg.find("&lt;m&gt;"), std::string::npos);
  for (const auto& l : polylines(svg)) {
    for (const Point& p : l) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
  }
}

TEST(ChartTest, NoticeWrapsLongLinesAndEscapes) {
  const std::string reason(200, 'a');
  const std::string svg =
      renderNotice("Design <x>", {}, {"word " + reason + " tail & more words to wrap"});
  EXPECT_NE(svg.find("<title>Design &lt;x&gt;</title>"), std::string::npos);
  EXPECT_NE(svg.find(">word</text>"), std::string::npos);
  EXPECT_NE(svg.find(">" + reason + "</text>"), std::string::npos);
  EXPECT_NE(svg.find(">tail &amp; more words to wrap</text>"), std::string::npos);
}

}  // namespace chart_test
}  // namespace gregorian::plot
