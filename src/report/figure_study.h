#pragma once
// The picture of a trade study over one value: the efficiencies of the
// budget of one feed against that value, and its CSV. Built from plain
// numbers: the study that produced them is not known here.

#include <array>
#include <string>
#include <vector>

namespace gregorian {

// Spillover, illumination, phase, blockage and aperture efficiency, in this
// order.
inline constexpr std::size_t kStudyEfficiencies = 5;

struct EfficiencyPoint {
  double x = 0.0;
  std::array<double, kStudyEfficiencies> efficiency{};  // NaN where unknown
};

struct EfficiencyFigure {
  std::string title;
  std::string xLabel;                   // the varied value with its unit
  std::string xName;                    // its CSV column
  std::vector<EfficiencyPoint> points;  // in any order
  std::vector<std::string> caption;
};

std::string efficiencySvg(const EfficiencyFigure& figure);
// One row per point, in order of x.
std::string efficiencyCsv(const EfficiencyFigure& figure);

}  // namespace gregorian
