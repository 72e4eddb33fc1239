#include "io/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace gregorian {
namespace shown_text_test {

// Typed text reaches standard error and, at a terminal, the console: no byte
// of it may start a terminal's control sequence, and what is valid text stays
// readable as typed.
TEST(ShownTextTest, EscapesControlsAndBytesThatAreNotText) {
  struct Case {
    const char* label;
    std::string typed;
    std::string shown;
  };
  const Case kCases[] = {
      {"C0 escape", "\x1b[2J", "\\x1b[2J"},
      {"DEL", "a\x7f", "a\\x7f"},
      {"a lone CSI byte",
       "a\x9b"
       "2J",
       "a\\x9b2J"},
      {"CSI as a character (U+009B)",
       "a\xc2\x9b"
       "2J",
       "a\\xc2\\x9b2J"},
      {"first and last C1 control", "\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},
      {"first character past the controls (U+00A0)", "\xc2\xa0", "\xc2\xa0"},
      {"letters whose last byte is 0x9b", "\xc4\x9b\xc5\x9b", "\xc4\x9b\xc5\x9b"},
      {"three- and four-byte characters", "\xe2\x82\xac \xf0\x9f\x98\x80",
       "\xe2\x82\xac \xf0\x9f\x98\x80"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"sequence cut short", "x\xe2\x82", "x\\xe2\\x82"},
      {"continuation without a lead", "\x80x", "\\x80x"},
      {"right-to-left override (U+202E)", "a\xe2\x80\xaegpj.exe",
       "a\\xe2\\x80\\xaegpj.exe"},
      {"first and last embedding (U+202A, U+202E)", "\xe2\x80\xaa\xe2\x80\xae",
       "\\xe2\\x80\\xaa\\xe2\\x80\\xae"},
      {"first and last isolate (U+2066, U+2069)", "\xe2\x81\xa6\xe2\x81\xa9",
       "\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
      {"marks (U+200E, U+200F, U+061C)", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c",
       "\\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9c"},
      {"beside the controls (U+2029, U+202F, U+2065)",
       "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(shownText(c.typed, 80), c.shown);
  }
}

// Shortening never cuts a character in two: one that does not fit whole is
// left out with the rest.
TEST(ShownTextTest, ShortensOnCharacterBoundaries) {
  struct Case {
    const char* label;
    std::string typed;
    std::size_t limit;
    std::string shown;
  };
  const Case kCases[] = {
      {"fits exactly", "abc\xc4\x9b", 5, "abc\xc4\x9b"},
      {"a two-byte letter across the limit", "abcd\xc4\x9bx", 5, "abcd..."},
      {"a four-byte character across the limit", "ab\xf0\x9f\x98\x80", 5, "ab..."},
      {"an escaped byte counts once", "\x1b\x1b\x1b", 2, "\\x1b\\x1b..."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(shownText(c.typed, c.limit), c.shown);
  }
}

}  // namespace shown_text_test
}  // namespace gregorian
