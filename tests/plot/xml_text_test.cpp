/*
 * Tests escaped, which turns any byte string into XML character data. A table pins the exact
 * output for markup characters, control bytes and malformed UTF-8. A random test feeds 20000 byte
 * strings of up to 64 bytes through escaped and checks each result with a separate validator.
 */
#include "plot/xml_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace gregorian::plot {
namespace xml_text_test {

struct Case {
  const char* label;
  std::string input;
  std::string expected;
};

// A malformed sequence gets one replacement for each of its bytes, so the overlong, surrogate and
// out-of-range rows yield as many replacements as they have input bytes. A well-formed but
// disallowed character, such as the C1 control or U+FFFE, gets a single replacement.
TEST(XmlTextTest, EscapesMarkupControlsAndBrokenUtf8) {
  const Case kCases[] = {
      {"plain", "Axis tilt 82.41", "Axis tilt 82.41"},
      {"markup", "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
      {"tab and line feed stay", "a\tb\nc", "a\tb\nc"},
      {"carriage return", "a\rb", "a&#13;b"},
      {"NUL", std::string("a\0b", 3),
       "a\xe2\x90\x80"
       "b"},
      {"C0 control", "\x01\x1f", "\xe2\x90\x81\xe2\x90\x9f"},
      {"DEL", "\x7f", "\xe2\x90\xa1"},
      {"two-byte", "\xc3\xa9", "\xc3\xa9"},
      {"three-byte", "\xe2\x82\xac", "\xe2\x82\xac"},
      {"four-byte", "\xf0\x9d\x84\x9e", "\xf0\x9d\x84\x9e"},
      {"lone continuation", "\x80", "\xef\xbf\xbd"},
      {"truncated at the end", "a\xc3", "a\xef\xbf\xbd"},
      {"truncated before ASCII", "\xe2\x82z", "\xef\xbf\xbd\xef\xbf\xbdz"},
      {"overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"overlong three-byte", "\xe0\x80\xaf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80",
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"C1 control", "\xc2\x85", "\xef\xbf\xbd"},
      {"U+FFFE", "\xef\xbf\xbe", "\xef\xbf\xbd"},
      {"U+FFFD stays", "\xef\xbf\xbd", "\xef\xbf\xbd"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(escaped(c.input), c.expected);
  }
}

// An independent reading of the output: valid UTF-8 whose characters are all
// in the XML 1.0 Char production, with no markup character left bare.
bool isWellFormedCharacterData(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    std::uint32_t c = 0;
    std::size_t n = 0;
    if (b < 0x80) {
      c = b;
      n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      n = 4;
    } else {
      // A continuation byte, or a byte of 0xF8 or above, cannot begin a character.
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto cb = static_cast<std::uint8_t>(s[i + k]);
      if ((cb & 0xC0) != 0x80) return false;
      c = (c << 6) | (cb & 0x3F);
    }
    // Indexed by sequence length: the smallest code point that needs that many bytes, so a shorter
    // encoding counts as overlong. Index 0 is never used.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[n]) return false;
    const bool xmlChar = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!xmlChar || c == '<' || c == '>' || c == '"' || c == '\'') return false;
    if (c == '&') {
      // An ampersand must begin one of the six references that escaped emits, and an accepted
      // reference is skipped whole.
      const std::size_t end = s.find(';', i);
      if (end == std::string::npos) return false;
      const std::string entity = s.substr(i, end + 1 - i);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" &&
          entity != "&quot;" && entity != "&#39;" && entity != "&#13;") {
        return false;
      }
      i = end + 1;
      continue;
    }
    i += n;
  }
  return true;
}

TEST(XmlTextTest, AnyBytesGiveWellFormedCharacterData) {
  // A fixed seed makes failures repeatable, and lengths start at zero, so the empty string is
  // among the inputs.
  std::mt19937 random(14);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 64);
  for (int trial = 0; trial < 20000; ++trial) {
    std::string input;
    for (int k = length(random); k > 0; --k) input += static_cast<char>(byte(random));
    const std::string output = escaped(input);
    ASSERT_TRUE(isWellFormedCharacterData(output)) << "trial " << trial;
  }
}

}  // namespace xml_text_test
}  // namespace gregorian::plot
