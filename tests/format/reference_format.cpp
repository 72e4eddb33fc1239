#include "format/reference_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace gregorian::reference {

namespace {

// printf into a string sized for the result, so that long fields keep every
// digit (a float has up to 39 integer digits; d is the layout's to choose).
template <typename... Args>
std::string printed(const char* format, Args... args) {
  std::string text(64, '\0');
  // snprintf gets size()+1 because std::string keeps room for a terminator after data(), so a
  // 64-character result fits on the first pass.
  int n = std::snprintf(text.data(), text.size() + 1, format, args...);
  // n is the full length needed; a longer result, such as the 102 characters of F110.100, is
  // printed again into a string resized to n.
  if (n > static_cast<int>(text.size())) {
    text.resize(static_cast<std::size_t>(n));
    n = std::snprintf(text.data(), text.size() + 1, format, args...);
  }
  // A negative n, a printf error, leaves an empty string.
  text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return text;
}

void appendRightAligned(std::string& out, std::string_view text, int w) {
  // Too long: w asterisks, or none when w is not positive, e.g. -1000 in I4 gives "****".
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
  // NaN has no short form; in F7.2 "Infinity" (8 characters) becomes "Inf".
  if (static_cast<int>(word.size()) > w && !std::isnan(value)) {
    word = value < 0.0f ? "-Inf" : "Inf";
  }
  appendRightAligned(out, word, w);
}

// A minus sign in front of digits that are all zero marks a negative value
// that rounded to zero; such a value is shown unsigned.
void dropSignOfZero(std::string& text) {
  if (text.empty() || text[0] != '-') return;
  // The scan stops at 'E' so that exponent digits do not count: "-0.00" becomes "0.00" and
  // "-0.000000E+00" becomes "0.000000E+00".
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
  // Only a zero directly before the point is dropped; "10.5" stays as it is.
  if (text.size() > at + 1 && text[at] == '0' && text[at + 1] == '.') {
    text.erase(at, 1);
  }
}

}  // namespace

std::string fixedText(float value, int d) {
  // The widening is exact, so the rounding is that of the single-precision
  // value itself; printf rounds exact halves to even.
  std::string text = printed("%#.*f", d, static_cast<double>(value));
  dropSignOfZero(text);
  return text;
}

void appendFixedText(std::string& out, std::string text, int w) {
  // The zero goes only when the full text is too long: 0.5 in F4.3 turns "0.500" into ".500",
  // while F5.3 keeps "0.500".
  if (static_cast<int>(text.size()) > w) dropLeadingZero(text);
  appendRightAligned(out, text, w);
}

void appendFixed(std::string& out, float value, int w, int d) {
  if (!std::isfinite(value)) {
    appendNonFinite(out, value, w);
    return;
  }
  appendFixedText(out, fixedText(value, d), w);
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
    // Built directly, since the shift below would turn the zero exponent E+00 into E+01.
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
    // %02d keeps two exponent digits: E+02, E-37.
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
  // Integers are never cut; one too wide for w becomes asterisks.
  appendRightAligned(out, std::to_string(value), w);
}

void appendText(std::string& out, std::string_view text, int w) {
  // Text longer than w keeps its first w characters instead of asterisks; shorter text is
  // right-aligned.
  if (static_cast<int>(text.size()) >= w) {
    out.append(text.substr(0, static_cast<std::size_t>(w)));
  } else {
    out.append(static_cast<std::size_t>(w) - text.size(), ' ');
    out.append(text);
  }
}

namespace {

// Holds the cursor pos_ into the layout and next_ over the values; each renderRecord call builds
// one walker and runs it once.
class LayoutWalker {
 public:
  LayoutWalker(std::string& out, std::string_view layout,
               std::initializer_list<FieldValue> values)
      : out_(out), layout_(layout), next_(values.begin()), end_(values.end()) {}

  void run() {
    // Set by '$': any item after it fails, and it suppresses the final line end.
    bool open = false;
    while (skipSeparators()) {
      if (open) fail("'$' must end the layout");
      const char c = layout_[pos_];
      if (c == '\'') {
        literal();
      } else if (c == '/') {
        out_.push_back('\n');
        ++pos_;
      } else if (c == '$') {
        open = true;
        ++pos_;
      } else {
        descriptor();
      }
    }
    // Missing values are caught in take; surplus values only show once the whole layout has been
    // read.
    if (next_ != end_) fail("more values than fields");
    if (!open) out_.push_back('\n');
  }

 private:
  [[noreturn]] void fail(const char* why) const {
    throw std::logic_error(std::string("layout \"") + std::string(layout_) +
                           "\": " + why);
  }

  bool skipSeparators() {
    // Blanks and commas only separate items.
    while (pos_ < layout_.size() && (layout_[pos_] == ' ' || layout_[pos_] == ',')) {
      ++pos_;
    }
    return pos_ < layout_.size();
  }

  void literal() {
    ++pos_;
    for (;;) {
      if (pos_ >= layout_.size()) fail("unterminated literal");
      const char c = layout_[pos_++];
      if (c == '\'') {
        // A doubled quote writes one quote and stays in the literal: "''quoted''" gives 'quoted'.
        if (pos_ < layout_.size() && layout_[pos_] == '\'') {
          out_.push_back('\'');
          ++pos_;
          continue;
        }
        return;
      }
      out_.push_back(c);
    }
  }

  // Reads an unsigned decimal number; -1 when there is none. Counts and
  // widths beyond any line's length are typing errors in the layout.
  int number() {
    constexpr int kLargest = 9999;
    int value = -1;
    while (pos_ < layout_.size() &&
           std::isdigit(static_cast<unsigned char>(layout_[pos_]))) {
      // The -1 sentinel becomes 0 at the first digit; checking after each digit keeps value at
      // most 99999 and far from int overflow.
      value = (value < 0 ? 0 : value * 10) + (layout_[pos_] - '0');
      if (value > kLargest) fail("number too large");
      ++pos_;
    }
    return value;
  }

  char letter() {
    if (pos_ >= layout_.size()) fail("descriptor expected");
    // toupper makes descriptor letters case-insensitive.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(layout_[pos_++])));
  }

  const FieldValue& take(FieldValue::Kind kind) {
    if (next_ == end_) fail("fewer values than fields");
    const FieldValue& v = *next_++;
    // Kinds must match exactly; an integer is never converted for a real field.
    if (v.kind != kind) fail("value of the wrong kind for its field");
    return v;
  }

  void descriptor() {
    // A number before the letter is a repeat count; -1 means none and becomes 1 below, e.g. "3I4"
    // writes three fields.
    int count = number();
    char kind = letter();
    bool scaled = false;
    // In 1PE13.6 the first number is the scale factor, then an optional repeat count precedes E.
    if (kind == 'P') {
      if (count != 1) fail("only 1P is supported");
      scaled = true;
      count = number();
      kind = letter();
      if (kind != 'E') fail("1P applies to E only");
    }
    if (count < 0) count = 1;
    if (kind != 'F' && kind != 'E' && kind != 'I' && kind != 'A' && kind != 'X') {
      fail("unknown descriptor");
    }
    if (kind == 'X') {
      // For X the count is the number of blanks and no width follows: "4X" writes four spaces.
      out_.append(static_cast<std::size_t>(count), ' ');
      return;
    }
    const int w = number();
    if (w < 1) fail("field width expected");
    int d = 0;
    if (kind == 'F' || kind == 'E') {
      if (pos_ >= layout_.size() || layout_[pos_] != '.') fail("'.d' expected");
      ++pos_;
      d = number();
      if (d < 0) fail("digit count expected");
      // d=0 is allowed for 1PE, which still prints "5.E+00", but plain E would have no mantissa
      // digit.
      if (kind == 'E' && !scaled && d == 0) fail("E needs a mantissa digit");
    }
    // Each repetition takes its own value with the same w and d.
    for (int i = 0; i < count; ++i) {
      switch (kind) {
        case 'F':
          appendFixed(out_, take(FieldValue::Kind::Real).real, w, d);
          break;
        case 'E':
          if (scaled) {
            appendScaledExponent(out_, take(FieldValue::Kind::Real).real, w, d);
          } else {
            appendExponent(out_, take(FieldValue::Kind::Real).real, w, d);
          }
          break;
        case 'I':
          appendInteger(out_, take(FieldValue::Kind::Integer).integer, w);
          break;
        default:  // A
          appendText(out_, take(FieldValue::Kind::Text).text, w);
          break;
      }
    }
  }

  std::string& out_;
  std::string_view layout_;
  std::size_t pos_ = 0;
  // Point into the caller's initializer_list, valid only while renderRecord runs.
  const FieldValue* next_;
  const FieldValue* end_;
};

}  // namespace

void renderRecord(std::string& out, std::string_view layout,
                  std::initializer_list<FieldValue> values) {
  LayoutWalker(out, layout, values).run();
}

}  // namespace gregorian::reference
