#include "geometry/spline.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace gregorian {
namespace spline_test {

// Knots (0, 0), (1, 1), (2, 0), (3, 1). By hand: the slope system with unit
// spacing is 2m1 + m2 = 3, m1 + 4m2 + m3 = 0, m2 + 4m3 + m4 = 0, m3 + 2m4 = 3,
// so m = (5/3, -1/3, -1/3, 5/3); then c(i) = 3s - m(i+1) - 2m(i) and
// d(i) = m(i+1) + m(i) - 2s with the chord slope s of each interval.
CubicSpline zigzag() {
  CubicSpline s;
  s.n = 4;
  const float x[] = {0.0f, 1.0f, 2.0f, 3.0f};
  const float y[] = {0.0f, 1.0f, 0.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    s.x[i] = x[i];
    s.y[i] = y[i];
  }
  fitSpline(s);
  return s;
}

TEST(SplineTest, FitsNaturalSplineCoefficients) {
  const CubicSpline s = zigzag();
  const float b[] = {5.0f / 3, -1.0f / 3, -1.0f / 3, 5.0f / 3};
  const float c[] = {0.0f, -2.0f, 2.0f};
  const float d[] = {-2.0f / 3, 4.0f / 3, -2.0f / 3};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NEAR(s.b[i], b[i], 1e-6f);
    if (i < 3) {
      EXPECT_NEAR(s.c[i], c[i], 1e-6f);
      EXPECT_NEAR(s.d[i], d[i], 1e-6f);
    }
  }
}

struct EvalCase {
  const char* label;
  float u;
  float value, slope, curvature;
  float tol;
};

TEST(SplineTest, EvaluatesValueSlopeAndCurvature) {
  // Hand derivation on the cubic of each interval; curvature is
  // s''/(1 + s'^2)^1.5, e.g. at 0.5: -2/(85/36)^1.5 = -0.551263, and at the
  // knot 1: -4/(10/9)^1.5 = -3.415260.
  const EvalCase cases[] = {
      {"inside interval 1", 0.5f, 0.75f, 7.0f / 6, -0.551263f, 1e-5f},
      {"inside interval 2", 1.5f, 0.5f, -4.0f / 3, 0.0f, 1e-5f},
      {"at the knot 1", 1.0f, 1.0f, -1.0f / 3, -3.415260f, 1e-5f},
      {"below the table: first cubic extended", -0.5f, -0.75f, 7.0f / 6, 0.551263f,
       1e-5f},
      {"beyond the table: last cubic extended", 3.5f, 1.75f, 7.0f / 6, -0.551263f, 1e-5f},
  };
  const CubicSpline s = zigzag();
  for (const EvalCase& c : cases) {
    SCOPED_TRACE(c.label);
    float value = 0.0f, slope = 0.0f, curvature = 0.0f;
    evaluateSpline(s, c.u, value, slope, curvature);
    EXPECT_NEAR(value, c.value, c.tol);
    EXPECT_NEAR(slope, c.slope, c.tol);
    EXPECT_NEAR(curvature, c.curvature, c.tol);
  }
}

TEST(SplineTest, UnevenKnotsJoinSmoothlyWithNaturalEnds) {
  // Equal spacing hides a mix-up of r(i - 1) and r(i) in the slope system;
  // uneven spacing shows it. Each cubic, carried to the right end of its
  // interval, must meet the next knot with the next interval's slope and
  // second derivative; s'' vanishes at both ends.
  CubicSpline s;
  s.n = 5;
  const float x[] = {0.0f, 0.5f, 2.0f, 2.25f, 4.0f};
  const float y[] = {1.0f, -1.0f, 3.0f, 2.0f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    s.x[i] = x[i];
    s.y[i] = y[i];
  }
  fitSpline(s);
  EXPECT_NEAR(s.c[0], 0.0f, 1e-5f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    const float h = x[i + 1] - x[i];
    const float value = y[i] + h * (s.b[i] + h * (s.c[i] + h * s.d[i]));
    const float slope = s.b[i] + h * (2.0f * s.c[i] + 3.0f * h * s.d[i]);
    const float second = 2.0f * s.c[i] + 6.0f * h * s.d[i];
    EXPECT_NEAR(value, y[i + 1], 1e-4f);
    EXPECT_NEAR(slope, s.b[i + 1], 1e-4f);
    EXPECT_NEAR(second, i < 3 ? 2.0f * s.c[i + 1] : 0.0f, 1e-3f);
  }
}

TEST(SplineTest, KnotEvaluationNeverReadsPastTheLastInterval) {
  // c(n) and d(n) carry no value after a fit; poisoning them shows that the
  // last knot is reached through interval n - 1 (h = 1 on the last cubic).
  CubicSpline s = zigzag();
  s.c[3] = std::numeric_limits<float>::quiet_NaN();
  s.d[3] = std::numeric_limits<float>::quiet_NaN();
  const float slopes[] = {5.0f / 3, -1.0f / 3, -1.0f / 3, 5.0f / 3};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    float value = 0.0f, slope = 0.0f, curvature = 0.0f;
    evaluateSpline(s, s.x[i], value, slope, curvature);
    EXPECT_NEAR(value, s.y[i], 1e-6f);
    EXPECT_NEAR(slope, slopes[i], 1e-6f);
    if (i == 0 || i == 3) {
      EXPECT_NEAR(curvature, 0.0f, 1e-5f);  // natural ends
    }
  }
}

TEST(SplineTest, TwoKnotsGiveTheStraightLine) {
  // Through (1, 2) and (3, 5): chord slope 1.5, so s(t) = 2 + 1.5(t - 1).
  // All values below are exact in single precision.
  CubicSpline s;
  s.n = 2;
  s.x[0] = 1.0f;
  s.x[1] = 3.0f;
  s.y[0] = 2.0f;
  s.y[1] = 5.0f;
  fitSpline(s);
  EXPECT_EQ(s.b[0], 1.5f);
  EXPECT_EQ(s.b[1], 1.5f);
  EXPECT_EQ(s.c[0], 0.0f);
  EXPECT_EQ(s.d[0], 0.0f);
  const struct {
    float u, value;
  } points[] = {{-3.0f, -4.0f}, {1.0f, 2.0f}, {2.0f, 3.5f}, {3.0f, 5.0f}, {7.0f, 11.0f}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.u);
    float value = 0.0f, slope = 0.0f, curvature = 0.0f;
    evaluateSpline(s, p.u, value, slope, curvature);
    EXPECT_EQ(value, p.value);
    EXPECT_EQ(slope, 1.5f);
    EXPECT_EQ(curvature, 0.0f);
  }
}

TEST(SplineTest, RoutinesStayWithinTheirNEntries) {
  // SPLIN and SPEVL on plain arrays of exactly n entries: nothing is read or
  // written beyond them.
  const float x[] = {0.0f, 1.0f, 2.0f, 3.0f};
  const float y[] = {0.0f, 1.0f, 0.0f, 1.0f};
  std::array<float, 5> b{}, c{}, d{};
  b[4] = c[4] = d[4] = 42.0f;
  const int n = 4;
  SPLIN(x, y, n, b.data(), c.data(), d.data());
  EXPECT_EQ(b[4], 42.0f);
  EXPECT_EQ(c[4], 42.0f);
  EXPECT_EQ(d[4], 42.0f);
  float value = 0.0f, slope = 0.0f, curvature = 0.0f;
  const float u = 3.5f;
  SPEVL(x, y, b.data(), c.data(), d.data(), n, u, value, slope, curvature);
  EXPECT_NEAR(value, 1.75f, 1e-5f);
  EXPECT_NEAR(slope, 7.0f / 6, 1e-5f);
}

struct SortCase {
  const char* label;
  std::vector<float> ra;
  std::vector<float> rb;
  std::vector<float> sortedRa;
  std::vector<float> sortedRb;
};

TEST(Sort3Test, HeapsortOrdersAndIsNotStable) {
  // Orders confirmed with a line-by-line python3 transcription of the
  // heapsort; equal keys end up permuted.
  const SortCase cases[] = {
      {"three", {3, 1, 2}, {30, 10, 20}, {1, 2, 3}, {10, 20, 30}},
      {"all equal", {1, 1, 1, 1}, {10, 20, 30, 40}, {1, 1, 1, 1}, {20, 30, 40, 10}},
      {"repeated keys",
       {2, 1, 2, 1, 2},
       {10, 20, 30, 40, 50},
       {1, 1, 2, 2, 2},
       {20, 40, 30, 50, 10}},
      {"two", {5, 4}, {50, 40}, {4, 5}, {40, 50}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<float> ra = c.ra;
    std::vector<float> rb = c.rb;
    // rc carries the original position, so it must follow rb exactly.
    std::vector<std::int32_t> rc(ra.size());
    for (std::size_t i = 0; i < rc.size(); ++i) rc[i] = static_cast<std::int32_t>(i);
    const int n = static_cast<int>(ra.size());
    SORT3(n, ra.data(), rb.data(), rc.data());
    EXPECT_EQ(ra, c.sortedRa);
    EXPECT_EQ(rb, c.sortedRb);
    for (std::size_t i = 0; i < rc.size(); ++i) {
      EXPECT_EQ(rb[i], c.rb[static_cast<std::size_t>(rc[i])]);
    }
  }
}

TEST(Sort3Test, MovesCompanionWordsBitForBit) {
  // A signalling NaN with a payload would be quieted by any float arithmetic
  // or x87 load on the way; the integer patterns include every high bit.
  const std::uint32_t nanBits[] = {0x7F800001u, 0xFFC0BEEFu, 0x3F800000u};
  const std::uint32_t words[] = {0xDEADBEEFu, 0xFFFFFFFFu, 0x80000000u};
  float ra[] = {3.0f, 1.0f, 2.0f};
  float rb[3];
  std::uint32_t rc[3];
  for (int i = 0; i < 3; ++i) {
    rb[i] = std::bit_cast<float>(nanBits[i]);
    rc[i] = words[i];
  }
  const int n = 3;
  SORT3(n, ra, rb, rc);
  const int from[] = {1, 2, 0};  // ascending keys 1, 2, 3 came from these
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ra[i], static_cast<float>(i + 1));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(rb[i]), nanBits[from[i]]);
    EXPECT_EQ(rc[i], words[from[i]]);
  }
}

}  // namespace spline_test
}  // namespace gregorian
