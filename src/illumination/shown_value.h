#pragma once
// A parameter of a feed law as a warning or a refusal shows it.

#include <charconv>
#include <cmath>
#include <string>

namespace gregorian {

// The shortest text that reads back as the value; non-finite values as the
// reports show them.
inline std::string shownValue(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0.0 ? "-Infinity" : "Infinity";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace gregorian
