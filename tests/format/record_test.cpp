#include "format/record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace gregorian {
namespace record_test {

// A layout rendered as a string and as a RecordLayout: the two must agree.
std::string record(std::string_view layout,
                   std::initializer_list<FieldValue> values = {}) {
  std::string out;
  renderRecord(out, layout, values);
  std::string parsedOnce;
  renderRecord(parsedOnce, RecordLayout(layout), values);
  EXPECT_EQ(parsedOnce, out) << "RecordLayout of " << layout;
  return out;
}

// One field on its own, the record left open so that no line end follows.
std::string field(const std::string& descriptor, FieldValue value) {
  return record(descriptor + " $", {value});
}

// Every expected text is derived by hand from the field rules; the digits of
// values that are not exact in single precision come from python3, e.g.
//   f = lambda x: struct.unpack('f', struct.pack('f', x))[0]
//   '%.9E' % f(-0.003)  ->  '-3.000000026E-03'
// (python rounds the exact binary value, exact halves to even, as printf does).
TEST(RecordWriterTest, RealFields) {
  struct Case {
    const char* label;
    const char* descriptor;
    float value;
    const char* expected;
  };
  const Case kCases[] = {
      {"F8.3 one half", "F8.3", 0.5f, "   0.500"},
      {"F9.4 minus twelve and a quarter", "F9.4", -12.25f, " -12.2500"},
      {"F8.2 one million overflows", "F8.2", 1e6f, "********"},
      {"F10.2 one million just fits", "F10.2", 1e6f, "1000000.00"},
      {"F8.2 minus one million overflows", "F8.2", -1e6f, "********"},
      {"F9.5 one quarter", "F9.5", 0.25f, "  0.25000"},
      {"F8.2 ninety", "F8.2", 90.0f, "   90.00"},
      {"F5.3 one half keeps its zero", "F5.3", 0.5f, "0.500"},
      {"F4.3 one half drops its zero", "F4.3", 0.5f, ".500"},
      {"F5.3 minus one half drops its zero", "F5.3", -0.5f, "-.500"},
      {"F3.3 one half does not fit", "F3.3", 0.5f, "***"},
      {"F8.3 0.1f rounds its binary value", "F8.3", 0.1f, "   0.100"},
      {"F8.3 carry into a new digit", "F8.3", 99.9996f, " 100.000"},
      {"F12.1 2^24", "F12.1", 16777216.0f, "  16777216.0"},
      {"F5.0 keeps the point", "F5.0", 7.0f, "   7."},
      {"F8.2 negative rounding to zero", "F8.2", -0.001f, "    0.00"},
      {"F8.2 negative zero", "F8.2", -0.0f, "    0.00"},
      // Shown with its sign, -0.004 would need -.00 in F4.2; unsigned it fits.
      {"F4.2 negative rounding to zero fits unsigned", "F4.2", -0.004f, "0.00"},
      {"F8.2 0.125 half to even, down", "F8.2", 0.125f, "    0.12"},
      {"F8.2 0.375 half to even, up", "F8.2", 0.375f, "    0.38"},
      {"F8.2 -0.125 half to even", "F8.2", -0.125f, "   -0.12"},
      {"F6.0 2.5 half to even", "F6.0", 2.5f, "    2."},
      {"F6.0 3.5 half to even", "F6.0", 3.5f, "    4."},
      {"F110.100 long field, every digit", "F110.100", 0.5f,
       "        "
       "0.5000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000"},
      {"E18.10 twelve and a half", "E18.10", 12.5f, "  0.1250000000E+02"},
      {"E18.10 minus three thousandths from its float", "E18.10", -0.003f,
       " -0.3000000026E-02"},
      {"E18.10 zero", "E18.10", 0.0f, "  0.0000000000E+00"},
      {"E18.10 negative zero", "E18.10", -0.0f, "  0.0000000000E+00"},
      {"E10.3 one", "E10.3", 1.0f, " 0.100E+01"},
      {"E9.3 one fills the field", "E9.3", 1.0f, "0.100E+01"},
      {"E8.3 one drops its zero", "E8.3", 1.0f, ".100E+01"},
      {"E8.3 minus one does not fit", "E8.3", -1.0f, "********"},
      {"E10.3 rounding carries into the exponent", "E10.3", 0.99996f, " 0.100E+01"},
      {"E8.2 0.125 half to even", "E8.2", 0.125f, "0.12E+00"},
      {"E12.4 smallest normal float", "E12.4", 1.17549435e-38f, "  0.1175E-37"},
      {"E12.4 1e38", "E12.4", 1e38f, "  0.1000E+39"},
      {"1PE13.6 twelve and a half", "1PE13.6", 12.5f, " 1.250000E+01"},
      {"1PE13.6 zero", "1PE13.6", 0.0f, " 0.000000E+00"},
      {"1PE13.6 negative zero", "1PE13.6", -0.0f, " 0.000000E+00"},
      {"1PE13.6 minus twelve and a half", "1PE13.6", -12.5f, "-1.250000E+01"},
      {"1PE13.6 minus a thousandth", "1PE13.6", -0.001f, "-1.000000E-03"},
      {"1PE8.0 keeps the point", "1PE8.0", 5.0f, "  5.E+00"},
      {"1PE12.6 does not fit", "1PE12.6", -12.5f, "************"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(field(c.descriptor, c.value), c.expected);
  }
}

// The full word when it fits, Inf/-Inf when only that fits, asterisks below.
TEST(RecordWriterTest, NonFiniteReals) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* label;
    const char* descriptor;
    float value;
    const char* expected;
  };
  const Case kCases[] = {
      {"F12.3 infinity", "F12.3", kInf, "    Infinity"},
      {"F8.2 infinity fills the field", "F8.2", kInf, "Infinity"},
      {"F7.2 infinity shortened", "F7.2", kInf, "    Inf"},
      {"F3.1 infinity shortened, fills", "F3.1", kInf, "Inf"},
      {"F2.1 infinity does not fit", "F2.1", kInf, "**"},
      {"F9.2 minus infinity fills the field", "F9.2", -kInf, "-Infinity"},
      {"F8.2 minus infinity shortened", "F8.2", -kInf, "    -Inf"},
      {"F4.1 minus infinity shortened, fills", "F4.1", -kInf, "-Inf"},
      {"F3.1 minus infinity does not fit", "F3.1", -kInf, "***"},
      {"F8.2 NaN", "F8.2", kNaN, "     NaN"},
      {"F3.1 NaN fills the field", "F3.1", kNaN, "NaN"},
      {"F2.1 NaN does not fit", "F2.1", kNaN, "**"},
      {"F8.2 NaN with its sign bit set", "F8.2", -kNaN, "     NaN"},
      {"E18.10 infinity", "E18.10", kInf, "          Infinity"},
      {"E18.10 NaN", "E18.10", kNaN, "               NaN"},
      {"1PE13.6 minus infinity", "1PE13.6", -kInf, "    -Infinity"},
      {"1PE13.6 NaN", "1PE13.6", kNaN, "          NaN"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(field(c.descriptor, c.value), c.expected);
  }
}

TEST(RecordWriterTest, IntegerAndTextFields) {
  struct Case {
    const char* label;
    const char* descriptor;
    FieldValue value;
    const char* expected;
  };
  const Case kCases[] = {
      {"I4 positive", "I4", std::int32_t{42}, "  42"},
      {"I4 zero", "I4", std::int32_t{0}, "   0"},
      {"I4 negative", "I4", std::int32_t{-7}, "  -7"},
      {"I4 negative fills the field", "I4", std::int32_t{-999}, "-999"},
      {"I4 negative does not fit", "I4", std::int32_t{-1000}, "****"},
      {"I4 positive does not fit", "I4", std::int32_t{12345}, "****"},
      {"I11 lowest 32-bit integer", "I11", std::numeric_limits<std::int32_t>::min(),
       "-2147483648"},
      {"A3 longer text cut to its first three", "A3", "abcdef", "abc"},
      {"A3 shorter text right-aligned", "A3", "ab", " ab"},
      {"A3 text of the field's length", "A3", "abc", "abc"},
      {"A3 empty text", "A3", "", "   "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(field(c.descriptor, c.value), c.expected);
  }
}

TEST(RecordWriterTest, WholeLines) {
  EXPECT_EQ(record("' Feed Beamwidth: ' F8.2 ' Level (dB): ' F8.2", {12.5f, -10.0f}),
            " Feed Beamwidth:    12.50 Level (dB):   -10.00\n");
  // An overflowing field keeps its width: the next field stays in its columns.
  EXPECT_EQ(record("' x=' F6.2 ' y=' F6.2", {1e6f, 2.5f}), " x=****** y=  2.50\n");
  EXPECT_EQ(record("2E18.10", {12.5f, -0.003f}),
            "  0.1250000000E+02 -0.3000000026E-02\n");
  EXPECT_EQ(record("3I4", {std::int32_t{1}, std::int32_t{-22}, std::int32_t{333}}),
            "   1 -22 333\n");
  EXPECT_EQ(record("4X 1PE13.6 3X 'z'", {-0.001f}), "    -1.000000E-03   z\n");
  EXPECT_EQ(record("' ''quoted'' text'"), " 'quoted' text\n");
  EXPECT_EQ(record("' a', 'b',I2", {std::int32_t{5}}), " ab 5\n");
  EXPECT_EQ(record("' a' / ' b'"), " a\n b\n");
  EXPECT_EQ(record("/ ' b'"), "\n b\n");
  EXPECT_EQ(record("' a' /"), " a\n\n");
  EXPECT_EQ(record("' Enter F ' $"), " Enter F ");
  EXPECT_EQ(record(""), "\n");
}

// A write after a $ write continues that line; otherwise it starts a new one.
// Each destination keeps its own open line.
TEST(DestinationTest, NewLineRule) {
  std::ostringstream consoleText;
  std::ostringstream logText;
  Destination console(consoleText);
  Destination log(logText);

  console.write("' Enter F ' $");
  log.write("' result' F6.1", {1.5f});  // the open prompt is the console's only
  console.write("' Title'");            // piped answers: the title follows the prompt
  console.write("' Enter D ' $");
  console.write("/ ' Block'");  // the leading / ends the prompt line
  console.write("' a'");
  console.write("/ ' b'");  // after a closed line the / writes an empty line
  console.write(RecordLayout("' Enter Ds ' $"));
  console.write("' Enter f/D ' $");
  console.write(RecordLayout("'Stop - Program terminated.'"));

  EXPECT_EQ(consoleText.str(),
            " Enter F  Title\n"
            " Enter D \n"
            " Block\n"
            " a\n"
            "\n"
            " b\n"
            " Enter Ds  Enter f/D Stop - Program terminated.\n");
  EXPECT_EQ(logText.str(), " result   1.5\n");
}

// Layout faults belong to the calling code and must not print a wrong line.
TEST(RecordWriterTest, MalformedLayoutOrValueMismatchThrows) {
  struct Case {
    const char* label;
    const char* layout;
    std::initializer_list<FieldValue> values;
  };
  const Case kCases[] = {
      {"unterminated literal", "' abc", {}},
      {"F without .d", "F8", {1.0f}},
      {"F without digit count", "F8.", {1.0f}},
      {"E without .d", "E18", {1.0f}},
      {"E without mantissa digits", "E8.0", {1.0f}},
      {"I without width", "I", {std::int32_t{1}}},
      {"zero width", "F0.0", {1.0f}},
      {"unknown descriptor", "Q4", {1.0f}},
      {"unknown descriptor repeated no times", "0Q4", {}},
      {"stray point", "I4.2", {std::int32_t{1}}},
      {"count without descriptor", "' a' 3", {}},
      {"scale factor other than 1", "2PE13.6", {1.0f}},
      {"scale factor on F", "1PF8.3", {1.0f}},
      {"$ not last", "' a' $ ' b'", {}},
      {"width too large to hold", "99999999999X", {}},
      {"fewer values than fields", "2F8.3", {1.0f}},
      {"more values than fields", "F8.3", {1.0f, 2.0f}},
      {"value for a layout without fields", "' a'", {1.0f}},
      {"integer for a real field", "F8.3", {std::int32_t{1}}},
      {"real for an integer field", "I4", {1.0f}},
      {"integer for a text field", "A3", {std::int32_t{1}}},
      {"text for a real field", "E18.10", {"x"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::string out;
    EXPECT_THROW(renderRecord(out, c.layout, c.values), std::logic_error);
    // Parsed once, a malformed layout fails at once; a value list that does
    // not match fails before any text is written.
    out = "kept";
    EXPECT_THROW(renderRecord(out, RecordLayout(c.layout), c.values), std::logic_error);
    EXPECT_EQ(out, "kept");
  }
}

}  // namespace record_test
}  // namespace gregorian
