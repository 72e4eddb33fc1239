#include "plot/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace gregorian::plot {

namespace {

// The shortest form of a double takes at most 24 characters; a fixed form
// up to 309 digits, a sign, a point and kMaxDecimals decimals.
constexpr int kMaxDecimals = 20;
constexpr int kBufferSize = 400;

template <typename... Format>
void append(std::string& out, auto value, Format... format) {
  char buffer[kBufferSize];
  const auto result = std::to_chars(buffer, buffer + kBufferSize, value, format...);
  if (result.ec == std::errc{}) out.append(buffer, result.ptr);
}

}  // namespace

// A NaN reads "nan" whatever its sign bit, so that every CSV writes the
// values that are not finite one way: nan, inf and -inf.
void appendShortest(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  append(out, value);
}

void appendShortest(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  append(out, value);
}

void appendFixed(std::string& out, double value, int decimals) {
  const int clamped =
      decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
  append(out, value, std::chars_format::fixed, clamped);
}

void appendScientific(std::string& out, double value, int decimals) {
  const int clamped =
      decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
  append(out, value, std::chars_format::scientific, clamped);
}

std::string fixedText(double value, int decimals) {
  std::string text;
  appendFixed(text, value, decimals);
  return text;
}

std::string shownFixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0 ? "Infinity" : "-Infinity";
  std::string text = fixedText(value, decimals);
  if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace gregorian::plot
