#include "dialog_method/uspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "dialog_method/integral.h"
#include "geometry/range.h"
#include "support/test_support.h"

namespace gregorian {
namespace uspace_test {

constexpr const char* kHeader = " Sin(Theta)*dia/wavel  Amplitude dB\n";

// Uniform amplitude from inner to outer radius in 200 equal steps.
ApertureDistribution uniformAnnulus(float inner, float outer, float level = 1.0f) {
  ApertureDistribution aperture;
  for (int j = 0; j < kApertureSamples; ++j) {
    aperture.apertureRadius[j] = inner + static_cast<float>(j) * (outer - inner) / 200.0f;
    aperture.amplitude[j] = level;
  }
  return aperture;
}

// Closed-form pattern of the uniform disc in dB below its axis value:
// 20 log10 |2 J1(pi u)/(pi u)|.
double discDb(double u) {
  if (u == 0.0) return 0.0;
  const double x = 3.14159265358979 * std::fabs(u);
  return 20.0 * std::log10(std::fabs(2.0 * std::cyl_bessel_j(1.0, x) / x));
}

struct Row {
  std::string u;  // as printed
  float db;
  std::string line;
};

// Splits the table text after its header into rows of two 16-wide fields.
std::vector<Row> rowsOf(const std::string& text) {
  EXPECT_EQ(text.substr(0, std::string(kHeader).size()), kHeader);
  std::vector<Row> rows;
  std::istringstream in(text.substr(std::string(kHeader).size()));
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.size(), 32u) << line;
    const std::string u = line.substr(0, 16);
    rows.push_back(
        {u.substr(u.find_first_not_of(' ')), std::stof(line.substr(16)), line});
  }
  return rows;
}

// One table with the count the program derives from the typed range.
class USpaceTableTest : public testing::Test {
 protected:
  std::string table(const ApertureDistribution& aperture, float start, float stop,
                    float step) {
    std::ostringstream consoleText;
    std::ostringstream logText;
    Destination console(consoleText);
    Destination log(logText);
    TextReport report({.console = console, .log = log, .warnings = noWarnings()});
    uSpaceTable(report, aperture, makeSteppedRange(start, stop, step, kTableSlack));
    EXPECT_EQ(consoleText.str(), logText.str());
    return logText.str();
  }

  // A table as the dialog makes it: computed, the peak carried, reported.
  void uSpaceTable(Reporter& report, const ApertureDistribution& aperture,
                   const SteppedRange& range) {
    const USpaceTable t = computeUSpaceTable(aperture, range, patternPeak);
    patternPeak = t.peak;
    reportUSpaceTable(report, t);
  }

  ApertureDistribution disc = uniformAnnulus(0.0f, 1.0f);
  float patternPeak = kPatternPeakStart;
};

TEST_F(USpaceTableTest, RowsOfTypedRanges) {
  struct Case {
    const char* label;
    float start;
    float stop;
    float step;
    std::vector<std::string> u;
  };
  const Case kCases[] = {
      {"whole steps",
       0.0f,
       1.0f,
       0.25f,
       {"0.0000", "0.2500", "0.5000", "0.7500", "1.0000"}},
      {"0.2 step short of stop", 0.0f, 1.0f, 0.4f, {"0.0000", "0.4000", "0.8000"}},
      {"0.67 step short: one beyond stop",
       0.0f,
       1.0f,
       0.375f,
       {"0.0000", "0.3750", "0.7500", "1.1250"}},
      {"wrong sign", 1.0f, 0.0f, 0.25f, {}},
      {"zero step", 0.0f, 1.0f, 0.0f, {}},
      {"start = stop", 1.5f, 1.5f, 0.1f, {"1.5000"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    patternPeak = kPatternPeakStart;
    const std::vector<Row> rows = rowsOf(table(disc, c.start, c.stop, c.step));
    ASSERT_EQ(rows.size(), c.u.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].u, c.u[i]);
  }
}

// A descending range puts the axis in the last row: every row is still
// referred to the largest integral of the table, so all integrals come first.
TEST_F(USpaceTableTest, UniformDiscAgainstClosedForm) {
  for (float step : {0.25f, -0.25f}) {
    SCOPED_TRACE(step);
    patternPeak = kPatternPeakStart;
    const float start = step > 0.0f ? 0.0f : 3.0f;
    const std::vector<Row> rows = rowsOf(table(disc, start, 3.0f - start, step));
    ASSERT_EQ(rows.size(), 13u);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.line);
      EXPECT_NEAR(row.db, discDb(std::stod(row.u)), 1e-3);
    }
    const Row& axis = step > 0.0f ? rows.front() : rows.back();
    EXPECT_EQ(axis.line, "          0.0000           0.000");
    EXPECT_NEAR(patternPeak, 0.5f, 1e-7f);
  }
}

TEST_F(USpaceTableTest, NegativeUGivesThePositiveAmplitude) {
  const std::vector<Row> rows = rowsOf(table(disc, -2.5f, 2.5f, 0.5f));
  ASSERT_EQ(rows.size(), 11u);
  for (std::size_t i = 0; i < 5; ++i) {
    const Row& minus = rows[i];
    const Row& plus = rows[10 - i];
    EXPECT_EQ("-" + plus.u, minus.u);
    EXPECT_EQ(plus.line.substr(16), minus.line.substr(16));
  }
}

// The peak is carried from table to table of one distribution and starts
// afresh for the next.
TEST_F(USpaceTableTest, LaterTablesReferToThePeakOfTheDistribution) {
  rowsOf(table(disc, 0.0f, 1.0f, 0.25f));
  const std::vector<Row> later = rowsOf(table(disc, 2.0f, 3.0f, 0.25f));
  ASSERT_EQ(later.size(), 5u);
  for (const Row& row : later) {
    SCOPED_TRACE(row.line);
    EXPECT_LT(row.db, 0.0f);
    EXPECT_NEAR(row.db, discDb(std::stod(row.u)), 1e-3);
  }

  // A new distribution, a quarter as strong: its own largest row is 0 dB.
  patternPeak = kPatternPeakStart;
  const std::vector<Row> fresh =
      rowsOf(table(uniformAnnulus(0.0f, 1.0f, 0.25f), 2.0f, 3.0f, 0.25f));
  ASSERT_EQ(fresh.size(), 5u);
  for (const Row& row : fresh) {
    SCOPED_TRACE(row.line);
    // Relative to the disc's value at u = 2, its largest in this range.
    EXPECT_NEAR(row.db, discDb(std::stod(row.u)) - discDb(2.0), 1e-3);
  }
  EXPECT_EQ(fresh.front().line.substr(16), "           0.000");
}

TEST_F(USpaceTableTest, ZeroDistributionLandsOnTheFloor) {
  const std::vector<Row> rows =
      rowsOf(table(uniformAnnulus(0.0f, 1.0f, 0.0f), 0.0f, 2.0f, 0.5f));
  ASSERT_EQ(rows.size(), 5u);
  for (const Row& row : rows) EXPECT_EQ(row.line.substr(16), "        -240.000");
  EXPECT_EQ(patternPeak, 0.0f);
}

// The row layout: u in F16.4, the level in F16.3. A peak carried over from
// earlier tables puts the disc's value at u = 1.5 at -17.569 dB.
TEST_F(USpaceTableTest, RowLayout) {
  patternPeak = std::fabs(ApertureIntegral(disc, 3.14159274f * 1.5f)) /
                std::pow(10.0f, -17.569f / 20.0f);
  EXPECT_EQ(table(disc, 1.5f, 1.5f, 1.0f),
            std::string(kHeader) + "          1.5000         -17.569\n");
}

TEST_F(USpaceTableTest, HeaderGoesToTheConsoleFirstAndRowsToTheLogFirst) {
  TaggedDestinations tagged;
  std::string& transcript = tagged.transcript;
  uSpaceTable(tagged.report, disc, {0.0f, 1.0f, 1.0f, 2});
  // 20 log10 |2 J1(pi)/pi| = -14.837 dB (closed form, mpmath).
  const std::string header(kHeader);
  const std::string axis = "          0.0000           0.000\n";
  const std::string one = "          1.0000         -14.837\n";
  EXPECT_EQ(transcript, "C|" + header + "L|" + header + "L|" + axis + "C|" + axis + "L|" +
                            one + "C|" + one);
}

}  // namespace uspace_test
}  // namespace gregorian
