#pragma once
// What a picture draws, read back from its SVG text as a viewer would lay it
// out: the frames, the curves and markers as line segments in pixels, and
// the room each placed label takes.

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plot/placement.h"

namespace gregorian {

struct SvgLabel {
  std::string text;
  plot::Box box;
};

struct SvgScene {
  std::vector<plot::Box> frames;
  std::vector<plot::Segment> curves;   // the curves' polylines and dots
  std::vector<plot::Segment> markers;  // the markers' outlines
  std::vector<SvgLabel> labels;
  // Every text of the picture, labels, ticks, titles and captions alike,
  // measured as the picture placed it; and the canvas.
  std::vector<SvgLabel> texts;
  double width = 0.0;
  double height = 0.0;
  std::vector<std::string> curveColours;  // stroke of each curve group
};

inline double svgAttribute(const std::string& element, const std::string& name,
                           double otherwise = 0.0) {
  std::smatch m;
  if (!std::regex_search(element, m, std::regex(" " + name + "=\"([-0-9.]+)\""))) {
    return otherwise;
  }
  return std::strtod(m[1].str().c_str(), nullptr);
}

inline std::string svgUnescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  return text;
}

// The segments of a polyline's or polygon's points; a polygon closes.
inline void svgPoints(const std::string& element, bool closed,
                      std::vector<plot::Segment>& out) {
  std::smatch m;
  if (!std::regex_search(element, m, std::regex("points=\"([^\"]*)\""))) return;
  std::vector<plot::Point> points;
  std::istringstream in(m[1].str());
  for (std::string pair; in >> pair;) {
    const std::size_t comma = pair.find(',');
    points.push_back({std::strtod(pair.substr(0, comma).c_str(), nullptr),
                      std::strtod(pair.substr(comma + 1).c_str(), nullptr)});
  }
  for (std::size_t i = 1; i < points.size(); ++i)
    out.push_back({points[i - 1], points[i]});
  if (closed && points.size() > 2) out.push_back({points.back(), points.front()});
}

// Reads the SVG text of a picture, written one element to a line.
inline SvgScene readSvgScene(const std::string& svg) {
  SvgScene scene;
  std::istringstream in(svg);
  std::vector<plot::Segment>* group = nullptr;
  const std::regex label("<text class=\"label\"([^>]*)>([^<]*)</text>");
  const std::regex anyText("<text([^>]*)>([^<]*)</text>");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("<rect class=\"frame\"", 0) == 0) {
      const double x = svgAttribute(line, "x");
      const double y = svgAttribute(line, "y");
      scene.frames.push_back(
          {x, y, x + svgAttribute(line, "width"), y + svgAttribute(line, "height")});
    } else if (line.rfind("<g class=\"curve\"", 0) == 0) {
      group = &scene.curves;
      std::smatch m;
      if (std::regex_search(line, m, std::regex(" stroke=\"([^\"]*)\""))) {
        scene.curveColours.push_back(m[1]);
      }
    } else if (line.rfind("<g class=\"marker\"", 0) == 0) {
      group = &scene.markers;
    } else if (line == "</g>") {
      group = nullptr;
    } else if (group != nullptr) {
      if (line.find("<polyline") != std::string::npos) svgPoints(line, false, *group);
      if (line.find("<polygon") != std::string::npos) svgPoints(line, true, *group);
      if (line.find("<line") != std::string::npos) {
        group->push_back({{svgAttribute(line, "x1"), svgAttribute(line, "y1")},
                          {svgAttribute(line, "x2"), svgAttribute(line, "y2")}});
      }
      if (line.find("<circle") != std::string::npos) {
        // A dot as the two diagonals of its square.
        const double x = svgAttribute(line, "cx");
        const double y = svgAttribute(line, "cy");
        const double r = svgAttribute(line, "r");
        group->push_back({{x - r, y - r}, {x + r, y + r}});
        group->push_back({{x - r, y + r}, {x + r, y - r}});
      }
    }
    if (line.rfind("<svg ", 0) == 0 && scene.width == 0.0) {
      scene.width = svgAttribute(line, "width");
      scene.height = svgAttribute(line, "height");
    }
    const auto measured = [](const std::smatch& m) {
      const std::string attributes = m[1];
      plot::TextStyle style;
      if (attributes.find("text-anchor=\"middle\"") != std::string::npos)
        style.anchor = plot::Anchor::Middle;
      if (attributes.find("text-anchor=\"end\"") != std::string::npos)
        style.anchor = plot::Anchor::End;
      style.fontSize = svgAttribute(attributes, "font-size", 12.0);
      style.vertical = attributes.find("rotate(-90") != std::string::npos;
      const std::string text = svgUnescaped(m[2]);
      return SvgLabel{text, plot::textBox({svgAttribute(attributes, "x"),
                                           svgAttribute(attributes, "y")},
                                          text, style)};
    };
    std::smatch m;
    if (std::regex_search(line, m, label)) scene.labels.push_back(measured(m));
    if (std::regex_search(line, m, anyText)) scene.texts.push_back(measured(m));
  }
  return scene;
}

}  // namespace gregorian
