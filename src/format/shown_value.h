#pragma once
// A value as a warning or a refusal shows it: the shortest text that reads
// back as the same value (a float as a float: 0.1f is "0.1"), and values
// that are not finite as the reports show them.

#include <charconv>
#include <cmath>
#include <string>

namespace gregorian {

template <typename Real>
std::string shownValue(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace gregorian
