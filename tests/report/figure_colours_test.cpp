// Readers with red-green colour-vision deficiency tell the colours of a
// picture apart: every two colours of its curves and markers, but two
// neutral ones, stay at least 20 apart (CIE76) under the simulations of
// protanopia and deuteranopia of Machado, Oliveira and Fernandes (2009,
// severity 1).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "report/figure_design.h"
#include "report/figure_pattern.h"
#include "report/figure_sweep.h"
#include "support/test_support.h"

namespace gregorian {
namespace figure_colours_test {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
constexpr Matrix kNormal = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};

using Lab = std::array<double, 3>;

// The colour #rrggbb as a viewer with the given vision sees it, in CIELAB
// (sRGB, D65 white).
Lab seen(const std::string& hex, const Matrix& vision) {
  std::array<double, 3> linear{};
  for (int i = 0; i < 3; ++i) {
    const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  std::array<double, 3> rgb{};
  for (int r = 0; r < 3; ++r) {
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += vision[r][k] * linear[k];
    rgb[r] = std::clamp(v, 0.0, 1.0);
  }
  const double x = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
  const auto f = [](double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  };
  const double fx = f(x / 0.95047);
  const double fy = f(y / 1.0);
  const double fz = f(z / 1.08883);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double difference(const std::string& a, const std::string& b, const Matrix& vision) {
  const Lab p = seen(a, vision);
  const Lab q = seen(b, vision);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

bool neutral(const std::string& hex) {
  return hex.substr(1, 2) == hex.substr(3, 2) && hex.substr(3, 2) == hex.substr(5, 2);
}

// The colours of the curves and markers, each with the line styles and
// marker shapes drawn in it.
std::map<std::string, std::set<std::string>> cuesByColour(const std::string& svg) {
  std::map<std::string, std::set<std::string>> cues;
  const std::regex curve(
      "<g class=\"curve\"[^>]* stroke=\"(#[0-9a-f]{6})\"[^>]*?"
      "(stroke-dasharray=\"[^\"]*\")?>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), curve);
       it != std::sregex_iterator(); ++it) {
    cues[(*it)[1]].insert("line " + (*it)[2].str());
  }
  const std::regex marker("<g class=\"marker\" fill=\"(#[0-9a-f]{6})\"[^>]*>\n<([a-z]+)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), marker);
       it != std::sregex_iterator(); ++it) {
    cues[(*it)[1]].insert("marker " + (*it)[2].str());
  }
  return cues;
}

TEST(FigureColoursTest, ColoursStayApartUnderRedGreenDeficiency) {
  std::vector<std::pair<const char*, std::string>> pictures;
  {
    std::ostringstream svg, csv;
    writeDesignFigure(designFor(36.0f, 120.0f, 12.0f, 0.4f).design, {}, svg, csv);
    pictures.push_back({"design", svg.str()});
  }
  {
    std::ostringstream svg, csv;
    SweepFigure sweep(SweepChoice::Beamwidth, 12.0f, 3, 40.0f, 80.0f, csv);
    for (const SweepRow& r :
         {SweepRow{40.0f, -0.01f, -1.7f, -1.71f}, SweepRow{60.0f, -0.02f, -0.6f, -0.62f},
          SweepRow{80.0f, -0.2f, -0.4f, -0.6f}}) {
      sweep.addRow(r);
    }
    sweep.finish({}, svg);
    pictures.push_back({"sweep", svg.str()});
  }
  {
    std::ostringstream svg, csv;
    PatternFigure pattern(PatternKind::USpace, 5, 0.0f, 2.0f, csv);
    for (const float u : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) {
      pattern.addRow(u, u == 1.0f ? -30.0f : -u * u * 8.0f + (u > 1.0f ? 10.0f : 0.0f));
    }
    pattern.finish({"amplitude (dB)", "dB", {}, {}, {}, {}, {}, 0.0}, svg);
    pictures.push_back({"pattern", svg.str()});
  }
  for (const auto& [name, svg] : pictures) {
    SCOPED_TRACE(name);
    const auto cues = cuesByColour(svg);
    ASSERT_GE(cues.size(), 2u);
    for (auto a = cues.begin(); a != cues.end(); ++a) {
      for (auto b = std::next(a); b != cues.end(); ++b) {
        if (neutral(a->first) && neutral(b->first)) continue;
        for (const auto& [vision, matrix] :
             {std::pair{"normal", kNormal}, std::pair{"protanopia", kProtanopia},
              std::pair{"deuteranopia", kDeuteranopia}}) {
          EXPECT_GE(difference(a->first, b->first, matrix), 20.0)
              << a->first << " and " << b->first << " under " << vision;
        }
      }
    }
  }
}

// The simulation itself, on the case that started this: the former
// subreflector green and ring-focus red became one olive.
TEST(FigureColoursTest, SimulationConfusesTheFormerGreenAndRed) {
  EXPECT_LT(difference("#2c7a2c", "#b8321a", kProtanopia), 20.0);
  EXPECT_GT(difference("#2c7a2c", "#b8321a", kNormal), 80.0);
  // Two of Okabe and Ito's colours stay apart.
  EXPECT_GT(difference("#009e73", "#d55e00", kDeuteranopia), 30.0);
}

}  // namespace figure_colours_test
}  // namespace gregorian
