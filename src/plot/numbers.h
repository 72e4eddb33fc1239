#pragma once
// Numbers as text for pictures and their data files, independent of the
// locale: std::to_chars throughout.

#include <string>

namespace gregorian::plot {

// The shortest text that reads back to the same value (std::to_chars without
// a format). A float is written as a float: 0.1f gives "0.1", not the
// digits of its double widening. Non-finite values give "inf", "-inf" or
// "nan".
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);

// value with a fixed number of decimals, rounded correctly from its binary
// value.
void appendFixed(std::string& out, double value, int decimals);
std::string fixedText(double value, int decimals);

// value with a fixed number of decimals as a report shows it: "NaN",
// "Infinity" and "-Infinity" for values that are not finite, and no sign on
// a value that rounds to zero ("0.000", never "-0.000").
std::string shownFixed(double value, int decimals);

// value in scientific notation with decimals digits after the point.
void appendScientific(std::string& out, double value, int decimals);

}  // namespace gregorian::plot
