#pragma once
// The SVG elements the pictures are made of, appended as text: numbers with
// two decimals (a hundredth of a pixel), every text and attribute value
// escaped.

#include <string>
#include <string_view>

#include "plot/thinning.h"

namespace gregorian::plot {

void appendNumber(std::string& out, double v);
void appendAttribute(std::string& out, const char* name, double v);
void appendAttribute(std::string& out, const char* name, std::string_view v);

void appendLine(std::string& out, Point a, Point b);
void appendDot(std::string& out, Point centre, double radius);
// Nothing for fewer than two points.
void appendPolyline(std::string& out, const Polyline& points);

enum class Anchor { Start, Middle, End };

struct TextStyle {
  Anchor anchor = Anchor::Start;
  double fontSize = 12.0;  // pixels; the picture's default size is not written
  bool bold = false;
  bool vertical = false;      // rotated to read upwards about its anchor point
  std::string_view colour;    // empty for the picture's text colour
  std::string_view cssClass;  // empty for none
};

void appendText(std::string& out, Point at, std::string_view content,
                const TextStyle& style = {});

// Styles that differ from the default in one or two ways.
TextStyle anchored(Anchor anchor);
TextStyle upright(Anchor anchor);  // vertical, reading upwards
TextStyle coloured(std::string_view colour);
TextStyle boldAt(double fontSize);

}  // namespace gregorian::plot
