#include "format/fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace gregorian {

namespace {

// printf into a string sized for the result, so that long fields keep every
// digit (a float has up to 39 integer digits; d is the layout's to choose).
template <typename... Args>
std::string printed(const char* format, Args... args) {
  std::string text(64, '\0');
  int n = std::snprintf(text.data(), text.size() + 1, format, args...);
  if (n > static_cast<int>(text.size())) {
    text.resize(static_cast<std::size_t>(n));
    n = std::snprintf(text.data(), text.size() + 1, format, args...);
  }
  text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return text;
}

void appendRightAligned(std::string& out, std::string_view text, int w) {
  if (static_cast<int>(text.size()) > w) {
    out.append(static_cast<std::size_t>(w > 0 ? w : 0), '*');
    return;
  }
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out.append(text);
}

// Infinities and NaNs: the full word when it fits, "Inf" when only that fits,
// asterisks otherwise.
void appendNonFinite(std::string& out, float value, int w) {
  std::string_view word = std::isnan(value) ? "NaN"
                          : value < 0.0f    ? "-Infinity"
                                            : "Infinity";
  if (static_cast<int>(word.size()) > w && !std::isnan(value)) {
    word = value < 0.0f ? "-Inf" : "Inf";
  }
  appendRightAligned(out, word, w);
}

// A minus sign in front of digits that are all zero marks a negative value
// that rounded to zero; such a value is shown unsigned.
void dropSignOfZero(std::string& text) {
  if (text.empty() || text[0] != '-') return;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'E') break;
    if (c >= '1' && c <= '9') return;
  }
  text.erase(0, 1);
}

// Drops the optional zero before the point ("0.5" -> ".5", "-0.5" -> "-.5").
void dropLeadingZero(std::string& text) {
  const std::size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() > at + 1 && text[at] == '0' && text[at + 1] == '.') {
    text.erase(at, 1);
  }
}

}  // namespace

void appendFixed(std::string& out, float value, int w, int d) {
  if (!std::isfinite(value)) {
    appendNonFinite(out, value, w);
    return;
  }
  // The widening is exact, so the rounding is that of the single-precision
  // value itself; printf rounds exact halves to even.
  std::string text = printed("%#.*f", d, static_cast<double>(value));
  dropSignOfZero(text);
  if (static_cast<int>(text.size()) > w) dropLeadingZero(text);
  appendRightAligned(out, text, w);
}

void appendExponent(std::string& out, float value, int w, int d) {
  if (!std::isfinite(value)) {
    appendNonFinite(out, value, w);
    return;
  }
  // "0." with no mantissa digit holds no value at all.
  if (d < 1) throw std::logic_error("E field without mantissa digits");
  std::string text;
  if (value == 0.0f) {
    text = "0." + std::string(static_cast<std::size_t>(d), '0') + "E+00";
  } else {
    // d significant digits as d.ddd, then shifted behind "0." with the
    // exponent raised by one.
    const std::string mantissa =
        printed("%.*E", d - 1, static_cast<double>(std::fabs(value)));
    std::string digits;
    const char* p = mantissa.c_str();
    for (; *p != 'E'; ++p) {
      if (*p != '.') digits.push_back(*p);
    }
    const int exponent = std::atoi(p + 1) + 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    text = (value < 0.0f ? "-0." : "0.") + digits + tail;
  }
  if (static_cast<int>(text.size()) > w) dropLeadingZero(text);
  appendRightAligned(out, text, w);
}

void appendScaledExponent(std::string& out, float value, int w, int d) {
  if (!std::isfinite(value)) {
    appendNonFinite(out, value, w);
    return;
  }
  // '#' keeps the point when d is 0 (5.E+00).
  std::string text = printed("%#.*E", d, static_cast<double>(value));
  dropSignOfZero(text);
  appendRightAligned(out, text, w);
}

void appendInteger(std::string& out, std::int32_t value, int w) {
  appendRightAligned(out, std::to_string(value), w);
}

void appendText(std::string& out, std::string_view text, int w) {
  if (static_cast<int>(text.size()) >= w) {
    out.append(text.substr(0, static_cast<std::size_t>(w)));
  } else {
    out.append(static_cast<std::size_t>(w) - text.size(), ' ');
    out.append(text);
  }
}

}  // namespace gregorian
