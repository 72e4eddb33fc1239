#include "feeds/feed_exponent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/constants.h"

namespace gregorian {
namespace feed_exponent_test {

// Exponents from the double-precision formula with the single-precision
// degree factor, rounded to float:
//   python3 -c "import math,struct; f=lambda x: struct.unpack('f',struct.pack('f',x))[0];
//     D=f(0.01745329); print(f(-10/(20*math.log10(math.cos(D*40*0.25)))))"
// (likewise for the other pairs).
TEST(PatexpTest, ExponentFromBeamwidthAndLevel) {
  struct Case {
    const char* label;
    float beamwidth;
    float level;
    float expected;
    float tol;
  };
  const Case kCases[] = {
      {"40 deg, 10 dB", 40.0f, 10.0f, 75.2045f, 1e-4f},
      {"level sign ignored", 40.0f, -10.0f, 75.2045f, 1e-4f},
      {"negative beamwidth as its magnitude", -40.0f, 10.0f, 75.2045f, 1e-4f},
      {"60 deg, 12 dB", 60.0f, 12.0f, 39.8506f, 1e-4f},
      {"100 deg, 10 dB", 100.0f, 10.0f, 11.7029f, 1e-4f},
      {"60 deg, 10 dB", 60.0f, 10.0f, 33.2089f, 1e-4f},
      {"level 0 is isotropic", 60.0f, 0.0f, 0.0f, 0.0f},
      // Quarter beamwidth of 100 degrees: negative cosine, no beam to fit.
      {"beamwidth 400", 400.0f, 10.0f, 0.0f, 0.0f},
      {"quarter beamwidth of 180 degrees", 720.0f, 10.0f, 0.0f, 0.0f},
      // Cosine exactly 1: the level can never be reached, taken as isotropic
      // rather than dividing by a zero logarithm.
      {"beamwidth 0", 0.0f, 10.0f, 0.0f, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const float p = PATEXP(c.beamwidth, c.level, 1);
    EXPECT_TRUE(std::isfinite(p));
    EXPECT_NEAR(p, c.expected, c.tol);
  }
}

// The defining property: the amplitude law with the fitted exponent is down
// by |level| dB at half the beamwidth.
TEST(PatexpTest, AmplitudeIsDownByLevelAtHalfBeamwidth) {
  struct Case {
    const char* label;
    float beamwidth;
    float level;
  };
  const Case kCases[] = {
      {"narrow", 20.0f, 3.0f}, {"medium", 60.0f, 10.0f}, {"wide", 160.0f, 20.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const float p = PATEXP(c.beamwidth, c.level, 1);
    const float halfBeam = c.beamwidth / 2.0f * DegreeFactor;
    const float db = 20.0f * std::log10(std::pow(std::cos(halfBeam / 2.0f), p));
    EXPECT_NEAR(db, -c.level, 1e-3f);
  }
}

}  // namespace feed_exponent_test
}  // namespace gregorian
