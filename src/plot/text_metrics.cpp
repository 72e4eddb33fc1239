#include "plot/text_metrics.h"

#include <cstdint>
#include <string_view>

namespace gregorian::plot {

namespace {

// Advances in em, close to those of DejaVu Sans, each class rounded up to
// its widest member.
constexpr double kNarrow = 0.42;    // i j l r t f I . , : ; ' ! | ( ) [ ] - / space
constexpr double kDigit = 0.64;     // 0-9
constexpr double kLower = 0.64;     // a-z apart from the narrow and wide ones
constexpr double kUpper = 0.80;     // A-Z apart from I, M and W; Greek
constexpr double kWide = 1.00;      // m w M W % @ & and anything not listed
constexpr double kOperator = 0.84;  // = + < > ~, the minus and multiplication signs
constexpr double kDegree = 0.50;
constexpr double kSafety = 1.05;

// The ASCII members of the classes that are not told by a range.
constexpr std::string_view kNarrowAscii = "ijlrtfI.,:;'!|()[] -/";
constexpr std::string_view kWideAscii = "mwMW%@&";
constexpr std::string_view kOperatorAscii = "=+<>~";
constexpr std::uint32_t kMiddleDot = 0xB7;
constexpr std::uint32_t kDegreeSign = 0xB0;
constexpr std::uint32_t kMultiplicationSign = 0xD7;
constexpr std::uint32_t kMinusSign = 0x2212;

bool among(std::uint32_t c, std::string_view ascii) {
  return c < 0x80 && ascii.find(static_cast<char>(c)) != std::string_view::npos;
}

double advance(std::uint32_t c) {
  if (among(c, kNarrowAscii) || c == kMiddleDot) return kNarrow;
  if (among(c, kWideAscii)) return kWide;
  if (among(c, kOperatorAscii) || c == kMinusSign || c == kMultiplicationSign)
    return kOperator;
  if (c == kDegreeSign) return kDegree;
  if (c >= '0' && c <= '9') return kDigit;
  if (c >= 'a' && c <= 'z') return kLower;
  if (c >= 'A' && c <= 'Z') return kUpper;
  if (c >= 0x370 && c <= 0x3FF) return kUpper;  // Greek
  return kWide;
}

}  // namespace

double textWidth(std::string_view text, double fontSize) {
  double ems = 0.0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
      c = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      c = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      length = 2;
      c = lead & 0x1Fu;
    }
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    ems += advance(c);
    i += length;
  }
  return ems * fontSize * kSafety;
}

}  // namespace gregorian::plot
