#include "format/fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace gregorian {

namespace {

// Every field is rendered from the exact binary value of the float, m * 2^e,
// with integer arithmetic only (no printf, no locale, no allocation). Two
// methods:
// - F fields with d <= 11 whose value times 10^d fits 64 bits (every F field
//   of the program's tables short of overflow): m * 10^d shifted by e, the
//   bits shifted out compared with one half;
// - everything else (E fields, long or huge F fields): the exact decimal
//   expansion of m * 2^e, at most 112 digits, rounded on its digits.
// Both round to nearest with exact halves to even, as printf does on the
// same binary value; the tests compare them with printf value by value.

constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// A finite float as sign and magnitude m * 2^e, m < 2^24 (0 for zero).
struct Binary {
  bool negative;
  std::uint32_t m;
  int e;
};

Binary split(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  const std::uint32_t fraction = bits & 0x7fffffu;
  if (biased == 0) return {negative, fraction, -149};  // zero and subnormals
  return {negative, fraction | 0x800000u, static_cast<int>(biased) - 150};
}

int decimalDigits(std::uint64_t n) {
  // bit width * log10(2), then one comparison settles the power of ten.
  const int guess = (std::bit_width(n | 1) * 1233) >> 12;
  return guess + (n >= kPow10[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// Writes the last `count` decimal digits of n so that they end before p,
// two at a time, and drops them from n; returns where they begin.
char* writeDigitsBackwards(char* p, std::uint64_t& n, int count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (; count >= 2; count -= 2) {
    const auto pair = static_cast<std::size_t>(n % 100) * 2;
    n /= 100;
    p -= 2;
    p[0] = kPairs[pair];
    p[1] = kPairs[pair + 1];
  }
  if (count == 1) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return p;
}

// The exact decimal value of a float: 0.D1 D2 ... Dn x 10^point, Dn non-zero,
// n = 0 for zero. m * 5^149 < 2^371 has at most 112 digits.
struct Decimal {
  static constexpr int kMaxDigits = 112;
  std::array<std::uint8_t, kMaxDigits> digit;
  int count = 0;
  int point = 0;

  // The digit of index k counted from the first significant one; zeros
  // beyond both ends.
  int at(int k) const {
    return k >= 0 && k < count ? digit[static_cast<std::size_t>(k)] : 0;
  }
};

// m * 2^e exactly: for e < 0 it is (m * 5^-e) / 10^-e, so the digits are
// those of the integer m * 5^-e, computed in 32-bit limbs.
Decimal exactDecimal(std::uint32_t m, int e) {
  Decimal x;
  if (m == 0) return x;
  constexpr std::size_t kLimbs = 12;  // 384 bits
  std::array<std::uint32_t, kLimbs> limb{};
  std::size_t size = 1;
  limb[0] = m;
  auto multiply = [&](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint64_t t = std::uint64_t{limb[i]} * factor + carry;
      limb[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limb[size++] = static_cast<std::uint32_t>(carry);
  };
  int fractionDigits = 0;
  if (e >= 0) {
    for (; e >= 31; e -= 31) multiply(std::uint32_t{1} << 31);
    multiply(std::uint32_t{1} << e);
  } else {
    fractionDigits = -e;
    constexpr std::uint32_t kFivePow13 = 1220703125;
    int k = -e;
    for (; k >= 13; k -= 13) multiply(kFivePow13);
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    multiply(rest);
  }

  // Nine digits at a time, least significant chunk first.
  constexpr std::uint32_t kChunk = 1000000000;
  std::array<std::uint32_t, 14> chunk{};
  std::size_t chunks = 0;
  while (size > 0) {
    std::uint64_t remainder = 0;
    for (std::size_t i = size; i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | limb[i];
      limb[i] = static_cast<std::uint32_t>(current / kChunk);
      remainder = current % kChunk;
    }
    chunk[chunks++] = static_cast<std::uint32_t>(remainder);
    while (size > 0 && limb[size - 1] == 0) --size;
  }

  // Written from the last digit back, so that every division is by 10.
  x.count = decimalDigits(chunk[chunks - 1]) + 9 * static_cast<int>(chunks - 1);
  std::size_t k = static_cast<std::size_t>(x.count);
  for (std::size_t c = 0; c < chunks; ++c) {
    std::uint32_t v = chunk[c];
    const bool top = c + 1 == chunks;
    for (int i = 0; i < 9 && (!top || v > 0); ++i) {
      x.digit[--k] = static_cast<std::uint8_t>(v % 10);
      v /= 10;
    }
  }
  x.point = x.count - fractionDigits;
  while (x.digit[static_cast<std::size_t>(x.count - 1)] == 0) --x.count;
  return x;
}

// Keeps the first `keep` significant digits, rounding the exact value to
// nearest with halves to even; the value may become zero or gain a digit.
void roundDecimal(Decimal& x, int keep) {
  if (keep >= x.count) return;
  if (keep < 0) {  // below half a unit of the kept place
    x.count = 0;
    return;
  }
  const int next = x.at(keep);
  const bool exactHalf = next == 5 && x.count == keep + 1;
  const bool keptOdd = keep > 0 && x.at(keep - 1) % 2 == 1;
  const bool up = next > 5 || (next == 5 && (!exactHalf || keptOdd));
  x.count = keep;
  if (up) {
    int k = keep - 1;
    for (; k >= 0 && x.digit[static_cast<std::size_t>(k)] == 9; --k) {
      x.digit[static_cast<std::size_t>(k)] = 0;
    }
    if (k >= 0) {
      ++x.digit[static_cast<std::size_t>(k)];
    } else {  // 99.9 -> 100: the carry makes a new leading digit
      x.digit[0] = 1;
      x.count = 1;
      ++x.point;
    }
  }
  while (x.count > 0 && x.digit[static_cast<std::size_t>(x.count - 1)] == 0) --x.count;
}

// The field's w characters appended to the line as blanks, for the text to
// be written right-aligned over them.
char* grow(std::string& out, int w) {
  const std::size_t at = out.size();
  out.append(static_cast<std::size_t>(w), ' ');
  return out.data() + at;
}

void fillStars(char* field, int w) {
  std::memset(field, '*', static_cast<std::size_t>(w));
}

void placeRight(char* field, int w, std::string_view text) {
  if (static_cast<int>(text.size()) > w) {
    fillStars(field, w);
    return;
  }
  std::memcpy(field + w - text.size(), text.data(), text.size());
}

// Infinities and NaNs: the full word when it fits, "Inf" when only that fits,
// asterisks otherwise.
void renderNonFinite(char* field, float value, int w) {
  const bool nan = std::isnan(value);
  std::string_view word = nan ? "NaN" : value < 0.0f ? "-Infinity" : "Infinity";
  if (static_cast<int>(word.size()) > w && !nan) word = value < 0.0f ? "-Inf" : "Inf";
  placeRight(field, w, word);
}

// Writes "E", the sign and at least two digits of the exponent backwards,
// ending before p (a float never needs a third digit).
char* writeExponentBackwards(char* p, int exponent) {
  int magnitude = exponent < 0 ? -exponent : exponent;
  int written = 0;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++written;
  } while (magnitude > 0 || written < 2);
  *--p = exponent < 0 ? '-' : '+';
  *--p = 'E';
  return p;
}

int exponentLength(int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  return 2 + std::max(2, decimalDigits(static_cast<std::uint64_t>(magnitude)));
}

// "0." with no mantissa digit holds no value at all.
void requireMantissaDigit(int d) {
  if (d < 1) throw std::logic_error("E field without mantissa digits");
}

// The text of an F field: an optional sign, the integer digits (or a single
// "0", which goes first when the field is too narrow), the point, d digits.
struct FixedShape {
  bool sign;
  bool zero;  // a "0" stands for an integer part of zero
  int length;
};

// False when even the shortest text does not fit. A negative value that
// rounded to zero is shown unsigned.
bool fixedShape(int w, int d, bool negative, bool nonZero, int intDigits,
                FixedShape& shape) {
  shape.sign = negative && nonZero;
  shape.zero = intDigits == 0;
  shape.length = (shape.sign ? 1 : 0) + std::max(intDigits, 1) + 1 + d;
  if (shape.length > w && shape.zero) {
    shape.zero = false;
    --shape.length;
  }
  return shape.length <= w;
}

// Largest d for which m * 10^d < 2^61 for every m < 2^24: the product fits
// 64 bits, and a shift by 64 or more bits leaves less than a half.
constexpr int kFastFixedDigits = 11;

// n = |value| * 10^d rounded half to even, when it fits 64 bits.
bool scaledFixed(std::uint32_t m, int e, int d, std::uint64_t& n) {
  if (d > kFastFixedDigits) return false;
  const std::uint64_t p = m * kPow10[static_cast<std::size_t>(d)];
  if (e >= 0) {
    if (p != 0 && e >= std::countl_zero(p)) return false;
    n = p << e;
    return true;
  }
  const int s = -e;
  if (s >= 64) {  // p < 2^61 is less than half of 2^s
    n = 0;
    return true;
  }
  const std::uint64_t q = p >> s;
  const std::uint64_t r = p & ((std::uint64_t{1} << s) - 1);
  const std::uint64_t half = std::uint64_t{1} << (s - 1);
  n = q + ((r > half || (r == half && (q & 1) != 0)) ? 1 : 0);
  return true;
}

void renderFixedScaled(char* field, int w, int d, bool negative, std::uint64_t n) {
  const int digits = decimalDigits(n);
  const int intDigits = digits > d ? digits - d : 0;
  FixedShape shape;
  if (!fixedShape(w, d, negative, n != 0, intDigits, shape)) {
    fillStars(field, w);
    return;
  }
  char* p = field + w;
  p = writeDigitsBackwards(p, n, d);
  *--p = '.';
  if (intDigits > 0) {
    p = writeDigitsBackwards(p, n, intDigits);
  } else if (shape.zero) {
    *--p = '0';
  }
  if (shape.sign) *--p = '-';
}

// Any d and any magnitude, from the exact decimal digits.
void renderFixedExact(char* field, int w, int d, const Binary& b) {
  Decimal x = exactDecimal(b.m, b.e);
  roundDecimal(x, x.point + d);
  const bool nonZero = x.count > 0;
  const int intDigits = nonZero && x.point > 0 ? x.point : 0;
  FixedShape shape;
  if (!fixedShape(w, d, b.negative, nonZero, intDigits, shape)) {
    fillStars(field, w);
    return;
  }
  // The digit worth 10^-i after the point has index point - 1 + i.
  char* p = field + w;
  for (int i = d; i >= 1; --i) *--p = static_cast<char>('0' + x.at(x.point - 1 + i));
  *--p = '.';
  for (int k = intDigits - 1; k >= 0; --k) *--p = static_cast<char>('0' + x.at(k));
  if (intDigits == 0 && shape.zero) *--p = '0';
  if (shape.sign) *--p = '-';
}

}  // namespace

void writeFixed(char* field, float value, int w, int d) {
  if (!std::isfinite(value)) {
    renderNonFinite(field, value, w);
    return;
  }
  const Binary b = split(value);
  std::uint64_t n = 0;
  if (scaledFixed(b.m, b.e, d, n)) {
    renderFixedScaled(field, w, d, b.negative, n);
  } else {
    renderFixedExact(field, w, d, b);
  }
}

void writeExponent(char* field, float value, int w, int d) {
  if (!std::isfinite(value)) {
    renderNonFinite(field, value, w);
    return;
  }
  requireMantissaDigit(d);
  const Binary b = split(value);
  Decimal x = exactDecimal(b.m, b.e);
  roundDecimal(x, d);  // d significant digits stay non-zero
  const bool nonZero = x.count > 0;
  const bool sign = b.negative && nonZero;
  const int exponent = nonZero ? x.point : 0;
  int length = (sign ? 1 : 0) + 2 + d + exponentLength(exponent);
  bool zero = true;
  if (length > w) {
    zero = false;
    --length;
  }
  if (length > w) {
    fillStars(field, w);
    return;
  }
  char* p = writeExponentBackwards(field + w, exponent);
  for (int k = d - 1; k >= 0; --k) *--p = static_cast<char>('0' + x.at(k));
  *--p = '.';
  if (zero) *--p = '0';
  if (sign) *--p = '-';
}

void writeScaledExponent(char* field, float value, int w, int d) {
  if (!std::isfinite(value)) {
    renderNonFinite(field, value, w);
    return;
  }
  const Binary b = split(value);
  Decimal x = exactDecimal(b.m, b.e);
  roundDecimal(x, d + 1);
  const bool nonZero = x.count > 0;
  const bool sign = b.negative && nonZero;
  const int exponent = nonZero ? x.point - 1 : 0;
  const int length = (sign ? 1 : 0) + 2 + d + exponentLength(exponent);
  if (length > w) {
    fillStars(field, w);
    return;
  }
  char* p = writeExponentBackwards(field + w, exponent);
  for (int k = d; k >= 1; --k) *--p = static_cast<char>('0' + x.at(k));
  *--p = '.';
  *--p = static_cast<char>('0' + x.at(0));
  if (sign) *--p = '-';
}

void writeInteger(char* field, std::int32_t value, int w) {
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, value);
  placeRight(field, w,
             std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void writeText(char* field, std::string_view text, int w) {
  if (static_cast<int>(text.size()) >= w) {
    std::memcpy(field, text.data(), static_cast<std::size_t>(w));
  } else {
    std::memcpy(field + w - text.size(), text.data(), text.size());
  }
}

void appendFixed(std::string& out, float value, int w, int d) {
  if (w > 0) writeFixed(grow(out, w), value, w, d);
}

void appendExponent(std::string& out, float value, int w, int d) {
  if (std::isfinite(value)) requireMantissaDigit(d);
  if (w > 0) writeExponent(grow(out, w), value, w, d);
}

void appendScaledExponent(std::string& out, float value, int w, int d) {
  if (w > 0) writeScaledExponent(grow(out, w), value, w, d);
}

void appendInteger(std::string& out, std::int32_t value, int w) {
  if (w > 0) writeInteger(grow(out, w), value, w);
}

void appendText(std::string& out, std::string_view text, int w) {
  if (w > 0) writeText(grow(out, w), text, w);
}

}  // namespace gregorian
