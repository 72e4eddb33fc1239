#include "report/figure_pattern.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/svg_text.h"

namespace gregorian {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

float readFloat(const std::string& text) {
  float v = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(r.ec == std::errc{} && r.ptr == text.data() + text.size()) << text;
  return v;
}

bool sameFloat(float a, float b) {
  if (std::isnan(a)) return std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Built {
  std::string svg;
  std::string csv;
};

Built build(PatternKind kind, const std::vector<float>& x, const std::vector<float>& dB,
            const std::optional<PatternDirectivity>& directivity = std::nullopt) {
  std::ostringstream svg, csv;
  PatternFigure figure(kind, static_cast<std::int32_t>(x.size()), x.front(), x.back(),
                       csv);
  for (std::size_t i = 0; i < x.size(); ++i) figure.addRow(x[i], dB[i]);
  figure.finish(directivity, svg);
  return {svg.str(), csv.str()};
}

// The CSV holds the very floats passed in: each reads back to the same bits,
// the shortest text that does so (0.1f is "0.1", not the digits of its
// double widening).
TEST(PatternFigureTest, CsvReadsBackToTheSameFloats) {
  const std::vector<float> x = {0.0f,          0.1f,     1.5f,        1e-45f, -0.0f,
                                3.4028235e38f, 12.3456f, 0.30000001f, 2.0f};
  const std::vector<float> dB = {0.0f, -17.569f, -240.0f, kNaN,          -kInf,
                                 kInf, -0.001f,  -1e-7f,  -3.4028235e38f};
  const Built b = build(PatternKind::USpace, x, dB);
  std::istringstream in(b.csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "u,dB");
  for (std::size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(std::getline(in, line));
    const std::size_t comma = line.find(',');
    ASSERT_NE(comma, std::string::npos);
    EXPECT_TRUE(sameFloat(readFloat(line.substr(0, comma)), x[i]));
    EXPECT_TRUE(sameFloat(readFloat(line.substr(comma + 1)), dB[i]));
  }
  EXPECT_FALSE(std::getline(in, line));
  EXPECT_NE(b.csv.find("\n0.1,-17.569\n"), std::string::npos);
}

// The plotted range runs from the peak down 80 dB, or to the lowest value
// when that is higher; the -240 floor and non-finite rows do not stretch it.
TEST(PatternFigureTest, FloorAndNonFiniteRowsStayOutOfTheRange) {
  struct Case {
    const char* label;
    PatternKind kind;
    std::vector<float> dB;
    double lowestTick;
    double highestTick;
  };
  const Case kCases[] = {
      {"shallow table",
       PatternKind::USpace,
       {0.0f, -12.0f, -240.0f, -30.0f, -240.0f},
       -30.0,
       0.0},
      {"deep table",
       PatternKind::USpace,
       {0.0f, -50.0f, -130.0f, -90.0f, -20.0f},
       -80.0,
       0.0},
      {"peak below zero",
       PatternKind::Angular,
       {-3.0f, kNaN, -kInf, -5.0f, kInf},
       -5.0,
       -3.0},
      {"absolute",
       PatternKind::Angular,
       {52.3f, 30.0f, 10.0f, -60.0f, 20.0f},
       -40.0,
       60.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::vector<float> x = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    const std::vector<double> ticks = yTicks(build(c.kind, x, c.dB).svg);
    ASSERT_FALSE(ticks.empty());
    EXPECT_DOUBLE_EQ(ticks.front(), c.lowestTick);
    EXPECT_DOUBLE_EQ(ticks.back(), c.highestTick);
  }
}

// Tables without a value to plot still give a picture with their axes and a
// message that says why it is empty.
TEST(PatternFigureTest, TablesWithoutValuesSaySo) {
  struct Case {
    const char* label;
    std::vector<float> dB;
    const char* message;
  };
  const Case kCases[] = {
      {"all at the floor", {-240.0f, -240.0f}, "Every row is at the -240 dB floor."},
      {"none finite", {kNaN, kInf}, "No row has a finite value."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const Built b = build(PatternKind::USpace, {0.0f, 1.0f}, c.dB);
    EXPECT_NE(b.svg.find(c.message), std::string::npos);
    EXPECT_FALSE(yTicks(b.svg).empty());
  }
}

TEST(PatternFigureTest, CaptionCarriesTheDirectivity) {
  const std::vector<float> x = {0.0f, 0.5f};
  const std::vector<float> dB = {52.31f, 40.0f};
  const Built absolute =
      build(PatternKind::Angular, x, dB, PatternDirectivity{52.314f, false});
  EXPECT_NE(absolute.svg.find("Directivity 52.31 dB without diffraction loss; absolute"),
            std::string::npos);
  EXPECT_NE(absolute.svg.find("(dBi)"), std::string::npos);
  EXPECT_EQ(absolute.csv.substr(0, 13), "angle_deg,dB\n");
  const Built uSpace = build(PatternKind::USpace, x, dB);
  EXPECT_EQ(uSpace.svg.find("Directivity"), std::string::npos);
}

}  // namespace
}  // namespace gregorian
