#pragma once
// Renders one value into a fixed-width field. Every rounding, sign, overflow
// and non-finite decision of the program's output is made here. Reals are
// rounded from their exact binary value to nearest, exact halves to even.
//
// Each append function appends exactly w characters to `out` (nothing when
// w < 1) and allocates only when `out` has to grow, so a line string reused
// from row to row stops allocating once it has grown. Each write function
// writes the same field in place, over w >= 1 characters at `field` that
// hold blanks (a line laid out beforehand), and allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace gregorian {

// Fw.d: fixed point, d digits after the point, right-aligned in w.
void appendFixed(std::string& out, float value, int w, int d);
// Ew.d: 0.ddddE+xx, d >= 1 mantissa digits after a leading "0.".
void appendExponent(std::string& out, float value, int w, int d);
// 1PEw.d: d.ddddE+xx, one non-zero digit before the point.
void appendScaledExponent(std::string& out, float value, int w, int d);
// Iw: decimal integer right-aligned in w.
void appendInteger(std::string& out, std::int32_t value, int w);
// Aw: the first w characters, or the text right-aligned in w.
void appendText(std::string& out, std::string_view text, int w);

void writeFixed(char* field, float value, int w, int d);
void writeExponent(char* field, float value, int w, int d);
void writeScaledExponent(char* field, float value, int w, int d);
void writeInteger(char* field, std::int32_t value, int w);
void writeText(char* field, std::string_view text, int w);

}  // namespace gregorian
