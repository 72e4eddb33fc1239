/*
 * Appends SVG elements to a string as text: every number goes through appendNumber with two fixed
 * decimals, and every string attribute or text content goes through appendEscaped. appendText
 * writes only the attributes that a TextStyle changes from its defaults. The style helpers each
 * start from a default TextStyle, so the result differs in just the fields they set.
 */
#include "plot/svg_writer.h"

#include "plot/numbers.h"
#include "plot/xml_text.h"

namespace gregorian::plot {

namespace {

// Must equal the default fontSize in TextStyle, so that a default style writes no font-size
// attribute and the picture's own size applies.
constexpr double kDefaultFontSize = 12.0;

}  // namespace

void appendNumber(std::string& out, double v) { appendFixed(out, v, 2); }

void appendAttribute(std::string& out, const char* name, double v) {
  out += ' ';
  out += name;
  out += "=\"";
  appendNumber(out, v);
  out += '"';
}

void appendAttribute(std::string& out, const char* name, std::string_view v) {
  out += ' ';
  out += name;
  out += "=\"";
  appendEscaped(out, v);
  out += '"';
}

void appendLine(std::string& out, Point a, Point b) {
  out += "<line";
  appendAttribute(out, "x1", a.x);
  appendAttribute(out, "y1", a.y);
  appendAttribute(out, "x2", b.x);
  appendAttribute(out, "y2", b.y);
  out += "/>\n";
}

void appendDot(std::string& out, Point centre, double radius) {
  out += "<circle";
  appendAttribute(out, "cx", centre.x);
  appendAttribute(out, "cy", centre.y);
  appendAttribute(out, "r", radius);
  out += "/>\n";
}

void appendPolyline(std::string& out, const Polyline& points) {
  if (points.size() < 2) return;
  out += "<polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out += ' ';
    appendNumber(out, points[i].x);
    out += ',';
    appendNumber(out, points[i].y);
  }
  out += "\"/>\n";
}

void appendText(std::string& out, Point at, std::string_view content,
                const TextStyle& style) {
  out += "<text";
  // The class name is escaped like any other attribute value, so a caller may pass arbitrary text.
  if (!style.cssClass.empty()) appendAttribute(out, "class", style.cssClass);
  appendAttribute(out, "x", at.x);
  appendAttribute(out, "y", at.y);
  if (style.anchor == Anchor::Middle) out += " text-anchor=\"middle\"";
  if (style.anchor == Anchor::End) out += " text-anchor=\"end\"";
  // An exact comparison: only a size of exactly 12.0 is left out, and any other value, however
  // close, is written.
  if (style.fontSize != kDefaultFontSize)
    appendAttribute(out, "font-size", style.fontSize);
  if (style.bold) out += " font-weight=\"bold\"";
  if (!style.colour.empty()) appendAttribute(out, "fill", style.colour);
  // The rotation is about the anchor point itself, so x and y stay the text's position, matching
  // the quarter turn about `at` that textBox assumes.
  if (style.vertical) {
    out += " transform=\"rotate(-90 ";
    appendNumber(out, at.x);
    out += ' ';
    appendNumber(out, at.y);
    out += ")\"";
  }
  out += '>';
  appendEscaped(out, content);
  out += "</text>\n";
}

TextStyle anchored(Anchor anchor) {
  TextStyle style;
  style.anchor = anchor;
  return style;
}

TextStyle upright(Anchor anchor) {
  TextStyle style = anchored(anchor);
  style.vertical = true;
  return style;
}

TextStyle coloured(std::string_view colour) {
  TextStyle style;
  // The style keeps a view of the caller's string, not a copy, so that string must outlive every
  // use of the style.
  style.colour = colour;
  return style;
}

TextStyle boldAt(double fontSize) {
  TextStyle style;
  style.fontSize = fontSize;
  style.bold = true;
  return style;
}

}  // namespace gregorian::plot
