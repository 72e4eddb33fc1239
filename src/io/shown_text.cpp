#include "io/shown_text.h"

namespace gregorian {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The length of the UTF-8 sequence at the start of text and its code point;
// 0 when none starts there: a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF or a sequence cut short.
std::size_t sequenceAt(std::string_view text, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  // The range the second byte must lie in rules out overlong forms,
  // surrogates and code points past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  char32_t value = lead & (0xff >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
    value = (value << 6) | (byte(i) & 0x3f);
  }
  codePoint = value;
  return length;
}

// C0 and C1 controls and DEL: each can start a terminal's escape sequence or
// end a message early. The bidirectional controls reorder what follows them
// on the screen: a name with U+202E shows its end backwards, "cod.exe" as
// "exe.doc".
bool isControl(char32_t codePoint) {
  const bool bidirectional = codePoint == 0x061c || codePoint == 0x200e ||
                             codePoint == 0x200f ||
                             (codePoint >= 0x202a && codePoint <= 0x202e) ||
                             (codePoint >= 0x2066 && codePoint <= 0x2069);
  return codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f) || bidirectional;
}

void appendEscaped(std::string& out, std::string_view bytes) {
  constexpr const char* kHex = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
}

}  // namespace

std::string shownText(std::string_view text, std::size_t shown) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t codePoint = 0;
    const std::size_t length = sequenceAt(text.substr(at), codePoint);
    // A byte that starts no character is shown, escaped, on its own.
    const std::size_t taken = length == 0 ? 1 : length;
    if (at + taken > shown) break;
    const std::string_view character = text.substr(at, taken);
    if (length == 0 || isControl(codePoint)) {
      appendEscaped(out, character);
    } else {
      out += character;
    }
    at += taken;
  }
  if (at < text.size()) out.append("...");
  return out;
}

}  // namespace gregorian
