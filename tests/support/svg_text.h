#pragma once
// Reading back what a chart shows, from its SVG text.

#include <regex>
#include <string>
#include <vector>

namespace gregorian {

// The y tick labels of a chart (the right-aligned texts that are not
// placed labels), as numbers.
inline std::vector<double> yTicks(const std::string& svg) {
  std::vector<double> ticks;
  const std::regex label(
      "<text x=\"[-0-9.]+\" y=\"[-0-9.]+\" text-anchor=\"end\">"
      "([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
       it != std::sregex_iterator(); ++it) {
    ticks.push_back(std::stod((*it)[1].str()));
  }
  return ticks;
}

// The x tick labels of a chart (the centred texts just below a frame), as
// numbers: the texts centred without a class that read as a number.
inline std::vector<double> xTicks(const std::string& svg) {
  std::vector<double> ticks;
  const std::regex label(
      "<text x=\"[-0-9.]+\" y=\"[-0-9.]+\" text-anchor=\"middle\">"
      "(-?[0-9.]+)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
       it != std::sregex_iterator(); ++it) {
    ticks.push_back(std::stod((*it)[1].str()));
  }
  return ticks;
}

// The x value at the right edge of a chart's frame, read from the positions
// and values of its x tick labels.
inline double xAtFrameEnd(const std::string& svg) {
  std::smatch frame;
  std::regex_search(svg, frame,
                    std::regex("<rect class=\"frame\"[^>]* x=\"([-0-9.]+)\" "
                               "y=\"[-0-9.]+\" width=\"([-0-9.]+)\""));
  const double right = std::stod(frame[1].str()) + std::stod(frame[2].str());
  const std::regex label(
      "<text x=\"([-0-9.]+)\" y=\"[-0-9.]+\" text-anchor=\"middle\">"
      "(-?[0-9.]+)</text>");
  std::vector<std::pair<double, double>> ticks;  // pixel, value
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
       it != std::sregex_iterator(); ++it) {
    ticks.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
  }
  if (ticks.size() < 2) return 0.0;
  const auto [p0, v0] = ticks.front();
  const auto [p1, v1] = ticks.back();
  return v1 + (right - p1) * (v1 - v0) / (p1 - p0);
}

// Every text of a picture as a reader sees it: the contents of its text
// elements in order, unescaped, joined by blanks, so that a caption line
// broken to fit the picture reads whole again.
inline std::string readText(const std::string& svg) {
  std::string all;
  const std::regex text("<text[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
       it != std::sregex_iterator(); ++it) {
    std::string content = (*it)[1].str();
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
      for (std::size_t at = content.find(entity); at != std::string::npos;
           at = content.find(entity, at + 1)) {
        content.replace(at, std::string(entity).size(), plain);
      }
    }
    if (!all.empty()) all += ' ';
    all += content;
  }
  return all;
}

}  // namespace gregorian
