#include "dialog_method/angular.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "dialog_method/efficiency.h"
#include "geometry/profile.h"
#include "geometry/range.h"
#include "support/test_support.h"

namespace gregorian {
namespace angular_test {

constexpr const char* kNote = "\n Without Diffraction Loss from Finite Subreflector\n";
constexpr const char* kHeader = "\n Pattern Angle  Amplitude dB\n";

struct Row {
  std::string theta;  // as printed, blanks trimmed
  std::string level;  // as printed, blanks trimmed
};

std::string trimmed(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  return first == std::string::npos ? "" : field.substr(first);
}

// Rows of a table whose text starts with the given preamble.
std::vector<Row> rowsAfter(const std::string& text, const std::string& preamble) {
  EXPECT_EQ(text.substr(0, preamble.size()), preamble);
  std::vector<Row> rows;
  std::istringstream in(text.substr(preamble.size()));
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.size(), 25u) << line;
    rows.push_back({trimmed(line.substr(0, 12)), trimmed(line.substr(12))});
  }
  return rows;
}

// The table as the dialog reports it: the note and header, then every row.
void angularTable(Reporter& report, const GregorianDesign& design,
                  const ApertureDistribution& aperture, float lambda, float directivity,
                  bool normalised, const SteppedRange& range) {
  AngularPattern pattern;
  pattern.directivity.mainDiameter = design.mainDiameter;
  pattern.directivity.wavelength = lambda;
  pattern.directivity.directivityDb = directivity;
  pattern.normalised = normalised;
  pattern.range = range;
  report.beginAngularTable(pattern);
  forEachAngularRow(pattern, aperture,
                    [&](const PatternRow& row) { report.angularRow(row); });
  report.endAngularTable();
}

// D = 100 in, Ds = 10 in with a uniformly lit annulus outside the shadow, so
// that the pattern has a closed form.
class AngularPatternTest : public testing::Test {
 protected:
  AngularPatternTest() {
    design.mainDiameter = 100.0f;
    design.subDiameter = 10.0f;
    for (int j = 0; j < kApertureSamples; ++j) {
      aperture.apertureRadius[j] = 5.0f + static_cast<float>(j) * 45.0f / 200.0f;
      aperture.amplitude[j] = 1.0f;
    }
    aperture.spilloverLossDb = -0.018f;
    aperture.amplitudeTaperDb = -0.64f;
  }

  // Both destinations get the same text; the log's is returned.
  std::string table(bool normalised, float start, float stop, float step) {
    std::ostringstream consoleText;
    std::ostringstream logText;
    Destination console(consoleText);
    Destination log(logText);
    TextReport report({.console = console, .log = log, .warnings = noWarnings()});
    const float directivity = directivityDb(design, aperture, lambda);
    angularTable(report, design, aperture, lambda, directivity, normalised,
                 makeSteppedRange(start, stop, step, kTableSlack));
    EXPECT_EQ(consoleText.str(), logText.str());
    return logText.str();
  }

  const LengthUnit& inches = *lengthUnitFor(1);
  GregorianDesign design;
  ApertureDistribution aperture;
  float lambda = wavelength(12.0f, inches);
};

// 0.2997925/(12 m) for each unit's metre factor m.
TEST_F(AngularPatternTest, WavelengthInTheDesignUnit) {
  struct Case {
    const char* label;
    std::int32_t code;
    float expected;
    float tol;
  };
  const Case kCases[] = {
      {"in", 1, 0.98357119f, 1e-6f},
      {"ft", 2, 0.081964266f, 1e-7f},
      {"mm", 3, 24.982708f, 2e-5f},
      {"m", 4, 0.024982708f, 2e-8f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(wavelength(12.0f, *lengthUnitFor(c.code)), c.expected, c.tol);
  }
}

// 10 log10((pi D/lambda)^2) with D/lambda = 100/0.98357119 is 50.08688
// (python3 math); the area less the shadow would give 50.04323. The taper
// already counts the shadow as unlit, so the full disc is the right area.
TEST_F(AngularPatternTest, DirectivityCountsTheBlockageOnlyInTheTaper) {
  ApertureDistribution lossless = aperture;
  lossless.spilloverLossDb = 0.0f;
  lossless.amplitudeTaperDb = 0.0f;
  EXPECT_NEAR(directivityDb(design, lossless, lambda), 50.08688f, 2e-4f);
  EXPECT_NEAR(directivityDb(design, aperture, lambda), 50.08688f - 0.658f, 2e-4f);
}

TEST_F(AngularPatternTest, DirectivityBlockGoesToTheConsoleThenTheLog) {
  TaggedDestinations tagged;
  std::string& transcript = tagged.transcript;
  const Directivity d = computeDirectivity(design, aperture, 12.0f, inches);
  EXPECT_EQ(d.wavelength, lambda);
  EXPECT_EQ(d.directivityDb, directivityDb(design, aperture, lambda));
  tagged.report.directivity(d, std::nullopt);
  // 50.08688 - 0.018 - 0.64 = 49.42888.
  const std::string block[] = {
      " Main diameter:         100.000 in\n",
      " Frequency (GHz):       12.0000\n",
      " Directivity:             49.43 dB without diffraction loss\n",
  };
  std::string expected;
  for (char tag : {'C', 'L'}) {
    for (const std::string& line : block) expected += std::string{tag, '|'} + line;
  }
  EXPECT_EQ(transcript, expected);
}

// Closed form of the normalised pattern of the uniform annulus b < rho < 1:
// (J1(k) - b J1(k b))/k over (1 - b^2)/2, k = pi D sin(theta)/lambda.
TEST_F(AngularPatternTest, NormalisedTableAgainstClosedForm) {
  const std::vector<Row> rows = rowsAfter(table(true, 0.0f, 2.0f, 0.25f), kHeader);
  ASSERT_EQ(rows.size(), 9u);
  const double b = 0.1;
  const double dOverLambda = 100.0 / (0.2997925 / (12.0 * 0.0254));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.theta);
    const double theta = std::stod(row.theta) * 3.14159265358979 / 180.0;
    const double k = 3.14159265358979 * dOverLambda * std::sin(theta);
    const double e =
        k == 0.0 ? 1.0
                 : (std::cyl_bessel_j(1.0, k) - b * std::cyl_bessel_j(1.0, k * b)) / k /
                       ((1.0 - b * b) / 2.0);
    EXPECT_NEAR(std::stod(row.level), 20.0 * std::log10(std::fabs(e)), 0.01);
  }
  // The axis row is the integral over itself: 0 dB to well within a
  // millionth, shown without a sign.
  EXPECT_EQ(rows[0].level, "0.00");
}

TEST_F(AngularPatternTest, AbsoluteTableStartsAtTheDirectivity) {
  const std::vector<Row> rows =
      rowsAfter(table(false, 0.0f, 10.0f, 2.5f), std::string(kNote) + kHeader);
  const std::vector<std::string> angles = {"0.0000", "2.5000", "5.0000", "7.5000",
                                           "10.0000"};
  ASSERT_EQ(rows.size(), angles.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].theta, angles[i]);
  EXPECT_EQ(rows[0].level, "49.43");
}

TEST_F(AngularPatternTest, NegativeAnglesMirrorPositiveOnes) {
  for (bool normalised : {true, false}) {
    SCOPED_TRACE(normalised);
    const std::string preamble = normalised ? kHeader : std::string(kNote) + kHeader;
    const std::vector<Row> rows =
        rowsAfter(table(normalised, -10.0f, 10.0f, 1.25f), preamble);
    ASSERT_EQ(rows.size(), 17u);
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ("-" + rows[16 - i].theta, rows[i].theta);
      EXPECT_EQ(rows[16 - i].level, rows[i].level);
    }
  }
}

TEST_F(AngularPatternTest, EmptyRangesWriteTheHeadingsOnly) {
  EXPECT_EQ(table(true, 10.0f, 0.0f, 2.5f), kHeader);
  EXPECT_EQ(table(false, 0.0f, 10.0f, 0.0f), std::string(kNote) + kHeader);
}

TEST_F(AngularPatternTest, NoteHeaderAndRowsGoToTheConsoleThenTheLog) {
  TaggedDestinations tagged;
  std::string& transcript = tagged.transcript;
  angularTable(tagged.report, design, aperture, lambda, 49.42888f, false,
               {0.0f, 0.0f, 1.0f, 1});
  // Each record, the note and the header with their empty first lines, goes
  // whole to the console before the log.
  const std::vector<std::vector<std::string>> records = {
      {"", " Without Diffraction Loss from Finite Subreflector"},
      {"", " Pattern Angle  Amplitude dB"},
      {"      0.0000        49.43"},
  };
  std::string expected;
  for (const auto& record : records) {
    for (char tag : {'C', 'L'}) {
      for (const std::string& line : record)
        expected += std::string{tag, '|'} + line + "\n";
    }
  }
  EXPECT_EQ(transcript, expected);
}

// Frequency 0 (infinite wavelength), a subreflector as large as the main
// reflector and an unlit aperture have no finite levels; the rows are still
// written, with whatever the record writer shows for them.
TEST_F(AngularPatternTest, DegenerateInputsStillWriteEveryRow) {
  lambda = wavelength(0.0f, inches);
  EXPECT_EQ(
      rowsAfter(table(false, 0.0f, 2.0f, 1.0f), std::string(kNote) + kHeader).size(), 3u);
  design.subDiameter = design.mainDiameter;
  for (float& a : aperture.amplitude) a = 0.0f;
  lambda = wavelength(12.0f, inches);
  EXPECT_EQ(rowsAfter(table(true, 0.0f, 2.0f, 1.0f), kHeader).size(), 3u);
}

// The example design, F = 0.8, D = 2, Ds = 0.4 m, f/D 0.6, with a feed of
// beamwidth 60 and level 10, at D/lambda = 40 (f = 0.2997925*40/2 GHz):
// the radiated power integrated over the far sphere gives 41.33 dB, and so
// does 4 pi/lambda^2 |int E dA|^2/int |E|^2 dA times the spillover
// efficiency. Counting the shadow in the area as well would give 41.15 dB.
TEST(AngularExampleDesignTest, DirectivityAndAxisRows) {
  const GregorianDesign design = designFor(0.8f, 2.0f, 0.4f, 0.6f).design;
  ApertureDistribution aperture;
  tabulateAperture(design, aperture);
  illuminate(dialogFeed, {60.0f, 10.0f}, design.feedHalfAngle, aperture);

  const LengthUnit& metres = *lengthUnitFor(4);
  const float lambda = wavelength(5.99585f, metres);
  EXPECT_NEAR(lambda, 0.05f, 1e-7f);
  const float directivity = directivityDb(design, aperture, lambda);
  EXPECT_NEAR(directivity, 41.33f, 0.005f);

  for (bool normalised : {true, false}) {
    SCOPED_TRACE(normalised);
    std::ostringstream consoleText;
    std::ostringstream logText;
    Destination console(consoleText);
    Destination log(logText);
    TextReport report({.console = console, .log = log, .warnings = noWarnings()});
    angularTable(report, design, aperture, lambda, directivity, normalised,
                 {0.0f, 0.0f, 1.0f, 1});
    const std::string preamble = normalised ? kHeader : std::string(kNote) + kHeader;
    const std::vector<Row> rows = rowsAfter(logText.str(), preamble);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level, normalised ? "0.00" : "41.33");
  }
}

}  // namespace angular_test
}  // namespace gregorian
