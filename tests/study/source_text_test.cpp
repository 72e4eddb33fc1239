#include "study/source_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gregorian {
namespace source_text_test {

TEST(NumberTokenAtTest, FindsTheTokenAtAParserPosition) {
  struct Case {
    const char* label;
    std::string_view text;
    std::uint32_t line;
    std::uint32_t column;
    std::string_view expected;
  };
  const Case kCases[] = {
      {"first line", "a = 540\n", 1, 5, "540"},
      {"ends at a comma", "r = [0, 1.5e3, 2]\n", 1, 9, "1.5e3"},
      {"ends at a bracket", "r = [0, 1, -2]\n", 1, 12, "-2"},
      {"ends at a brace", "t = { x = 7}\n", 1, 11, "7"},
      {"ends at a comment", "a = 12#dB\n", 1, 5, "12"},
      {"keeps underscores and letters", "a = 1_800\nb = 0x1F\n", 2, 5, "0x1F"},
      {"third line", "a = 1\n\nc = +4.5\n", 3, 5, "+4.5"},
      {"carriage return line ends", "a = 1\r\nb = 25\r\n", 2, 5, "25"},
      // The parser counts code points: "é" is one column, two bytes.
      {"after a multibyte character", "t = { f = \"é\", n = 42 }\n", 1, 20, "42"},
      // A byte order mark is not part of the first line's columns.
      {"after a byte order mark",
       "\xEF\xBB\xBF"
       "a = 9\n",
       1, 5, "9"},
      {"line past the end", "a = 1\n", 3, 1, ""},
      {"column past the line", "a = 1\nb = 2\n", 1, 9, ""},
      {"no position", "a = 1\n", 0, 0, ""},
      {"column at the line's end", "a = 1\nb = 2\n", 1, 6, ""},
      {"no line end at the end", "a = 1\nb = 25", 2, 5, "25"},
      {"empty text", "", 1, 1, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SourceText(c.text).numberTokenAt(c.line, c.column), c.expected);
  }
}

// A line of other characters than ASCII is read from the mark nearest each
// column: every number of a long such line, at every column, the one that
// stands there, and a column past the line nothing.
TEST(NumberTokenAtTest, FindsEveryTokenOfALongLineOfOtherCharacters) {
  std::string line = "r = [";
  std::vector<std::pair<std::uint32_t, std::string>> expected;
  std::uint32_t column = 6;
  for (int i = 0; i < 300; ++i) {
    const std::string number = std::to_string(i * 7) + ".5";
    expected.emplace_back(column, number);
    line += number + ", \"\u00e9\u20ac\", ";  // two characters of 2 and 3 bytes
    column += static_cast<std::uint32_t>(number.size()) + 8;
  }
  line += "]";
  const std::string text = "a = 1\n" + line + "\nb = \"\u00e9\" # 2\n";
  const SourceText source(text);
  for (const auto& [at, number] : expected) {
    SCOPED_TRACE(at);
    EXPECT_EQ(source.numberTokenAt(2, at), number);
  }
  EXPECT_EQ(source.numberTokenAt(2, column), "");  // the closing bracket
  EXPECT_EQ(source.numberTokenAt(2, column + 1), "");
  EXPECT_EQ(source.numberTokenAt(2, column + 200), "");
  EXPECT_EQ(source.numberTokenAt(1, 5), "1");
}

}  // namespace source_text_test
}  // namespace gregorian
