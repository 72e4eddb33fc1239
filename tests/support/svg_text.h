#pragma once
// Reading back what a chart shows, from its SVG text.

#include <regex>
#include <string>
#include <vector>

namespace gregorian {

// The y tick labels of a chart (the only right-aligned texts), as numbers.
inline std::vector<double> yTicks(const std::string& svg) {
  std::vector<double> ticks;
  const std::regex label("text-anchor=\"end\">([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
       it != std::sregex_iterator(); ++it) {
    ticks.push_back(std::stod((*it)[1].str()));
  }
  return ticks;
}

}  // namespace gregorian
