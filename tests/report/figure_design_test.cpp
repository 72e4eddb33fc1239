#include "report/figure_design.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/svg_text.h"
#include "support/test_support.h"

namespace gregorian {
namespace figure_design_test {

struct CsvPoint {
  double rho;
  double z;
};

// The design CSV read back: curve name -> points in index order. Every
// number must parse completely as a double.
std::map<std::string, std::vector<CsvPoint>> readCurves(const std::string& csv) {
  std::map<std::string, std::vector<CsvPoint>> curves;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "curve,index,rho,z");
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string f; std::getline(row, f, ',');) fields.push_back(f);
    EXPECT_EQ(fields.size(), 4u) << line;
    if (fields.size() != 4) continue;
    auto& points = curves[fields[0]];
    EXPECT_EQ(fields[1], std::to_string(points.size()));
    double v[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
      const std::string& f = fields[2 + k];
      const auto r = std::from_chars(f.data(), f.data() + f.size(), v[k]);
      EXPECT_TRUE(r.ec == std::errc{} && r.ptr == f.data() + f.size()) << f;
    }
    points.push_back({v[0], v[1]});
  }
  return curves;
}

// The ray fan is physics: read back from the CSV, every ray leaves the main
// reflector parallel to the axis within 1e-6 rad, and all rays travel the
// same distance from the feed to the aperture plane within 1e-6 D.
TEST(DesignFigureTest, RaysInTheCsvLeaveParallelWithEqualPaths) {
  const NamedDesign kCases[] = {
      {"ring focus in front of the feed", 36.0f, 120.0f, 12.0f, 0.4f},
      {"ring focus behind the feed", 0.4f, 1.0f, 0.2f, 0.4f},
  };
  for (const NamedDesign& c : kCases) {
    SCOPED_TRACE(c.label);
    const GregorianDesign g = c.design();
    std::ostringstream svg, csv;
    writeDesignFigure(g, {}, svg, csv);
    const auto curves = readCurves(csv.str());
    std::vector<double> lengths;
    for (int k = 1; curves.count("ray_" + std::to_string(k)) > 0; ++k) {
      SCOPED_TRACE(k);
      const auto& p = curves.at("ray_" + std::to_string(k));
      ASSERT_EQ(p.size(), 4u);
      const double angle = std::atan2(p[3].rho - p[2].rho, p[3].z - p[2].z);
      EXPECT_NEAR(angle, 0.0, 1e-6);
      double length = 0.0;
      for (int i = 1; i < 4; ++i) {
        length += std::hypot(p[i].rho - p[i - 1].rho, p[i].z - p[i - 1].z);
      }
      lengths.push_back(length);
    }
    ASSERT_GE(lengths.size(), 7u);
    const double D = static_cast<double>(c.D);
    for (const double l : lengths) EXPECT_NEAR(l, lengths.front(), 1e-6 * D);
    // The fan runs from the axis to the subreflector's rim.
    const auto& first = curves.at("ray_1");
    const auto& last = curves.at("ray_" + std::to_string(lengths.size()));
    EXPECT_EQ(first[1].rho, 0.0);
    EXPECT_NEAR(last[1].rho, static_cast<double>(c.Ds) / 2.0, 1e-6 * D);
    // Every drawn curve is in the CSV.
    for (const char* name :
         {"subreflector", "main_reflector_left", "main_reflector_right", "feed",
          "ring_focus_left", "ring_focus_right", "ellipse_axis"}) {
      EXPECT_GT(curves.count(name), 0u) << name;
    }
  }
}

// Every dimension the report lists is labelled with its value, with the
// report's decimals or, for a small dish, enough for its scale.
TEST(DesignFigureTest, LabelsEveryDimensionOfTheReport) {
  struct Labelled {
    const char* label;
    GregorianDesign design;
    std::vector<const char*> shown;
  };
  const Labelled kCases[] = {
      {"F 36, D 120, Ds 12, f/D 0.4",
       designFor(36.0f, 120.0f, 12.0f, 0.4f).design,
       {"D = 120.000", "Ds = 12.000", "F = 36.000", "depth = 20.250",
        "vertex to feed = 35.200", "feed to subreflector = 2.550",
        "vertex to subreflector top = 38.819", "focus axis length = 0.800", "2c = 6.053",
        "feed subtended angle 128.02\u00b0", "ellipse axis, tilt 82.41\u00b0"}},
      // Depth 0.0046875 by hand: (D/2 - Ds/2)^2 / (4F) = 0.0225^2 / 0.108.
      {"5 cm dish",
       designFor(0.027f, 0.05f, 0.005f, 0.4f).design,
       {"D = 0.05000", "Ds = 0.00500", "depth = 0.00469"}},
  };
  for (const Labelled& c : kCases) {
    SCOPED_TRACE(c.label);
    std::ostringstream svg, csv;
    writeDesignFigure(c.design, {}, svg, csv);
    for (const char* label : c.shown) {
      EXPECT_NE(svg.str().find(std::string(">") + label), std::string::npos) << label;
    }
  }
}

// A design with warnings (they call it impossible), or one whose dimensions
// are not finite, gets a notice with the reason and a CSV of the header
// alone.
TEST(DesignFigureTest, ImpossibleDesignsGetANotice) {
  struct Notice {
    const char* label;
    GregorianDesign design;
    std::vector<std::string> warnings;
    std::vector<const char*> shown;
  };
  const Notice kNotices[] = {
      {"with a warning",
       designFor(36.0f, 120.0f, 12.0f, 0.4f).design,
       {"subreflector <b> & main"},
       {"Warning: subreflector <b> & main",
        "This design cannot be drawn: it describes no physical antenna."}},
      // Its dimensions are not finite: the reason is their cause.
      {"Ds as large as D",
       designFor(36.0f, 120.0f, 120.0f, 0.4f).design,
       {},
       {"This design cannot be drawn: the subreflector diameter is not between 0 and "
        "the main diameter."}},
  };
  for (const Notice& n : kNotices) {
    SCOPED_TRACE(n.label);
    std::ostringstream svg, csv;
    FigureText text;
    text.warnings = n.warnings;
    writeDesignFigure(n.design, text, svg, csv);
    EXPECT_EQ(csv.str(), "curve,index,rho,z\n");
    for (const char* shown : n.shown) {
      EXPECT_NE(readText(svg.str()).find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(svg.str().find("<polyline"), std::string::npos);
    EXPECT_EQ(svg.str().find("nan"), std::string::npos);
  }
}

}  // namespace figure_design_test
}  // namespace gregorian
