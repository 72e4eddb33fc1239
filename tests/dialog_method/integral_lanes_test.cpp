// Every vector path against the scalar code, bit for bit: J0 over arguments
// drawn to reach both branches, the break point, the zeros of J0 (where the
// vector path's cos and sin matter most), the end of its range, and
// everything a float can hold; and the pattern integral over whole U-space
// sweeps of two apertures.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "dialog_method/aperture.h"
#include "dialog_method/efficiency.h"
#include "dialog_method/integral.h"
#include "dialog_method/simd.h"
#include "geometry/constants.h"
#include "support/test_support.h"

namespace gregorian {
namespace integral_lanes_test {

// Forces a path for the length of a test and restores the previous one.
class ForcedPath {
 public:
  ForcedPath() : previous_(activeSimdPath()) {}
  ~ForcedPath() { forceSimdPath(previous_); }
  ForcedPath(const ForcedPath&) = delete;
  ForcedPath& operator=(const ForcedPath&) = delete;

 private:
  SimdPath previous_;
};

// The vector paths this processor runs; each one it lacks is named on the
// test's output as not tested.
std::vector<SimdPath> vectorPathsHere() {
  std::vector<SimdPath> paths;
  for (SimdPath path : {SimdPath::Sse2, SimdPath::Avx2, SimdPath::Avx512}) {
    if (simdPathAvailable(path)) {
      paths.push_back(path);
    } else {
      std::cout << "not tested: this processor has no " << simdPathName(path) << "\n";
    }
  }
  return paths;
}

std::uint32_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }
float floatOf(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Counts the entries whose bits differ and describes the first few.
struct Mismatches {
  std::size_t count = 0;
  std::string first;

  void compare(float input, float expected, float actual) {
    if (bitsOf(expected) == bitsOf(actual)) return;
    if (++count <= 5) {
      first += "\n  input " + std::to_string(bitsOf(input)) + " (" +
               std::to_string(input) + "): expected bits " +
               std::to_string(bitsOf(expected)) + ", got " +
               std::to_string(bitsOf(actual));
    }
  }
};

using Draw = std::function<float(std::mt19937&, std::size_t)>;

Draw uniform(float low, float high) {
  return [=](std::mt19937& rng, std::size_t) {
    return std::uniform_real_distribution<float>(low, high)(rng);
  };
}

// The floats in order from `count/2` steps below `centre` upwards.
Draw around(float centre, std::size_t count) {
  return [=](std::mt19937&, std::size_t i) {
    return floatOf(bitsOf(centre) - static_cast<std::uint32_t>(count / 2) +
                   static_cast<std::uint32_t>(i));
  };
}

// Any bit pattern with a biased exponent in [low, high], either sign.
Draw exponents(std::uint32_t low, std::uint32_t high) {
  return [=](std::mt19937& rng, std::size_t) {
    const std::uint32_t exponent =
        std::uniform_int_distribution<std::uint32_t>(low, high)(rng);
    const std::uint32_t rest = rng() & 0x807fffffu;
    return floatOf(rest | exponent << 23);
  };
}

// 129 neighbouring floats around each of the first zeros of J0, which
// McMahon's expansion b + 1/(8b) - 124/(3 (8b)^3), b = (m - 1/4) pi, gives
// within 1e-6 from m = 3 on, well inside the 64 floats either side. Around a
// zero J0 is small and the rounding of the large-argument form is closest to
// a tie.
Draw nearZeros() {
  return [](std::mt19937&, std::size_t i) {
    const double m = 3.0 + static_cast<double>(i / 129);
    const double b = (m - 0.25) * 3.14159265358979323846;
    const double zero = b + 1.0 / (8.0 * b) - 124.0 / (3.0 * std::pow(8.0 * b, 3.0));
    return floatOf(bitsOf(static_cast<float>(zero)) - 64u +
                   static_cast<std::uint32_t>(i % 129));
  };
}

struct ArgumentCase {
  const char* label;
  Draw draw;
  std::size_t count;
  // Most arguments must stay on the vector path: a check that rejects too
  // much is still exact but no longer fast. 1 for cases that fall back by
  // design (NaN, infinities, beyond 2^20).
  double fallbackLimit;
};

TEST(LanePathTest, BesselJ0GivesTheScalarBits) {
  const std::vector<SimdPath> paths = vectorPathsHere();
  if (paths.empty()) GTEST_SKIP() << "no vector path on this processor";
  ForcedPath restore;
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  const std::vector<float> special = {0.0f,
                                      -0.0f,
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::quiet_NaN(),
                                      -std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::signaling_NaN(),
                                      floatOf(0x7fc12345u),
                                      floatOf(0xff812345u),
                                      std::numeric_limits<float>::denorm_min(),
                                      -std::numeric_limits<float>::denorm_min(),
                                      floatOf(0x007fffffu),
                                      std::numeric_limits<float>::min(),
                                      kFloatMax,
                                      -kFloatMax,
                                      8.0f,
                                      -8.0f,
                                      std::nextafter(8.0f, 0.0f),
                                      std::nextafter(8.0f, 9.0f),
                                      1048576.0f,
                                      std::nextafter(1048576.0f, 0.0f),
                                      1e20f,
                                      -1e30f};
  // Ten million arguments in all.
  const ArgumentCase kCases[] = {
      {"below the break", uniform(-8.0f, 8.0f), 1'500'000, 0.0},
      {"either side of 8", around(8.0f, 1'000'000), 1'000'000, 1e-5},
      {"either side of -8", around(-8.0f, 400'000), 400'000, 1e-5},
      {"8 to 100", uniform(8.0f, 100.0f), 2'000'000, 1e-5},
      {"-10^4 to -100", uniform(-1e4f, -100.0f), 1'000'000, 1e-5},
      {"100 to 10^4", uniform(100.0f, 1e4f), 1'500'000, 1e-5},
      {"10^4 to 2^20", uniform(1e4f, 1048576.0f), 700'000, 1e-5},
      {"zeros of J0", nearZeros(), 129 * 4'000, 1e-4},
      {"either side of 2^20", around(1048576.0f, 200'000), 200'000, 1.0},
      {"2^20 to the largest float", exponents(147, 254), 300'000, 1.0},
      {"subnormals", exponents(0, 0), 100'000, 0.0},
      {"any bit pattern", [](std::mt19937& rng, std::size_t) { return floatOf(rng()); },
       1'000'000, 1.0},
      {"special values",
       [&](std::mt19937&, std::size_t i) { return special[i % special.size()]; },
       special.size(), 1.0},
  };
  std::mt19937 rng(20261213);
  for (const ArgumentCase& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::size_t n = c.count;
    std::vector<float> x(n);
    std::vector<float> expected(n);
    std::vector<float> j0(n);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = c.draw(rng, i);
      expected[i] = BESSJ0(x[i]);
    }
    for (SimdPath path : paths) {
      SCOPED_TRACE(simdPathName(path));
      ASSERT_TRUE(forceSimdPath(path));
      const std::size_t fallbacks = besselJ0s(x, j0);
      Mismatches mismatches;
      for (std::size_t i = 0; i < n; ++i) mismatches.compare(x[i], expected[i], j0[i]);
      EXPECT_EQ(mismatches.count, 0u) << mismatches.first;
      EXPECT_LE(static_cast<double>(fallbacks), c.fallbackLimit * static_cast<double>(n));
    }
  }
}

// The example design (F = 0.8, D = 2, Ds = 0.4, f/D 0.6) with a feed of
// beamwidth 60 and level 10, and a deeper, larger one (F = 36, D = 120,
// Ds = 12, f/D 0.4) with a narrower, stronger taper (40, 15).
ApertureDistribution litAperture(float focalLength, float mainDiameter, float subDiameter,
                                 float typedFD, float beamwidth, float level) {
  const GregorianDesign design =
      designFor(focalLength, mainDiameter, subDiameter, typedFD).design;
  ApertureDistribution aperture;
  tabulateAperture(design, aperture);
  illuminate(dialogFeed, {beamwidth, level}, design.feedHalfAngle, aperture);
  return aperture;
}

TEST(LanePathTest, IntegralSweepsGiveTheScalarBits) {
  const std::vector<SimdPath> paths = vectorPathsHere();
  if (paths.empty()) GTEST_SKIP() << "no vector path on this processor";
  ForcedPath restore;
  struct Case {
    const char* label;
    ApertureDistribution aperture;
  };
  const Case kCases[] = {
      {"example design", litAperture(0.8f, 2.0f, 0.4f, 0.6f, 60.0f, 10.0f)},
      {"large design", litAperture(36.0f, 120.0f, 12.0f, 0.4f, 40.0f, 15.0f)},
  };
  // u = 0 to 2000 in steps of 0.01 as a table steps it, then scales a table
  // never makes: negative, huge, infinite, NaN, subnormal.
  std::vector<float> k;
  const std::int32_t rows = 200'001;
  for (std::int32_t i = 0; i < rows; ++i) {
    const float u = static_cast<float>(i) * 0.01f;
    k.push_back(Pi * std::fabs(u));
  }
  for (float odd : {-0.0f, -3.7f, -2500.0f, 1e30f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::denorm_min()}) {
    k.push_back(odd);
  }

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const RadialSamples samples = radialSamples(c.aperture);
    std::vector<float> expected(k.size());
    ASSERT_TRUE(forceSimdPath(SimdPath::Scalar));
    apertureIntegrals(samples, k, expected);
    for (SimdPath path : paths) {
      SCOPED_TRACE(simdPathName(path));
      ASSERT_TRUE(forceSimdPath(path));
      std::vector<float> e(k.size());
      apertureIntegrals(samples, k, e);
      Mismatches mismatches;
      for (std::size_t i = 0; i < k.size(); ++i)
        mismatches.compare(k[i], expected[i], e[i]);

      // Batches shorter than, equal to and just past the lane count, read
      // from and written to the middle of their arrays.
      for (std::size_t n = 0; n <= 17; ++n) {
        std::vector<float> part(n + 2, -1.0f);
        apertureIntegrals(c.aperture, std::span<const float>(k).subspan(12'345, n),
                          std::span<float>(part).subspan(1, n));
        EXPECT_EQ(part.front(), -1.0f);
        EXPECT_EQ(part.back(), -1.0f);
        for (std::size_t i = 0; i < n; ++i) {
          mismatches.compare(k[12'345 + i], expected[12'345 + i], part[1 + i]);
        }
      }
      EXPECT_EQ(mismatches.count, 0u) << mismatches.first;
    }
  }
}

// The environment variable caps the path; whatever it names, the result is a
// path this processor runs.
TEST(SimdPathTest, EnvironmentValueCapsThePath) {
  auto widestUpTo = [](SimdPath cap) {
    int path = static_cast<int>(cap);
    while (!simdPathAvailable(static_cast<SimdPath>(path))) --path;
    return static_cast<SimdPath>(path);
  };
  struct Case {
    const char* label;
    const char* value;
    SimdPath expected;
  };
  const Case kCases[] = {
      {"unset", nullptr, widestUpTo(SimdPath::Avx512)},
      {"empty", "", widestUpTo(SimdPath::Avx512)},
      {"unknown", "avx1024", widestUpTo(SimdPath::Avx512)},
      {"upper case is not a name", "SCALAR", widestUpTo(SimdPath::Avx512)},
      {"scalar", "scalar", SimdPath::Scalar},
      {"sse2", "sse2", widestUpTo(SimdPath::Sse2)},
      {"avx2", "avx2", widestUpTo(SimdPath::Avx2)},
      {"avx512", "avx512", widestUpTo(SimdPath::Avx512)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(simdPathFor(c.value), c.expected);
    EXPECT_TRUE(simdPathAvailable(simdPathFor(c.value)));
  }
}

}  // namespace integral_lanes_test
}  // namespace gregorian
