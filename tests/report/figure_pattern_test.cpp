#include "report/figure_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/svg_text.h"

namespace gregorian {
namespace figure_pattern_test {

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
            const PatternText& text = {"amplitude (dB)", "dB", {}, {}, {}, {}, {}, 0.0}) {
  std::ostringstream svg, csv;
  PatternFigure figure(kind, static_cast<std::int32_t>(x.size()), x.front(), x.back(),
                       csv);
  for (std::size_t i = 0; i < x.size(); ++i) figure.addRow(x[i], dB[i]);
  figure.finish(text, svg);
  return {svg.str(), csv.str()};
}

// Rows further apart than half a lobe in u are drawn as points, not joined
// into lobes that are not there; closer rows are joined. An angular table's
// step counts in u through D/lambda.
TEST(PatternFigureTest, RowsTooFarApartForTheLobesAreDrawnAsPoints) {
  struct Case {
    const char* label;
    PatternKind kind;
    float step;
    double electricalSize;
    bool points;
  };
  const Case kCases[] = {
      {"U-space, 0.1 apart", PatternKind::USpace, 0.1f, 0.0, false},
      {"U-space, 1 apart", PatternKind::USpace, 1.0f, 0.0, true},
      // 0.25 degrees is 0.31 in u at 72 wavelengths, 13 at 3000.
      {"angular, 72 wavelengths", PatternKind::Angular, 0.25f, 72.0, false},
      {"angular, 3000 wavelengths", PatternKind::Angular, 0.25f, 3000.0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::vector<float> x, dB;
    for (int i = 0; i < 41; ++i) {
      x.push_back(c.step * static_cast<float>(i));
      dB.push_back(-3.0f * static_cast<float>(i % 7));
    }
    PatternText text{"amplitude (dB)", "dB", {}, {}, {}, {}, {}, c.electricalSize};
    const Built b = build(c.kind, x, dB, text);
    const std::size_t curve = b.svg.find("<g class=\"curve\"");
    ASSERT_NE(curve, std::string::npos);
    const std::string drawn =
        b.svg.substr(curve, b.svg.find("</g>\n</g>", curve) - curve);
    EXPECT_EQ(b.svg.find("<polyline") == std::string::npos, c.points);
    EXPECT_EQ(readText(b.svg).find("they are drawn as points") != std::string::npos,
              c.points);
    if (c.points) {
      std::size_t dots = 0;
      for (std::size_t at = b.svg.find("<circle"); at != std::string::npos;
           at = b.svg.find("<circle", at + 1))
        ++dots;
      EXPECT_GE(dots, 41u);
    }
  }
}

// Figures read from the rows carry no more digits than the rows support: a
// beam that few rows span is read to about a step, one that many rows span
// to a tenth of one. The beam -12 x^2 dB is half power at x = 0.5009.
TEST(PatternFigureTest, DigitsNoFinerThanTheRowsSupport) {
  struct Case {
    float step;
    const char* shown;
  };
  for (const Case& c :
       {Case{0.25f, "half power at 0.5\u00b0"}, Case{0.1f, "half power at 0.50\u00b0"},
        Case{0.01f, "half power at 0.501\u00b0"}}) {
    SCOPED_TRACE(c.step);
    std::vector<float> x, dB;
    for (int i = 0; static_cast<float>(i) * c.step <= 2.0f; ++i) {
      x.push_back(c.step * static_cast<float>(i));
      dB.push_back(-12.0f * x.back() * x.back());
    }
    const Built b = build(PatternKind::Angular, x, dB);
    EXPECT_NE(readText(b.svg).find(c.shown), std::string::npos) << readText(b.svg);
  }
}

// A table that runs towards the axis is read and marked as one that runs
// away from it: the same figures from the same rows, in either order, on
// either side.
TEST(PatternFigureTest, ADescendingTableIsMarkedLikeAnAscendingOne) {
  std::vector<float> x, dB;
  for (int i = 0; i <= 200; ++i) {
    x.push_back(0.02f * static_cast<float>(i));
    const double v = 3.14159265358979 * static_cast<double>(x.back());
    dB.push_back(
        i == 0 ? 0.0f
               : static_cast<float>(
                     20.0 * std::log10(std::fabs(2.0 * std::cyl_bessel_j(1.0, v) / v))));
  }
  const auto beamOf = [](const std::string& svg) {
    const std::string text = readText(svg);
    const std::size_t from = text.find("Read from the table's rows");
    return from == std::string::npos ? std::string() : text.substr(from, 200);
  };
  const std::string ascending = beamOf(build(PatternKind::USpace, x, dB).svg);
  ASSERT_NE(ascending.find("first sidelobe"), std::string::npos) << ascending;
  std::vector<float> rx(x.rbegin(), x.rend()), rdB(dB.rbegin(), dB.rend());
  EXPECT_EQ(beamOf(build(PatternKind::USpace, rx, rdB).svg), ascending);
  std::vector<float> negative;
  for (const float v : rx) negative.push_back(-v);
  EXPECT_EQ(beamOf(build(PatternKind::USpace, negative, rdB).svg), ascending);
}

// Values that are not finite are written one way in every CSV: nan (a
// NaN of either sign), inf and -inf.
TEST(PatternFigureTest, NonFiniteValuesReadOneWay) {
  const Built b =
      build(PatternKind::USpace, {0.0f, 0.1f, 0.2f, 0.3f}, {kNaN, -kNaN, kInf, -kInf});
  EXPECT_EQ(b.csv, "u,dB\n0,nan\n0.1,nan\n0.2,inf\n0.3,-inf\n");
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

// A table of angles to 180 degrees is drawn over the forward hemisphere
// only, the axis ending at 90; the rows beyond, where the aperture integral
// mirrors the forward pattern, are counted and said why, and the CSV keeps
// every row. A table's x axis ends at its data, not at the next tick.
TEST(PatternFigureTest, DrawsTheForwardHemisphereAndEndsAtTheData) {
  struct Case {
    const char* label;
    float last;
    double axisEnd;
    bool rearNoted;
  };
  const Case kCases[] = {
      {"to 180 degrees", 180.0f, 90.0, true},
      {"to 1.7 degrees", 1.7f, 1.7, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::vector<float> x, dB;
    for (int i = 0; i <= 180; ++i) {
      x.push_back(c.last * static_cast<float>(i) / 180.0f);
      // A pattern symmetric about 90 degrees, as the integral gives it.
      dB.push_back(-40.0f * std::fabs(std::sin(x.back() * 0.0174533f)));
    }
    const Built b = build(PatternKind::Angular, x, dB);
    EXPECT_NEAR(xAtFrameEnd(b.svg), c.axisEnd, 1e-3);
    EXPECT_EQ(b.svg.find("rear") != std::string::npos, c.rearNoted);
    EXPECT_EQ(std::count(b.csv.begin(), b.csv.end(), '\n'), 182);
  }
}

// The peak, the half-power point, the first null and the first sidelobe are
// read from the rows, marked and written in the caption, labelled as read
// from the table; what a table does not reach is said.
TEST(PatternFigureTest, MarksTheBeamReadFromTheRows) {
  struct Case {
    const char* label;
    float first;
    float last;
    std::vector<const char*> shown;
  };
  const Case kCases[] = {
      {"from the axis past the first sidelobe",
       0.0f,
       3.0f,
       {"Read from the table's rows, interpolated: peak 0.00 dB on the axis, "
        "half-power beamwidth \u0394u = ",
        ", first null at u = ", ", first sidelobe 17.5", " below the peak at u = 1.6",
        "peak 0.00 dB", "half power at u = 0.51", "first null at u = 1.2",
        "first sidelobe -17.5", "read from the table's rows"}},
      {"ending in the main lobe",
       0.0f,
       0.4f,
       {"peak 0.00 dB on the axis; the table ends before the beam is 3 dB down."}},
      {"not from the axis",
       1.3f,
       3.0f,
       {"The beam is not read from this table: the table has no row on the axis."}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::vector<float> x, dB;
    for (int i = 0; i <= 100; ++i) {
      const float u = c.first + (c.last - c.first) * static_cast<float>(i) / 100.0f;
      // The uniformly lit disc: 2 J1(pi u)/(pi u).
      const double v = 3.14159265358979 * static_cast<double>(u);
      const double e = u == 0.0f ? 1.0 : 2.0 * std::cyl_bessel_j(1.0, v) / v;
      x.push_back(u);
      dB.push_back(static_cast<float>(20.0 * std::log10(std::fabs(e))));
    }
    const std::string text = readText(build(PatternKind::USpace, x, dB).svg);
    for (const char* shown : c.shown) {
      EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
  }
}

// The y axis says what the values are referred to; the caption carries the
// reference and what the picture belongs to, and the warnings stand above.
TEST(PatternFigureTest, SaysWhatTheValuesAreReferredTo) {
  PatternText text{"amplitude relative to <the axis> (dB)",
                   "dBi",
                   {"Reference line."},
                   {{"a & b"}, {"About line."}, {"Computed: something."}},
                   {},
                   {},
                   {},
                   0.0};
  const Built b = build(PatternKind::Angular, {0.0f, 0.5f}, {52.31f, 40.0f}, text);
  for (const char* shown :
       {"amplitude relative to <the axis> (dB)", "Warning: a & b", "Reference line.",
        "About line.", "Computed: something.", "peak 52.31 dBi"}) {
    EXPECT_NE(readText(b.svg).find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(b.csv.substr(0, 13), "angle_deg,dB\n");
}

}  // namespace figure_pattern_test
}  // namespace gregorian
