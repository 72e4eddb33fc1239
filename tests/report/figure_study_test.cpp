#include "report/figure_study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace gregorian {
namespace figure_study_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1))
    ++n;
  return n;
}

// Points in any order are drawn and listed in the order of the value; a
// point without an efficiency breaks that curve and leaves its cell empty;
// a factor that is 1 wherever known is said, not drawn.
TEST(FigureStudyTest, CurvesInOrderWithGapsAndConstantFactorsSaid) {
  EfficiencyFigure figure;
  figure.title = "t";
  figure.xLabel = "feed_angle (degrees)";
  figure.xName = "feed_angle";
  figure.points = {{130.0, {0.99, 0.90, 1.0, 1.0, 0.891}},
                   {110.0, {0.95, 0.95, 1.0, 1.0, 0.9025}},
                   {140.0, {0.995, 0.85, 1.0, 1.0, 0.84575}},
                   {120.0, {kNaN, kNaN, kNaN, kNaN, kNaN}},
                   {100.0, {0.91, 0.94, 1.0, 1.0, 0.8554}}};
  EXPECT_EQ(efficiencyCsv(figure),
            "feed_angle,spillover_efficiency,illumination_efficiency,phase_efficiency,"
            "blockage_efficiency,aperture_efficiency\n"
            "100,0.91,0.94,1,1,0.8554\n"
            "110,0.95,0.95,1,1,0.9025\n"
            "120,nan,nan,nan,nan,nan\n"
            "130,0.99,0.9,1,1,0.891\n"
            "140,0.995,0.85,1,1,0.84575\n");
  const std::string svg = efficiencySvg(figure);
  // Spillover, illumination and aperture, each in two runs around 120.
  EXPECT_EQ(count(svg, "<polyline"), 6u);
  EXPECT_NE(svg.find("phase efficiency 1 wherever known"), std::string::npos);
  EXPECT_NE(svg.find("blockage efficiency 1 wherever known"), std::string::npos);
}

// A long study is drawn as a long pattern is, from at most four points a
// pixel column (an 8 MB picture for 200,000 points otherwise); the CSV
// keeps every point.
TEST(FigureStudyTest, ALongStudyIsDrawnAtThePicturesResolution) {
  constexpr std::size_t kPoints = 200000;
  EfficiencyFigure figure;
  figure.title = "t";
  figure.xLabel = "feed_angle (degrees)";
  figure.xName = "feed_angle";
  for (std::size_t i = 0; i < kPoints; ++i) {
    const double x = 100.0 + static_cast<double>(i) * 1e-4;
    const double e = 0.5 + 0.25 * std::sin(x);
    figure.points.push_back({x, {e, e, e, e, e}});
  }
  const std::string svg = efficiencySvg(figure);
  EXPECT_LT(svg.size(), 200000u);
  EXPECT_EQ(count(svg, "<polyline"), 5u);
  EXPECT_EQ(count(efficiencyCsv(figure), "\n"), kPoints + 1);
}

}  // namespace figure_study_test
}  // namespace gregorian
