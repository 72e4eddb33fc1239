#include "feeds/beamwidth_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "feeds/feed_exponent.h"
#include "geometry/constants.h"

namespace gregorian {
namespace beamwidth_feed_test {

constexpr double kDegree = std::numbers::pi / 180.0;

// The dialog's face is the single-precision law with PATEXP's exponent:
// down by the level at half the beamwidth, and the power of a 50 degree cone
// against 10 log10(1 - cos(25 deg)^(2(P + 1))) in double with the same P
// (isotropic: -7.481, python3 -c "import math;
// print(10*math.log10(1-math.cos(math.radians(25))**2))").
TEST(BeamwidthFeedTest, DialogFaceIsTheLawInSinglePrecision) {
  struct Case {
    const char* label;
    FeedRequest request;
  };
  const Case kCases[] = {{"narrow", {20.0f, 3.0f}},
                         {"medium", {60.0f, 10.0f}},
                         {"wide", {160.0f, 20.0f}},
                         {"isotropic", {60.0f, 0.0f}}};
  const float psiEdge = 50.0f * DegreeFactor;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const BeamwidthFeed feed(c.request);
    const float p = feed.exponent();
    EXPECT_EQ(p, PATEXP(c.request.beamwidth, c.request.level, 1));
    const float halfBeam = c.request.beamwidth / 2.0f * DegreeFactor;
    EXPECT_NEAR(20.0f * std::log10(feed.amplitude(halfBeam)), -c.request.level, 1e-3f);
    EXPECT_EQ(feed.amplitude(0.0f), 1.0f);
    const double closedForm =
        10.0 * std::log10(1.0 - std::pow(std::cos(25.0 * kDegree),
                                         2.0 * (static_cast<double>(p) + 1.0)));
    EXPECT_NEAR(10.0f * std::log10(feed.powerInsideCone(psiEdge)), closedForm, 1e-3);
    // The whole sphere holds all the power whatever the exponent.
    EXPECT_NEAR(feed.powerInsideCone(std::nextafter(Pi, 0.0f)), 1.0f, 1e-6f);
  }
  EXPECT_NEAR(10.0f * std::log10(BeamwidthFeed({60.0f, 0.0f}).powerInsideCone(psiEdge)),
              -7.481f, 1e-3f);
}

// P = -|level|/(20 log10 cos(beamwidth pi/720)) to 40 digits:
//   python3 -c "from mpmath import *; mp.dps=40;
//     print(-10/(20*log10(cos(mpf(60)*pi/720))))"
// (likewise for the other pairs; for the narrowest beam, the float nearest
// 0.01, mpf(0.00999999977648258209228515625)). The field is down by exactly
// the level at half the beamwidth, with phase 0. The narrowest beam is where
// single precision would lose most digits.
TEST(BeamwidthFeedTest, AccurateExponentAndField) {
  struct Case {
    const char* label;
    FeedRequest request;
    double exponent;
  };
  const Case kCases[] = {
      {"60, 10", {60.0f, 10.0f}, 33.208862316888023858},
      {"20, 3", {20.0f, 3.0f}, 90.592074513354821973},
      {"160, -20", {160.0f, -20.0f}, 8.6396049197002220997},
      {"300, 10", {300.0f, 10.0f}, 0.85178328664729621016},
      {"0.01, 10", {0.01f, 10.0f}, 1209430608.0377141234},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const BeamwidthFeed feed(c.request);
    const double beamwidth = static_cast<double>(c.request.beamwidth);
    EXPECT_NEAR(feed.accurateExponent(), c.exponent, c.exponent * 1e-14);
    // The dialog's exponent is the same P to single precision only.
    EXPECT_NEAR(static_cast<double>(feed.exponent()), c.exponent, c.exponent * 1e-6);
    const FeedField atHalfBeam = feed.field(beamwidth / 2.0 * kDegree);
    EXPECT_NEAR(20.0 * std::log10(atHalfBeam.amplitude),
                -std::fabs(static_cast<double>(c.request.level)), 1e-11);
    EXPECT_EQ(atHalfBeam.phase, 0.0);
    EXPECT_EQ(feed.field(0.0).amplitude, 1.0);
  }
}

// An isotropic feed (level 0, or no beam to fit) radiates 1 everywhere, the
// direction opposite the axis included.
TEST(BeamwidthFeedTest, IsotropicFieldIsOneEverywhere) {
  for (const FeedRequest request :
       {FeedRequest{60.0f, 0.0f}, FeedRequest{0.0f, 10.0f}, FeedRequest{400.0f, 10.0f}}) {
    SCOPED_TRACE(request.beamwidth);
    const BeamwidthFeed feed(request);
    EXPECT_EQ(feed.accurateExponent(), 0.0);
    for (const double psi : {0.0, 1.0, std::numbers::pi}) {
      EXPECT_EQ(feed.field(psi).amplitude, 1.0);
    }
  }
}

// 1 - cos(psi/2)^(2(P + 1)) with P as above, to 40 digits:
//   python3 -c "from mpmath import *; mp.dps=40; p=-10/(20*log10(cos(mpf(60)*pi/720)));
//     print(1-cos(mpf('1e-6')/2)**(2*(p+1)))"
// (likewise for the others). The narrow cones hold about (P + 1) psi^2/4: the
// plain difference from 1 would keep only 4 or 5 of their digits.
TEST(BeamwidthFeedTest, AccuratePowerInsideCone) {
  struct Case {
    const char* label;
    FeedRequest request;
    double psiEdge;
    double expected;
  };
  const double deg50 = 50.0 * kDegree;
  const Case kCases[] = {
      {"60, 10 at 1e-6", {60.0f, 10.0f}, 1e-6, 8.5522155791857921111e-12},
      {"60, 10 at 1e-3", {60.0f, 10.0f}, 1e-3, 8.552179365469893117e-6},
      {"60, 10 at 0.5", {60.0f, 10.0f}, 0.5, 0.88475600100221156613},
      {"60, 10 at 50 deg", {60.0f, 10.0f}, deg50, 0.99880628296013347578},
      {"isotropic at 1e-6", {60.0f, 0.0f}, 1e-6, 2.4999999999997916667e-13},
      {"isotropic at 1e-3", {60.0f, 0.0f}, 1e-3, 2.4999997916666736111e-7},
      {"isotropic at 50 deg", {60.0f, 0.0f}, deg50, 0.17860619515673033684},
      {"160, 20 at 1e-6", {160.0f, 20.0f}, 1e-6, 2.4099012299222521255e-12},
      {"160, 20 at 0.5", {160.0f, 20.0f}, 0.5, 0.45602811418500901277},
      {"whole sphere", {60.0f, 10.0f}, std::numbers::pi, 1.0},
      {"no cone", {60.0f, 10.0f}, 0.0, 0.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(BeamwidthFeed(c.request).accuratePowerInsideCone(c.psiEdge), c.expected,
                c.expected * 1e-13);
  }
}

// The reasons, in this order, as the warnings give them; a beamwidth shown
// as the shortest text that reads back as the value typed.
TEST(BeamwidthFeedTest, UnphysicalFeedsSayWhy) {
  const std::string beamwidthText = " degrees is not between 0 and 360: no physical feed";
  const std::string levelText =
      "feed level 0 dB is the peak of the feed: no physical feed";
  struct Case {
    const char* label;
    FeedRequest request;
    std::vector<std::string> reasons;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case kCases[] = {
      {"a feed", {60.0f, 10.0f}, {}},
      {"negative beamwidth and level, used by magnitude", {-60.0f, -10.0f}, {}},
      {"just above 0", {1e-45f, 10.0f}, {}},
      {"beamwidth 0", {0.0f, 10.0f}, {"feed beamwidth 0" + beamwidthText}},
      {"beamwidth 360", {360.0f, 10.0f}, {"feed beamwidth 360" + beamwidthText}},
      {"beamwidth -400", {-400.0f, 10.0f}, {"feed beamwidth -400" + beamwidthText}},
      {"just above 360", {360.1f, 10.0f}, {"feed beamwidth 360.1" + beamwidthText}},
      {"infinite", {-inf, 10.0f}, {"feed beamwidth -Infinity" + beamwidthText}},
      {"not a number",
       {std::numeric_limits<float>::quiet_NaN(), 10.0f},
       {"feed beamwidth NaN" + beamwidthText}},
      {"level 0", {60.0f, 0.0f}, {levelText}},
      {"level infinite",
       {60.0f, inf},
       {"feed level Infinity dB is not finite: no physical feed"}},
      {"level minus infinite",
       {60.0f, -inf},
       {"feed level -Infinity dB is not finite: no physical feed"}},
      {"both", {0.0f, -0.0f}, {"feed beamwidth 0" + beamwidthText, levelText}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(BeamwidthFeed(c.request).unphysical(), c.reasons);
  }
}

}  // namespace beamwidth_feed_test
}  // namespace gregorian
