#include "feeds/measured_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace gregorian {
namespace measured_feed_test {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

MeasuredFeed parsedFeed(std::string_view text) {
  MeasuredPatternRead read = parseMeasuredPattern(text, "horn.txt");
  EXPECT_EQ(read.error, "");
  return MeasuredFeed(std::move(read.pattern).value());
}

// A table of cos^q in dB every `stepDeg` degrees up to lastDeg.
std::string cosqTable(double q, double stepDeg, double lastDeg) {
  std::string text = "# angle  level\n";
  for (double a = 0.0; a <= lastDeg + 1e-9; a += stepDeg) {
    char row[64];
    std::snprintf(row, sizeof row, "%.6f %.17g\n", a,
                  20.0 * q * std::log10(std::cos(radians(a))));
    text += row;
  }
  return text;
}

TEST(MeasuredPatternTest, ReadsSeparatorsCommentsAndNormalises) {
  const char* text =
      "# horn, 12 GHz\r\n"
      "\n"
      "0, 3.0, 10   # peak\r\n"
      "  10\t2.0 ,20\n"
      "20 ,-7, +30\n"
      "   # trailing remark\n";
  const MeasuredPatternRead read = parseMeasuredPattern(text, "horn.txt");
  ASSERT_EQ(read.error, "");
  const MeasuredPattern& p = *read.pattern;
  EXPECT_EQ(p.source, "horn.txt");
  EXPECT_EQ(p.angleDeg, (std::vector<double>{0.0, 10.0, 20.0}));
  EXPECT_EQ(p.levelDb, (std::vector<double>{0.0, -1.0, -10.0}));
  EXPECT_EQ(p.phaseDeg, (std::vector<double>{10.0, 20.0, 30.0}));
}

// A byte order mark at the start, as some editors write one, is no part of
// the first row (the study reader takes one too); elsewhere it is text.
TEST(MeasuredPatternTest, AByteOrderMarkAtTheStartIsSkipped) {
  const MeasuredPatternRead plain = parseMeasuredPattern("0 0\n10 -3\n", "horn.txt");
  const MeasuredPatternRead marked = parseMeasuredPattern(
      "\xEF\xBB\xBF"
      "0 0\n10 -3\n",
      "horn.txt");
  ASSERT_EQ(marked.error, "");
  EXPECT_EQ(marked.pattern->angleDeg, plain.pattern->angleDeg);
  EXPECT_EQ(marked.pattern->levelDb, plain.pattern->levelDb);
  EXPECT_EQ(parseMeasuredPattern("0 0\n\xEF\xBB\xBF"
                                 "10 -3\n",
                                 "horn.txt")
                .error,
            "horn.txt line 2: '\xEF\xBB\xBF"
            "10' is not a finite number");
}

TEST(MeasuredPatternTest, RefusesMalformedTablesNamingTheLine) {
  struct Case {
    const char* label;
    const char* text;
    const char* message;
  };
  const Case kCases[] = {
      {"unreadable number", "0 0\n5 -1\n10 -3dB\n",
       "horn.txt line 3: '-3dB' is not a finite number"},
      {"not a finite number", "0 0\n5 nan\n",
       "horn.txt line 2: 'nan' is not a finite number"},
      {"does not start at 0", "# c\n1 0\n5 -1\n",
       "horn.txt line 2: the first angle is 1; the table starts at 0"},
      {"not ascending", "0 0\n5 -1\n5 -2\n",
       "horn.txt line 3: angle 5 does not follow 5 in ascending order"},
      {"descending", "0 0\n5 -1\n4 -2\n",
       "horn.txt line 3: angle 4 does not follow 5 in ascending order"},
      {"beyond 180", "0 0\n90 -10\n181 -30\n",
       "horn.txt line 3: angle 181 is beyond 180 degrees"},
      {"one row", "# only the peak\n0 0\n\n",
       "horn.txt line 3: only 1 row; a pattern needs at least 2"},
      {"empty file", "", "horn.txt line 1: no rows; a pattern needs at least 2"},
      {"one column", "0\n",
       "horn.txt line 1: 1 column; a row holds angle, level and optionally phase"},
      {"four columns", "0 0 0 0\n",
       "horn.txt line 1: 4 columns; a row holds angle, level and optionally phase"},
      {"phase dropped midway", "0 0 0\n5 -1\n",
       "horn.txt line 2: 2 columns where the first row has 3"},
      {"empty column", "0 0\n5,,-1\n",
       "horn.txt line 2: a column is empty between commas"},
      {"trailing comma", "0 0,\n", "horn.txt line 1: a column is empty between commas"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const MeasuredPatternRead read = parseMeasuredPattern(c.text, "horn.txt");
    EXPECT_FALSE(read.pattern.has_value());
    EXPECT_EQ(read.error, c.message);
  }
}

TEST(MeasuredPatternTest, ReadsAFileAndNamesOneItCannotRead) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "gregorian-measured-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/horn.txt";
  std::ofstream(path) << "0 0\n30 -3\n60 x\n";
  EXPECT_EQ(readMeasuredPattern(path).error,
            path + " line 3: 'x' is not a finite number");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(readMeasuredPattern(path).error, path + ": the file cannot be read");
}

// A table of a known law every 2 degrees: the spline in dB follows cos^q
// between the rows, and the cone's power its closed form 1 - cos^(2q+1).
// The tolerances are twice the spline's interpolation error at this spacing
// (measured: 1.2e-7 in amplitude, 4.2e-8 in power); a spline without the
// level slope at the axis is 1.7e-4 off at 1 degree.
TEST(MeasuredFeedTest, TableOfAKnownLawFollowsIt) {
  const double q = 3.0;
  const MeasuredFeed feed = parsedFeed(cosqTable(q, 2.0, 88.0));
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
  const MeasuredFeed feed = parsedFeed("0 0 0\n30 -6 -20\n50 -15 10\n");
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
  const MeasuredFeed feed = parsedFeed("0 0\n30 -6\n50 -15\n");
  EXPECT_EQ(coverageFault(feed, radians(50.0)), "");
  EXPECT_EQ(coverageFault(feed, radians(60.0)),
            "the measured pattern horn.txt ends at 50 degrees, before the subreflector's "
            "edge at 60.00 degrees");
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
