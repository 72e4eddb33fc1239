#include "feeds/measured_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace gregorian {
namespace measured_feed_test {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A table as the study's reader hands it over: numbers, the levels
// relative to a peak of 0.
MeasuredFeed tableFeed(std::vector<double> angleDeg, std::vector<double> levelDb,
                       std::vector<double> phaseDeg = {}) {
  return MeasuredFeed(
      {"horn.txt", std::move(angleDeg), std::move(levelDb), std::move(phaseDeg), {}});
}

// A table of cos^q in dB every `stepDeg` degrees up to lastDeg.
MeasuredFeed cosqTable(double q, double stepDeg, double lastDeg) {
  std::vector<double> angles, levels;
  for (double a = 0.0; a <= lastDeg + 1e-9; a += stepDeg) {
    angles.push_back(a);
    levels.push_back(20.0 * q * std::log10(std::cos(radians(a))));
  }
  return tableFeed(std::move(angles), std::move(levels));
}

// A table of a known law every 2 degrees: the spline in dB follows cos^q
// between the rows, and the cone's power its closed form 1 - cos^(2q+1).
// The tolerances are twice the spline's interpolation error at this spacing
// (measured: 1.2e-7 in amplitude, 4.2e-8 in power); a spline without the
// level slope at the axis is 1.7e-4 off at 1 degree.
TEST(MeasuredFeedTest, TableOfAKnownLawFollowsIt) {
  const double q = 3.0;
  const MeasuredFeed feed = cosqTable(q, 2.0, 88.0);
  EXPECT_TRUE(feed.unphysical().empty());
  for (const double deg : {0.0, 1.0, 13.0, 37.3, 61.0, 80.0}) {
    SCOPED_TRACE(deg);
    EXPECT_NEAR(feed.field(radians(deg)).amplitude, std::pow(std::cos(radians(deg)), q),
                3e-7);
  }
  for (const double deg : {10.0, 33.3, 60.0, 80.0}) {
    SCOPED_TRACE(deg);
    // Whole power up to 88 degrees, where the table ends.
    const double whole = 1.0 - std::pow(std::cos(radians(88.0)), 2.0 * q + 1.0);
    const double expected =
        (1.0 - std::pow(std::cos(radians(deg)), 2.0 * q + 1.0)) / whole;
    EXPECT_NEAR(feed.accuratePowerInsideCone(radians(deg)), expected, 1e-7);
  }
}

TEST(MeasuredFeedTest, NothingPastTheLastAngle) {
  const MeasuredFeed feed =
      tableFeed({0.0, 30.0, 50.0}, {0.0, -6.0, -15.0}, {0.0, -20.0, 10.0});
  EXPECT_NEAR(feed.lastAngle(), radians(50.0), 1e-15);
  EXPECT_GT(feed.field(radians(50.0)).amplitude, 0.0);
  EXPECT_EQ(feed.field(radians(50.001)).amplitude, 0.0);
  EXPECT_EQ(feed.accuratePowerInsideCone(radians(50.0)), 1.0);
  EXPECT_EQ(feed.accuratePowerInsideCone(radians(120.0)), 1.0);
  EXPECT_EQ(feed.amplitude(1.0f), 0.0f);
  // The phase is linear between rows, in radians.
  EXPECT_NEAR(feed.field(radians(40.0)).phase, radians(-5.0), 1e-15);
  EXPECT_NEAR(feed.field(radians(15.0)).phase, radians(-10.0), 1e-15);
  // The level passes through the rows.
  EXPECT_NEAR(20.0 * std::log10(feed.field(radians(30.0)).amplitude), -6.0, 1e-12);
}

TEST(MeasuredFeedTest, CoverageOfTheSubreflector) {
  const MeasuredFeed feed = tableFeed({0.0, 30.0, 50.0}, {0.0, -6.0, -15.0});
  EXPECT_EQ(coverageFault(feed, radians(50.0)), "");
  EXPECT_EQ(coverageFault(feed, radians(60.0)),
            "the measured pattern horn.txt ends at 50 degrees, before the subreflector's "
            "edge at 60.00 degrees");
}

// A table that ends at the subreflector's edge, its level there not
// negligible, holds no power beyond it: no spillover, rather than 1. A
// table that reaches past the edge, or whose level at its end is
// negligible, gives one.
TEST(MeasuredFeedTest, NoSpilloverFromATableThatEndsAtTheEdge) {
  const MeasuredFeed atEdge = tableFeed({0.0, 30.0, 50.0}, {0.0, -6.0, -15.0});
  EXPECT_EQ(
      atEdge.spilloverFault(radians(50.0)),
      "the measured pattern horn.txt ends at 50 degrees, at the subreflector's edge "
      "(50.00 degrees), at -15.00 dB: the power beyond it is unknown, no spillover");
  // An edge a hair inside the table's end: what lies between is no power.
  EXPECT_NE(atEdge.spilloverFault(radians(49.9999)), "");
  EXPECT_EQ(atEdge.spilloverFault(radians(40.0)), "");
  // Past the table's end the coverage fault says it.
  EXPECT_EQ(atEdge.spilloverFault(radians(60.0)), "");
  EXPECT_EQ(
      tableFeed({0.0, 30.0, 50.0}, {0.0, -6.0, -45.0}).spilloverFault(radians(50.0)), "");
}

TEST(MeasuredFeedTest, TableBuiltByHandIsChecked) {
  MeasuredPattern pattern;
  pattern.source = "by hand";
  pattern.angleDeg = {0.0, 20.0, 10.0};
  pattern.levelDb = {0.0, -1.0, -2.0};
  const MeasuredFeed feed(pattern);
  ASSERT_EQ(feed.unphysical().size(), 1u);
  EXPECT_TRUE(std::isnan(feed.accuratePowerInsideCone(0.1)));
  EXPECT_TRUE(std::isnan(feed.field(0.1).amplitude));
  EXPECT_NE(coverageFault(feed, 0.1), "");
}

}  // namespace measured_feed_test
}  // namespace gregorian
