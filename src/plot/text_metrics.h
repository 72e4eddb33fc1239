#pragma once
// The room a text takes in a picture, estimated without font metrics: the
// SVG names only "sans-serif", and whichever face the viewer picks must fit
// the room reserved for it.

#include <string_view>

namespace gregorian::plot {

// Advance width in pixels of text at fontSize pixels: per character the
// advance of DejaVu Sans (the widest of the common sans-serif faces; Liberation
// Sans and Arial are narrower), rounded up by class, plus 5 %. Counts code
// points, not bytes.
double textWidth(std::string_view text, double fontSize);

// How far a line of text reaches above and below its baseline, as fractions
// of the font size: the ascent of capitals and digits and the descent of
// g, p and y, with room for accents and parentheses.
inline constexpr double kAscent = 0.82;
inline constexpr double kDescent = 0.26;

}  // namespace gregorian::plot
