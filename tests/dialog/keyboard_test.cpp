/*
 * Tests the Keyboard reader, which takes answers from an istream one line at a time: NYES gives
 * yes/no codes, readNumbers fills float and int32 slots, and readName and readLine return text.
 * Each test builds a Keyboard over an istringstream, usually with a null hook, and makes one or
 * more reads. It then checks the value read and, through unread, the text still left in the
 * stream, because every read must consume whole lines and leave the following line untouched. Bad
 * input, end of input and overlong lines must throw FatalError. Its message must name the problem,
 * the item being read and "standard input".
 */
#include "dialog/keyboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace gregorian {
namespace keyboard_test {

// What the keyboard has not consumed: where the next read starts.
std::string unread(std::istream& in) {
  // istreambuf_iterator reads from the stream buffer itself, so blanks and line ends are kept. An
  // empty result means the keyboard consumed the whole input.
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

// As the cases show, the first of y, s, j, d (giving 1) or n (giving -1) found in the first 20
// characters decides the answer, in either case. No such letter there gives 0. For example, "any"
// gives -1 because its n comes before its y.
TEST(NyesTest, AnswerCodes) {
  struct Case {
    const char* label;
    const char* line;
    int expected;
  };
  const Case kCases[] = {
      {"yes", "yes", 1},
      {"si", "si", 1},
      {"ja", "ja", 1},
      {"da", "da", 1},
      {"upper case Y", "Y", 1},
      {"upper case S", "S", 1},
      {"upper case D", "D", 1},
      {"upper case J", "J", 1},
      {"yes after leading blanks", "   yes", 1},
      {"yes after other characters", "1. ok, yes", 1},
      {"carriage return before the line end", "yes\r", 1},
      {"no", "no", -1},
      {"upper case N", "NO", -1},
      {"any: the n comes first", "any", -1},
      {"oui: none of the letters", "oui", 0},
      {"ok: none of the letters", "ok", 0},
      {"empty line", "", 0},
      {"blank line", "     ", 0},
      {"y as the 20th character", "                   y", 1},
      {"y after the 20th character", "                    y", 0},
      {"n after the 20th character", "xxxxxxxxxxxxxxxxxxxxn", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // The extra "next" line lets the unread check prove that only the answer line was taken. This
    // also holds for the empty and blank answers.
    std::istringstream in(std::string(c.line) + "\nnext\n");
    // A null hook means nothing runs before each line is read.
    Keyboard keyboard(in, nullptr);
    EXPECT_EQ(NYES(keyboard), c.expected);
    EXPECT_EQ(unread(in), "next\n");  // exactly one line consumed
  }
}

// Expected values are the float literals of the same decimals: the compiler
// and the reader must both give the nearest float. The unread text shows that
// the rest of the last line read is discarded.
TEST(ReadNumbersTest, RealsInFreeForm) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // 1 + 2^-24 is the midpoint between 1 and 1 + 2^-23; this decimal lies
  // 1e-31 above it. Through double it would first round to the midpoint and
  // then to even, 1; straight to float it is 1 + 2^-23.
  const char* kAboveMidpoint = "1.0000000596046447753906250000001";
  // This is the float just above 1, which the reader must produce for kAboveMidpoint.
  const float kOnePlusUlp = std::nextafter(1.0f, 2.0f);
  struct Case {
    const char* label;
    std::string input;
    int count;
    std::vector<float> expected;
    const char* rest;
  };
  // Each case gives the input, the number of slots to fill (1 or 3), their expected values and the
  // text that must remain. An empty rest means the reader consumed all of the input.
  const Case kCases[] = {
      {"integer digits", "2\n", 1, {2.0f}, ""},
      {"decimal point", "2.5\n", 1, {2.5f}, ""},
      {"negative", "-30\n", 1, {-30.0f}, ""},
      {"explicit plus, no leading digit", "+.5\n", 1, {0.5f}, ""},
      {"trailing point", "5.\n", 1, {5.0f}, ""},
      {"exponent E", "1.5E3\n", 1, {1500.0f}, ""},
      {"exponent e", "1.5e3\n", 1, {1500.0f}, ""},
      {"exponent D", "1.5D3\n", 1, {1500.0f}, ""},
      {"exponent d with sign", "-1.5d-3\n", 1, {-1.5e-3f}, ""},
      {"exponent with plus", "-.25E+2\n", 1, {-25.0f}, ""},
      {"nearest float of 0.1", "0.1\n", 1, {0.1f}, ""},
      {"no double rounding", std::string(kAboveMidpoint) + "\n", 1, {kOnePlusUlp}, ""},
      {"beyond the float range", "1e39\n", 1, {kInf}, ""},
      {"beyond the float range, negative", "-1E39\n", 1, {-kInf}, ""},
      {"tiny value to the nearest denormal",
       "1e-45\n",
       1,
       {std::numeric_limits<float>::denorm_min()},
       ""},
      {"last line without terminator", "7", 1, {7.0f}, ""},
      {"second number on the line discarded", "10 20\nnext\n", 1, {10.0f}, "next\n"},
      {"blanks around the value", "   4.5   \nnext\n", 1, {4.5f}, "next\n"},
      {"carriage return before the line end", "2.5\r\nnext\n", 1, {2.5f}, "next\n"},
      {"blank lines passed over", "\n   \n\t\n 7\nnext\n", 1, {7.0f}, "next\n"},
      {"commas", "1,2,3\nnext\n", 3, {1.0f, 2.0f, 3.0f}, "next\n"},
      {"commas with blanks", "1 , 2 ,3\nnext\n", 3, {1.0f, 2.0f, 3.0f}, "next\n"},
      {"two commas are one separator", "1,,2 3\nnext\n", 3, {1.0f, 2.0f, 3.0f}, "next\n"},
      {"blanks", "0 12 2\nnext\n", 3, {0.0f, 12.0f, 2.0f}, "next\n"},
      {"one value per line", "1\n2\n3\nnext\n", 3, {1.0f, 2.0f, 3.0f}, "next\n"},
      {"over lines, blank line between",
       "1\n\n2 3\nnext\n",
       3,
       {1.0f, 2.0f, 3.0f},
       "next\n"},
      {"over lines, rest of the last line discarded",
       "1 2\n3 4\nnext\n",
       3,
       {1.0f, 2.0f, 3.0f},
       "next\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::istringstream in(c.input);
    Keyboard keyboard(in, nullptr);
    // The -1 fill makes a slot that was never written show up as a mismatch.
    float v[3] = {-1.0f, -1.0f, -1.0f};
    if (c.count == 1) keyboard.readNumbers("value", {v[0]});
    // One call fills all three slots, reading further lines as needed, as in "1\n2\n3". It then
    // drops whatever is left on the last line it read; in "1 2\n3 4", the 4 is lost.
    if (c.count == 3) keyboard.readNumbers("values", {v[0], v[1], v[2]});
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(v[i], c.expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(unread(in), c.rest);
  }
}

// Int32 slots accept a sign and leading zeros, and cover the full range down to the minimum,
// -2147483648.
TEST(ReadNumbersTest, Integers) {
  struct Case {
    const char* label;
    const char* input;
    std::int32_t expected;
  };
  const Case kCases[] = {
      {"digits", "3\n", 3},
      {"explicit plus", "+5\n", 5},
      {"negative", "-5\n", -5},
      {"leading zeros", "007\n", 7},
      {"largest 32-bit", "2147483647\n", 2147483647},
      {"lowest 32-bit", "-2147483648\n", std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::istringstream in(c.input);
    Keyboard keyboard(in, nullptr);
    std::int32_t n = 0;
    keyboard.readNumbers("choice", {n});
    EXPECT_EQ(n, c.expected);
  }

  // Integer and real slots in one list.
  std::istringstream in("3, 2.5\n");
  Keyboard keyboard(in, nullptr);
  std::int32_t code = 0;
  float value = 0.0f;
  // Each slot's own type decides how its token is parsed, so 3 goes to an int32 and 2.5 to a float
  // in one call.
  keyboard.readNumbers("code and value", {code, value});
  EXPECT_EQ(code, 3);
  EXPECT_EQ(value, 2.5f);
}

// The message names the failure, the token, what was being read and the
// source, so that one line on standard error says it all.
TEST(ReadNumbersTest, UnreadableTokensAreFatal) {
  struct Case {
    const char* label;
    const char* token;
    bool integer;
  };
  // All of these must be rejected. They include forms that std::strtof would accept, such as
  // "inf", "nan" and "0x10", and integer tokens with a point, an exponent or a value outside 32
  // bits.
  const Case kCases[] = {
      {"letters", "abc", false},
      {"inf", "inf", false},
      {"nan", "nan", false},
      {"hexadecimal", "0x10", false},
      {"repeat count", "3*1", false},
      {"slash", "/", false},
      {"value ended by a slash", "5/", false},
      {"lone plus", "+", false},
      {"lone minus", "-", false},
      {"lone point", ".", false},
      {"exponent without digits", "1.5E", false},
      {"exponent sign without digits", "1.5e-", false},
      {"two points", "1.2.3", false},
      {"trailing letters", "1e5x", false},
      {"two signs", "--1", false},
      {"exponent letter Q", "1.5Q3", false},
      {"integer with a point", "2.0", true},
      {"integer with a trailing point", "2.", true},
      {"integer with an exponent", "1e3", true},
      {"integer with a D exponent", "1D3", true},
      {"integer beyond 32 bits", "2147483648", true},
      {"integer below 32 bits", "-2147483649", true},
      {"integer far beyond 32 bits", "99999999999", true},
      {"integer with two signs", "+-5", true},
      {"integer lone minus", "-", true},
      {"integer letters", "x", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // The leading blanks and the trailing " 1" check two things: the bad token is cut out on its
    // own, and the message quotes only that token, not the whole line.
    std::istringstream in(std::string("  ") + c.token + " 1\n");
    Keyboard keyboard(in, nullptr);
    float real = 0.0f;
    std::int32_t integer = 0;
    try {
      if (c.integer) {
        keyboard.readNumbers("sweep choice", {integer});
      } else {
        keyboard.readNumbers("focal length", {real});
      }
      // This line is reached only if the read returned without throwing.
      ADD_FAILURE() << "no error for " << c.token;
    } catch (const FatalError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("unreadable"), std::string::npos) << message;
      EXPECT_NE(message.find(std::string("\"") + c.token + "\""), std::string::npos)
          << message;
      EXPECT_NE(message.find(c.integer ? "sweep choice" : "focal length"),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("standard input"), std::string::npos) << message;
    }
  }
}

// A NUL or an escape byte typed into a number must neither cut the message
// short nor reach the terminal raw.
TEST(ReadNumbersTest, ControlBytesAreEscapedInTheMessage) {
  // The explicit length of 8 is needed. The const char* constructor would stop at the embedded
  // NUL, but here all eight bytes are kept: 1, NUL, a, ESC, [, 2, J and the line end.
  std::istringstream in(std::string("1\0a\x1b[2J\n", 8));
  Keyboard keyboard(in, nullptr);
  float real = 0.0f;
  try {
    keyboard.readNumbers("focal length", {real});
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    // The message must show the NUL as \x00 and the escape byte as \x1b, while the printable bytes
    // stay as they are.
    EXPECT_EQ(
        std::string(e.what()),
        "unreadable number \"1\\x00a\\x1b[2J\" for the focal length (standard input)");
  }
}

TEST(KeyboardTest, EndOfInputIsFatal) {
  struct Case {
    const char* label;
    const char* input;
    // The what code chooses the read: 0 and 1 call readNumbers with one or three slots, 2 calls
    // NYES, and any other value calls readName.
    int what;  // 0 one number, 1 three numbers, 2 yes/no, 3 name
  };
  // In "list ends early", the input runs out after two of the three slots are filled.
  const Case kCases[] = {
      {"number, empty input", "", 0},
      {"number, only blank lines", "\n   \n", 0},
      {"list ends early", "1 2\n", 1},
      {"yes/no answer", "", 2},
      {"file name", "", 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::istringstream in(c.input);
    Keyboard keyboard(in, nullptr);
    float v[3] = {};
    try {
      switch (c.what) {
        case 0:
          keyboard.readNumbers("main diameter", {v[0]});
          break;
        case 1:
          keyboard.readNumbers("main diameter", {v[0], v[1], v[2]});
          break;
        case 2:
          NYES(keyboard);
          break;
        default:
          keyboard.readName("main diameter");
          break;
      }
      ADD_FAILURE() << "no error at end of input";
    } catch (const FatalError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("end of input"), std::string::npos) << message;
      // NYES is given no item name, so the yes/no message is not checked for one.
      if (c.what != 2) {
        EXPECT_NE(message.find("main diameter"), std::string::npos) << message;
      }
      EXPECT_NE(message.find("standard input"), std::string::npos) << message;
    }
  }
}

// Endless input without a line end: reading must stop at the limit instead of
// growing a line until memory runs out.
class EndlessDigits : public std::streambuf {
 protected:
  // Each time the get area runs out, it is refilled with 4096 '1' characters. The stream therefore
  // never reaches a line end or end of file.
  int_type underflow() override {
    buffer_.assign(4096, '1');
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    // underflow must return the next character without consuming it, which here is the first
    // character of the new buffer.
    return traits_type::to_int_type('1');
  }

 private:
  // The buffer is a member so that the pointers passed to setg stay valid after underflow returns.
  std::string buffer_;
};

TEST(KeyboardTest, OverlongLinesAreFatal) {
  EndlessDigits endless;
  std::istream endlessIn(&endless);
  Keyboard endlessKeyboard(endlessIn, nullptr);
  float value = 0.0f;
  // This call can return only if the reader stops at its length limit instead of growing the line
  // without end.
  EXPECT_THROW(endlessKeyboard.readNumbers("focal length", {value}), FatalError);

  // The cases show that kMaxLineLength counts only the characters of the line. A trailing carriage
  // return and the line end are not counted.
  const std::string longest(kMaxLineLength, '7');
  struct Case {
    const char* label;
    std::string input;
    bool fatal;
  };
  // Exactly kMaxLineLength characters are accepted and one more is fatal, whether or not the line
  // is terminated.
  const Case kCases[] = {
      {"at the limit", longest + "\n", false},
      {"at the limit with a carriage return", longest + "\r\n", false},
      {"one character beyond", longest + "7\n", true},
      {"one character beyond without terminator", longest + "7", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::istringstream in(c.input);
    Keyboard keyboard(in, nullptr);
    if (c.fatal) {
      try {
        keyboard.readLine("file name");
        ADD_FAILURE() << "no error";
      } catch (const FatalError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("longer than"), std::string::npos) << message;
        EXPECT_NE(message.find("file name"), std::string::npos) << message;
        EXPECT_NE(message.find("standard input"), std::string::npos) << message;
      }
    } else {
      EXPECT_EQ(keyboard.readLine("file name"), longest);
    }
  }
}

// The hook flushes the console and the log: it must run before each line is
// taken, so it sees the next unread character every time.
TEST(KeyboardTest, FlushHookRunsBeforeEveryRead) {
  // A worked trace: the first readNumbers takes "\n", "  \n" and "5 6\n", so the hook sees '\n', '
  // ' and '5'. The 6 is discarded. The later reads see '7', 'y' and ' ', which builds "\n 57y ".
  std::istringstream in("\n  \n5 6\n7\nyes\n name \n");
  std::string seen;
  // sgetc peeks at the next character without consuming it, so the hook does not change what is
  // read.
  Keyboard keyboard(in, [&] { seen.push_back(static_cast<char>(in.rdbuf()->sgetc())); });
  float a = 0.0f;
  float b = 0.0f;
  keyboard.readNumbers("range", {a});
  EXPECT_EQ(seen, "\n 5");
  keyboard.readNumbers("range", {b});
  EXPECT_EQ(seen, "\n 57");
  EXPECT_EQ(NYES(keyboard), 1);
  // Leading blanks in a name are kept.
  EXPECT_EQ(keyboard.readName("log file name"), " name");
  EXPECT_EQ(seen, "\n 57y ");
}

TEST(KeyboardTest, FileNames) {
  // The name is 86 characters long, more than 70, and must come back whole.
  const std::string longName = std::string(75, 'd') + "/report.log";
  struct Case {
    const char* label;
    std::string line;
    std::string expected;
  };
  const Case kCases[] = {
      {"plain", "report.log", "report.log"},
      {"leading blanks kept, trailing removed", "  report.log   ", "  report.log"},
      {"inner blanks kept", "my report.log ", "my report.log"},
      {"carriage return dropped", "report.log\r", "report.log"},
      {"longer than 70 characters kept whole", longName, longName},
      {"blank line", "    ", ""},
      {"empty line", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::istringstream in(c.line + "\n");
    Keyboard keyboard(in, nullptr);
    EXPECT_EQ(keyboard.readName("log file name"), c.expected);
  }
}

}  // namespace keyboard_test
}  // namespace gregorian
