#include "geometry/range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace gregorian {
namespace range_test {

// Reference counts: the same operations on single-precision operands in
// python3, every intermediate rounded to float with
//   f = lambda x: struct.unpack('f', struct.pack('f', x))[0]
//   int(f(f(f(stop) - f(start)) / f(step)) + f(addend)))
// The quotient and sum are shown where the truncation is close.
TEST(SteppedCountTest, SinglePrecisionCountsOfTypedRanges) {
  struct Case {
    const char* label;
    float start, stop, step, addend;
    std::int32_t expected;
  };
  const Case kCases[] = {
      {"0/1/0.35 +1.3: 4.1571426", 0.0f, 1.0f, 0.35f, 1.3f, 4},
      {"0/1/0.4 +1.3: 3.8", 0.0f, 1.0f, 0.4f, 1.3f, 3},
      {"12/0/-2 +1.3: descending, 7.3", 12.0f, 0.0f, -2.0f, 1.3f, 7},
      {"1/0.9/1 +1.3: 1.1999999", 1.0f, 0.9f, 1.0f, 1.3f, 1},
      // 0.7f + 1.3f rounds up to exactly 2 in float; widened to double the
      // same operands sum to 1.99999994 and would give one row.
      {"0/0.7/1 +1.3: sum rounds to 2.0f", 0.0f, 0.7f, 1.0f, 1.3f, 2},
      {"0/1/0.25 +1.4: 5.4", 0.0f, 1.0f, 0.25f, 1.4f, 5},
      {"0/1/0.4 +1.4: 3.9", 0.0f, 1.0f, 0.4f, 1.4f, 3},
      {"0/1/0.375 +1.4: 4.0666666", 0.0f, 1.0f, 0.375f, 1.4f, 4},
      {"40/87/10 +1.4: 6.1", 40.0f, 87.0f, 10.0f, 1.4f, 6},
      {"50/40/10 +1.4: 0.4, no rows", 50.0f, 40.0f, 10.0f, 1.4f, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(steppedCount(c.start, c.stop, c.step, c.addend), c.expected);
  }
}

// Quotients that are not finite or do not fit 32 bits give the heading alone.
TEST(SteppedCountTest, NoRowsWhenTheCountIsNotARepresentableInteger) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* label;
    float start, stop, step;
  };
  const Case kCases[] = {
      {"zero step", 0.0f, 1.0f, 0.0f},
      {"zero step, empty range: 0/0", 1.0f, 1.0f, 0.0f},
      {"NaN stop", 0.0f, kNaN, 1.0f},
      {"infinite stop", 0.0f, kInf, 1.0f},
      {"minus infinite stop", 0.0f, -kInf, 1.0f},
      {"infinite start and stop: inf - inf", kInf, kInf, 1.0f},
      {"0/1e30/1: beyond 32 bits", 0.0f, 1e30f, 1.0f},
      {"0/-1e30/1: beyond 32 bits below", 0.0f, -1e30f, 1.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(steppedCount(c.start, c.stop, c.step, 1.3f), 0);
    EXPECT_EQ(steppedCount(c.start, c.stop, c.step, 1.4f), 0);
  }
}

// Truncation toward zero, and the edges of the 32-bit range. 2^31 is exact in
// float and its float neighbour below is 2^31 - 128; INT32_MAX itself has no
// float, so no count can reach it and the callers' loop
//   for (std::int32_t i = 0; i < count; ++i)
// ends without its index overflowing.
TEST(TruncatedCountTest, TruncatesTowardZeroWithinThe32BitRange) {
  constexpr float kTwo31 = 2147483648.0f;
  struct Case {
    const char* label;
    float count;
    std::int32_t expected;
  };
  const Case kCases[] = {
      {"4.99 truncates down", 4.99f, 4},
      {"exact integer", 7.0f, 7},
      {"0.4 gives no rows", 0.4f, 0},
      {"-0.6 truncates toward zero", -0.6f, 0},
      {"-2.5 truncates toward zero", -2.5f, -2},
      {"largest float below 2^31", std::nextafter(kTwo31, 0.0f), 2147483520},
      {"2^31 is out of range", kTwo31, 0},
      {"float above 2^31", std::nextafter(kTwo31, 2.0f * kTwo31), 0},
      {"-2^31 is the lowest integer", -kTwo31, std::numeric_limits<std::int32_t>::min()},
      {"float below -2^31", std::nextafter(-kTwo31, -2.0f * kTwo31), 0},
      {"infinity", std::numeric_limits<float>::infinity(), 0},
      {"minus infinity", -std::numeric_limits<float>::infinity(), 0},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(truncatedCount(c.count), c.expected);
  }
  EXPECT_EQ(static_cast<float>(std::numeric_limits<std::int32_t>::max()), kTwo31);
}

}  // namespace range_test
}  // namespace gregorian
