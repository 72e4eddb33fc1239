// The integer formatting of the fields against the snprintf reference
// (reference_format.h), to the byte: every exact half of the descriptors the
// program's tables use, and at least ten million values per descriptor drawn
// from raw bit patterns and from the places where fields change their text
// (rounding boundaries, overflow limits, the rounding to zero, powers of ten).
#include "format/fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "format/reference_format.h"

namespace gregorian {
namespace fields_test {

// The sanitizer build checks every stride-th value only: there each check
// costs many times more. One everywhere else.
#ifdef GREGORIAN_PROOF_STRIDE
constexpr std::uint32_t kStride = GREGORIAN_PROOF_STRIDE;
#else
constexpr std::uint32_t kStride = 1;
#endif

constexpr std::uint32_t kRandomValues = 10'000'000 / kStride;

double pow10(int k) { return std::pow(10.0, k); }

float fromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t toBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Counts the values whose text differs and keeps the first few for the
// failure message.
class Mismatches {
 public:
  void check(const std::string& descriptor, const std::string& value,
             const std::string& expected, const std::string& actual) {
    if (expected == actual) return;
    if (++count_ <= 8) {
      report_ += descriptor + " of " + value + ": reference \"" + expected +
                 "\", got \"" + actual + "\"\n";
    }
  }
  void check(const std::string& descriptor, float value, const std::string& expected,
             const std::string& actual) {
    if (expected == actual) return;
    char text[48];
    std::snprintf(text, sizeof text, "%.9g (bits %08x)", static_cast<double>(value),
                  toBits(value));
    check(descriptor, std::string(text), expected, actual);
  }
  std::uint64_t count() const { return count_; }
  const std::string& report() const { return report_; }

 private:
  std::uint64_t count_ = 0;
  std::string report_;
};

// The F descriptors of the tables by digit count: one printf of the
// reference serves every width of the same d.
struct FixedGroup {
  const char* label;
  int d;
  std::vector<int> widths;
};

const FixedGroup kFixedGroups[] = {
    {"F8.2 F9.2 F13.2", 2, {8, 9, 13}},
    {"F8.3 F9.3 F10.3 F11.3 F12.3 F16.3", 3, {8, 9, 10, 11, 12, 16}},
    {"F9.4 F12.4 F16.4", 4, {9, 12, 16}},
    {"F9.5", 5, {9}},
};

void PrintTo(const FixedGroup& g, std::ostream* os) { *os << g.label; }

class FixedChecker {
 public:
  explicit FixedChecker(const FixedGroup& group) : group_(group) {}

  void check(float value) {
    const bool finite = std::isfinite(value);
    if (finite) text_ = reference::fixedText(value, group_.d);
    for (int w : group_.widths) {
      expected_.clear();
      actual_.clear();
      if (finite) {
        reference::appendFixedText(expected_, text_, w);
      } else {
        reference::appendFixed(expected_, value, w, group_.d);
      }
      appendFixed(actual_, value, w, group_.d);
      if (expected_ != actual_) {
        mismatches_.check("F" + std::to_string(w) + "." + std::to_string(group_.d), value,
                          expected_, actual_);
      }
    }
  }

  const Mismatches& mismatches() const { return mismatches_; }

 private:
  const FixedGroup& group_;
  std::string text_;
  std::string expected_;
  std::string actual_;
  Mismatches mismatches_;
};

// The E descriptors of the tables: Ew.d shows d significant digits, 1PEw.d
// shows d + 1.
struct ExponentCase {
  const char* label;
  bool scaled;
  int w;
  int d;
  int significant;
};

const ExponentCase kExponentCases[] = {
    {"E18.10", false, 18, 10, 10},
    {"1PE13.6", true, 13, 6, 7},
};

void PrintTo(const ExponentCase& c, std::ostream* os) { *os << c.label; }

class ExponentChecker {
 public:
  explicit ExponentChecker(const ExponentCase& c) : case_(c) {}

  void check(float value) {
    expected_.clear();
    actual_.clear();
    if (case_.scaled) {
      reference::appendScaledExponent(expected_, value, case_.w, case_.d);
      appendScaledExponent(actual_, value, case_.w, case_.d);
    } else {
      reference::appendExponent(expected_, value, case_.w, case_.d);
      appendExponent(actual_, value, case_.w, case_.d);
    }
    mismatches_.check(case_.label, value, expected_, actual_);
  }

  const Mismatches& mismatches() const { return mismatches_; }

 private:
  const ExponentCase& case_;
  std::string expected_;
  std::string actual_;
  Mismatches mismatches_;
};

// Deterministic draws from raw 64-bit output: std::mt19937_64 gives the same
// sequence everywhere, which the standard's distributions do not promise.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t bits() { return engine_(); }
  // A whole number in [lo, hi].
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return lo +
           static_cast<std::int64_t>(bits() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool coin() { return (bits() & 1) != 0; }

  // A finite float of either sign whose magnitude lies between 2^lo and
  // 2^(hi + 1), every bit pattern in that range alike.
  float magnitudeBetween(int lo, int hi) {
    const auto biased = static_cast<std::uint32_t>(between(lo + 127, hi + 127));
    const auto fraction = static_cast<std::uint32_t>(bits() & 0x7fffffu);
    const std::uint32_t sign = coin() ? 0x80000000u : 0u;
    return fromBits(sign | biased << 23 | fraction);
  }

  // The float nearest to x (computed in double), moved by a few units in the
  // last place either way, with a random sign.
  float near(double x, int ulps) {
    float f = static_cast<float>(x);
    const float toward = between(0, 1) == 0 ? -std::numeric_limits<float>::infinity()
                                            : std::numeric_limits<float>::infinity();
    for (std::int64_t k = between(0, ulps); k > 0; --k) f = std::nextafter(f, toward);
    return coin() ? -f : f;
  }

 private:
  std::mt19937_64 engine_;
};

// x * 10^d has a fractional part of exactly one half when x = o / 2^(d+1)
// with o odd (o * 5^d is then odd); o < 2^24 makes x a float. Halves that
// no width of the group can show (asterisks whichever way they round) are
// left out.
std::vector<float> exactHalvesOfFixed(const FixedGroup& g) {
  const double largest = pow10(g.widths.back() - g.d - 1);
  const double end = std::min(std::ldexp(largest, g.d + 1), std::ldexp(1.0, 24));
  std::vector<float> halves;
  for (std::uint32_t o = 1; o < end; o += 2 * kStride) {
    halves.push_back(std::ldexp(static_cast<float>(o), -(g.d + 1)));
  }
  return halves;
}

class FixedProofTest : public testing::TestWithParam<FixedGroup> {};

TEST_P(FixedProofTest, EveryExactHalfAsReference) {
  FixedChecker checker(GetParam());
  for (float half : exactHalvesOfFixed(GetParam())) {
    checker.check(half);
    checker.check(-half);
  }
  EXPECT_EQ(checker.mismatches().count(), 0u) << checker.mismatches().report();
}

TEST_P(FixedProofTest, TenMillionValuesAsReference) {
  const FixedGroup& g = GetParam();
  FixedChecker checker(g);
  Draw draw(0x5eed0000u + static_cast<std::uint64_t>(g.d));
  const int widest = g.widths.back();
  const double unit = pow10(-g.d);
  for (std::uint32_t i = 0; i < kRandomValues; ++i) {
    float value = 0.0f;
    switch (i % 8) {
      case 0:  // any bit pattern: NaNs, infinities, subnormals, huge values
        value = fromBits(static_cast<std::uint32_t>(draw.bits()));
        break;
      case 1:
      case 2:  // from below half a unit to beyond the widest field
        value = draw.magnitudeBetween(-4 * g.d - 3, 4 * (widest - g.d) + 1);
        break;
      case 3:
      case 4: {  // around a rounding boundary (k + 1/2) * 10^-d
        const int digits = static_cast<int>(draw.between(1, widest - 1));
        const double k = static_cast<double>(
            draw.between(0, static_cast<std::int64_t>(pow10(digits))));
        value = draw.near((k + 0.5) * unit, 3);
        break;
      }
      case 5: {  // around a width's overflow limit, either sign
        const int w = g.widths[static_cast<std::size_t>(
            draw.between(0, static_cast<std::int64_t>(g.widths.size()) - 1))];
        const bool negative = draw.coin();
        const double limit = pow10(w - g.d - (negative ? 2 : 1)) - 0.5 * unit;
        value = std::fabs(draw.near(limit, 64));
        if (negative) value = -value;
        break;
      }
      case 6:  // around the rounding to zero and the first unit
        value = draw.near((draw.coin() ? 0.5 : 1.5) * unit, 64);
        break;
      default:  // around the decimal powers where a digit is added
        value = draw.near(
            pow10(static_cast<int>(draw.between(-g.d, widest - g.d))) - 0.5 * unit, 8);
        break;
    }
    checker.check(value);
  }
  EXPECT_EQ(checker.mismatches().count(), 0u) << checker.mismatches().report();
}

INSTANTIATE_TEST_SUITE_P(TableDescriptors, FixedProofTest,
                         testing::ValuesIn(kFixedGroups),
                         [](const testing::TestParamInfo<FixedGroup>& param) {
                           return "d" + std::to_string(param.param.d);
                         });

// Exact halves at the s-th significant digit. A float o * 2^-k (o odd, k >= 1)
// is o * 5^k / 10^k: its digits are those of o * 5^k, which end in 5, so it is
// a half exactly when o * 5^k has s + 1 digits. For k = 0 the odd integers
// ending in 5 with s + 1 digits; larger powers of two would need o >= 5 * 10^s,
// beyond 2^24 for s >= 7.
std::vector<float> exactHalvesOfSignificant(int s) {
  std::vector<float> halves;
  const auto lowest = static_cast<std::uint64_t>(pow10(s));
  const std::uint64_t highest = lowest * 10;
  std::uint64_t five = 1;  // 5^k
  for (int k = 0; five < highest; ++k, five *= 5) {
    std::uint64_t o = (lowest + five - 1) / five;
    if (o % 2 == 0) ++o;
    std::uint32_t index = 0;
    for (; o * five < highest && o < (1u << 24); o += 2) {
      if (k == 0 && o % 5 != 0) continue;
      if (index++ % kStride == 0) halves.push_back(std::ldexp(static_cast<float>(o), -k));
    }
  }
  return halves;
}

class ExponentProofTest : public testing::TestWithParam<ExponentCase> {};

TEST_P(ExponentProofTest, EveryExactHalfAsReference) {
  ExponentChecker checker(GetParam());
  const std::vector<float> halves = exactHalvesOfSignificant(GetParam().significant);
  ASSERT_FALSE(halves.empty());
  for (float half : halves) {
    checker.check(half);
    checker.check(-half);
  }
  EXPECT_EQ(checker.mismatches().count(), 0u) << checker.mismatches().report();
}

TEST_P(ExponentProofTest, TenMillionValuesAsReference) {
  const ExponentCase& c = GetParam();
  ExponentChecker checker(c);
  Draw draw(0xe0000u + static_cast<std::uint64_t>(c.significant));
  const int s = c.significant;
  for (std::uint32_t i = 0; i < kRandomValues; ++i) {
    float value = 0.0f;
    switch (i % 4) {
      case 0:  // any bit pattern: NaNs, infinities, subnormals, huge values
        value = fromBits(static_cast<std::uint32_t>(draw.bits()));
        break;
      case 1: {  // around a rounding boundary (k + 1/2) * 10^(p - s), k of s digits
        const int p = static_cast<int>(draw.between(-44, 38));
        const double k =
            static_cast<double>(draw.between(static_cast<std::int64_t>(pow10(s - 1)),
                                             static_cast<std::int64_t>(pow10(s)) - 1));
        value = draw.near((k + 0.5) * pow10(p - s), 3);
        break;
      }
      case 2:  // around a power of ten, where rounding carries into the exponent
        value = draw.near(
            pow10(static_cast<int>(draw.between(-45, 38))) * (1.0 - 0.5 * pow10(-s)), 8);
        break;
      default:  // subnormals and the smallest normals
        value = draw.magnitudeBetween(-127, -120);
        break;
    }
    checker.check(value);
  }
  EXPECT_EQ(checker.mismatches().count(), 0u) << checker.mismatches().report();
}

INSTANTIATE_TEST_SUITE_P(TableDescriptors, ExponentProofTest,
                         testing::ValuesIn(kExponentCases),
                         [](const testing::TestParamInfo<ExponentCase>& param) {
                           return std::string(param.param.scaled ? "Scaled" : "Plain") +
                                  std::to_string(param.param.significant);
                         });

TEST(IntegerProofTest, TenMillionValuesAsReference) {
  Mismatches mismatches;
  Draw draw(0x17u);
  std::string expected;
  std::string actual;
  for (int w : {4, 7}) {
    const std::string descriptor = "I" + std::to_string(w);
    const auto limit = static_cast<std::int64_t>(pow10(w));
    for (std::uint32_t i = 0; i < kRandomValues; ++i) {
      std::int32_t value = 0;
      if (i % 2 == 0) {  // any 32-bit integer
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(draw.bits()));
      } else {  // around 10^w and 10^(w-1), either sign
        const std::int64_t edge = draw.coin() ? limit : limit / 10;
        value =
            static_cast<std::int32_t>((draw.coin() ? edge : -edge) + draw.between(-3, 3));
      }
      expected.clear();
      actual.clear();
      reference::appendInteger(expected, value, w);
      appendInteger(actual, value, w);
      if (expected != actual) {
        mismatches.check(descriptor, std::to_string(value), expected, actual);
      }
    }
  }
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.report();
}

// Fields wider or narrower than the tables': digit counts beyond 64-bit
// scaling take the exact decimal expansion, narrow fields drop the zero
// before the point or give asterisks.
TEST(FieldsProofTest, OtherWidthsAsReference) {
  struct Case {
    const char* label;
    char kind;  // F, E or P (1PE)
    int w;
    int d;
  };
  const Case kCases[] = {
      {"F1.0", 'F', 1, 0},         {"F3.1", 'F', 3, 1},     {"F4.3", 'F', 4, 3},
      {"F5.3", 'F', 5, 3},         {"F6.0", 'F', 6, 0},     {"F20.11", 'F', 20, 11},
      {"F24.12", 'F', 24, 12},     {"F45.3", 'F', 45, 3},   {"F60.40", 'F', 60, 40},
      {"F200.160", 'F', 200, 160}, {"E8.3", 'E', 8, 3},     {"E9.3", 'E', 9, 3},
      {"E12.4", 'E', 12, 4},       {"E20.1", 'E', 20, 1},   {"E130.120", 'E', 130, 120},
      {"1PE8.0", 'P', 8, 0},       {"1PE12.6", 'P', 12, 6}, {"1PE60.50", 'P', 60, 50},
  };
  const std::uint32_t perCase = 50'000 / kStride;
  Mismatches mismatches;
  Draw draw(0x07e5u);
  std::string expected;
  std::string actual;
  for (const Case& c : kCases) {
    for (std::uint32_t i = 0; i < perCase; ++i) {
      float value = 0.0f;
      switch (i % 3) {
        case 0:
          value = fromBits(static_cast<std::uint32_t>(draw.bits()));
          break;
        case 1:  // exact halves at this d and nearby
          value = std::ldexp(static_cast<float>(draw.between(0, (1 << 24) - 1) | 1),
                             -static_cast<int>(draw.between(c.d, c.d + 30)));
          break;
        default:
          value = draw.magnitudeBetween(-40, 40);
          break;
      }
      expected.clear();
      actual.clear();
      if (c.kind == 'F') {
        reference::appendFixed(expected, value, c.w, c.d);
        appendFixed(actual, value, c.w, c.d);
      } else if (c.kind == 'E') {
        reference::appendExponent(expected, value, c.w, c.d);
        appendExponent(actual, value, c.w, c.d);
      } else {
        reference::appendScaledExponent(expected, value, c.w, c.d);
        appendScaledExponent(actual, value, c.w, c.d);
      }
      mismatches.check(c.label, value, expected, actual);
    }
  }
  EXPECT_EQ(mismatches.count(), 0u) << mismatches.report();
}

}  // namespace fields_test
}  // namespace gregorian
