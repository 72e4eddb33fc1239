/*
 * Escapes text for SVG content and attribute values. appendEscaped decodes the input as UTF-8 one
 * sequence at a time and writes U+FFFD for each invalid byte. It writes the five markup characters
 * as entities and maps other control characters to visible symbols or U+FFFD. Other valid
 * characters pass through as their original bytes, and escaped wraps appendEscaped to build a
 * fresh string.
 */
#include "plot/xml_text.h"

#include <cstdint>

namespace gregorian::plot {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes the sequence starting at text[i]: its code point and length, or
// length 0 when the bytes there are not valid UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
struct Decoded {
  char32_t code;
  std::size_t length;
};

Decoded decode(std::string_view text, std::size_t i) {
  // Bytes past the end read as 0, which is no continuation byte, so a sequence cut off by the end
  // of the text is invalid.
  const auto byte = [&](std::size_t k) -> std::uint8_t {
    return i + k < text.size() ? static_cast<std::uint8_t>(text[i + k]) : 0;
  };
  const auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  // Leads 0xC0 and 0xC1 are excluded because they can only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF && continuation(1)) {
    return {static_cast<char32_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F)), 2};
  }
  if (lead >= 0xE0 && lead <= 0xEF && continuation(1) && continuation(2)) {
    const char32_t c = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    // For example, E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong.
    if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return {c, 3};
    return {0, 0};
  }
  if (lead >= 0xF0 && lead <= 0xF4 && continuation(1) && continuation(2) &&
      continuation(3)) {
    const char32_t c = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) |
                       ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    if (c >= 0x10000 && c <= 0x10FFFF) return {c, 4};
  }
  return {0, 0};
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const Decoded d = decode(text, i);
    if (d.length == 0) {
      appendUtf8(out, kReplacement);
      // Only one byte is skipped, so decoding resumes at the next byte; a broken three-byte
      // sequence gives one U+FFFD per bad byte.
      ++i;
      continue;
    }
    i += d.length;
    const char32_t c = d.code;
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\t':
      case '\n':
        out += static_cast<char>(c);
        break;
      case '\r':
        // A carriage return becomes a character reference because XML parsers turn a literal CR,
        // or CR LF, into a line feed.
        out += "&#13;";
        break;
      default:
        if (c < 0x20) {
          // For example, U+0001 becomes U+2401, its symbol among the control pictures.
          appendUtf8(out, kControlPictures + c);
        } else if (c == 0x7F) {
          appendUtf8(out, kDeletePicture);
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) {
          appendUtf8(out, kReplacement);
        } else if (d.length == 1) {
          out += static_cast<char>(c);
        } else {
          // Copies the bytes that decode validated instead of encoding the code point again.
          out.append(text.substr(i - d.length, d.length));
        }
    }
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  // No case writes fewer bytes than it reads, so the input size is a lower bound on the output.
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

}  // namespace gregorian::plot
