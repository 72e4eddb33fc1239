// The aperture and sweep pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_method/efficiency.h"
#include "report/figure_aperture.h"
#include "report/figure_sweep.h"
#include "support/svg_text.h"
#include "support/test_support.h"

namespace gregorian {
namespace figure_test {

std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    rows.emplace_back();
    std::istringstream row(line);
    for (std::string f; std::getline(row, f, ',');) rows.back().push_back(f);
  }
  return rows;
}

float readFloat(const std::string& text) {
  float v = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(r.ec == std::errc{} && r.ptr == text.data() + text.size()) << text;
  return v;
}

GregorianDesign ringFocusDesign() {
  return designFor(540.0f, 1800.0f, 180.0f, -120.0f).design;
}

// An illumination that peaks inside and falls to exactly 0 at the rim:
// amplitude (1 - t)(0.5 + t), t from 0 to 1 across radii 2 to 12.
ApertureDistribution testAperture() {
  ApertureDistribution a;
  for (int i = 0; i < kApertureSamples; ++i) {
    const float t = static_cast<float>(i) / 200.0f;
    a.apertureRadius[i] = 2.0f + 10.0f * t;
    a.amplitude[i] = i == 200 ? 0.0f : (1.0f - t) * (0.5f + t);
  }
  a.feedBeamwidth = 110.0f;
  a.feedLevel = 12.0f;
  // As the illumination hands them over: the dialog's law for that feed and
  // its amplitude at the ring-focus design's half angle.
  a.feedModel = dialogFeed({a.feedBeamwidth, a.feedLevel});
  a.edgeAmplitude = a.feedModel->amplitude(ringFocusDesign().feedHalfAngle);
  a.feedExponent = 11.52271f;
  a.spilloverLossDb = -0.0704f;
  a.amplitudeTaperDb = -0.3968f;
  return a;
}

// CSV: radius, amplitude and its 20 log10 in dB, checked against double
// precision; the rim's zero is -inf dB, which the plotted range leaves out.
TEST(ApertureFigureTest, CsvHoldsRadiusAmplitudeAndDecibels) {
  const ApertureDistribution a = testAperture();
  std::ostringstream svg, csv;
  writeApertureFigure(a, ringFocusDesign(), {}, svg, csv);
  const auto rows = csvRows(csv.str());
  ASSERT_EQ(rows.size(), 202u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"radius", "amplitude", "dB"}));
  for (int i = 0; i < kApertureSamples; ++i) {
    SCOPED_TRACE(i);
    const auto& r = rows[i + 1];
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(readFloat(r[0]), a.apertureRadius[i]);
    EXPECT_EQ(readFloat(r[1]), a.amplitude[i]);
    if (i == 200) {
      EXPECT_EQ(r[2], "-inf");
    } else {
      const double exact = 20.0 * std::log10(static_cast<double>(a.amplitude[i]));
      EXPECT_NEAR(readFloat(r[2]), exact, 1e-4);
    }
  }
  const std::vector<double> ticks = yTicks(svg.str());
  ASSERT_FALSE(ticks.empty());
  // Peak 20 log10(0.5625) = -5.0 dB near t = 0.25, lowest finite value about
  // -46 dB next to the rim: the axis runs from -50 to 0 in steps of 10.
  EXPECT_DOUBLE_EQ(ticks.front(), -50.0);
  EXPECT_DOUBLE_EQ(ticks.back(), 0.0);
  for (const char* caption :
       {"Feed: beamwidth 110.00\u00b0 at 12.00 dB below its peak (exponent P = 11.5227)",
        "Spillover loss -0.070 dB; amplitude taper -0.397 dB"}) {
    EXPECT_NE(readText(svg.str()).find(caption), std::string::npos) << caption;
  }
}

// The rim, where the feed's axial ray lands, holds 0 or a rounding of it:
// the range comes from the radii inside it, whatever the rim gives. The axis
// starts at the centre, the disc inside Ds/2 shaded as carrying no field,
// and the edge taper is marked.
TEST(ApertureFigureTest, RangeComesFromTheIlluminatedPart) {
  std::vector<double> first;
  for (const float rim : {0.0f, 1e-6f, 1e-3f}) {
    SCOPED_TRACE(rim);
    ApertureDistribution a = testAperture();
    a.amplitude[200] = rim;
    std::ostringstream svg, csv;
    writeApertureFigure(a, ringFocusDesign(), {}, svg, csv);
    const std::vector<double> ticks = yTicks(svg.str());
    if (first.empty()) first = ticks;
    EXPECT_EQ(ticks, first);
    EXPECT_DOUBLE_EQ(xTicks(svg.str()).front(), 0.0);
    // The feed's level at the edge angle 60 degrees, by hand:
    // 20 P log10(cos 30 degrees) = 20 * 11.52271 * -0.0624694 = -14.397.
    for (const char* shown : {"no field inside Ds/2", "edge taper -14.40 dB"}) {
      EXPECT_NE(readText(svg.str()).find(shown), std::string::npos) << shown;
    }
  }
}

// The edge ray's square sits on the aperture curve: its note gives the
// feed's level along that ray (the edge taper) and the aperture's where it
// lands; a level without a number reads as words, and an illumination that
// a handful of the 201 samples carry says its taper is not resolved.
TEST(ApertureFigureTest, TheEdgeMarkSaysWhatItIs) {
  struct Case {
    const char* label;
    ApertureDistribution aperture;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  ApertureDistribution dark = testAperture();
  dark.amplitude[0] = 0.0f;
  // A 1-degree feed 3 dB down at its beamwidth on a 120-degree design:
  // nothing along the edge ray, and 3 of 201 samples lit.
  ApertureDistribution pencil;
  tabulateAperture(ringFocusDesign(), pencil);
  illuminate(dialogFeed, {1.0f, 3.0f}, ringFocusDesign().feedHalfAngle, pencil);
  float peak = 0.0f;
  for (const float a : pencil.amplitude) peak = std::max(peak, a);
  int lit = 0;
  for (const float a : pencil.amplitude) lit += a > peak * 1e-4f;
  ASSERT_LT(lit, 10);
  const Case kCases[] = {
      // 20 log10(0.5) = -6.02 where the edge ray lands.
      {"tapered",
       testAperture(),
       {"edge ray: feed -14.40 dB, aperture -6.02 dB"},
       {"not resolved"}},
      {"no field where the edge ray lands",
       dark,
       {"edge ray: feed -14.40 dB, aperture no field (below)"},
       {"Infinity", "inf"}},
      {"a pencil beam",
       pencil,
       {"edge taper no field", "edge ray: feed no field, aperture no field (below)",
        "Only " + std::to_string(lit) +
            " of the 201 aperture samples lie within 80 dB of the largest: the "
            "dialog's taper is not resolved."},
       {"Infinity", "inf"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::ostringstream svg, csv;
    writeApertureFigure(c.aperture, ringFocusDesign(), {}, svg, csv);
    const std::string text = readText(svg.str());
    for (const std::string& shown : c.shown)
      EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    for (const std::string& absent : c.absent)
      EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
}

// The warnings of the design and the feed stand on the picture; a feed on a
// design that describes no antenna is not drawn as a result; values that are
// not finite read as the log writes them.
TEST(ApertureFigureTest, SaysWhatItsWarningsSay) {
  struct Case {
    const char* label;
    GregorianDesign design;
    float spillover;
    std::vector<const char*> shown;
  };
  const Case kCases[] = {
      {"a feed of beamwidth 0",
       ringFocusDesign(),
       -0.07f,
       {"Warning: feed beamwidth 0 degrees", "aperture amplitude"}},
      {"a subreflector larger than the main reflector",
       designFor(36.0f, 120.0f, 200.0f, 0.4f).design,
       std::numeric_limits<float>::quiet_NaN(),
       {"Warning: feed beamwidth 0 degrees", "This illumination is not drawn",
        "spillover loss NaN dB"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    ApertureDistribution a = testAperture();
    a.spilloverLossDb = c.spillover;
    FigureText text;
    text.warnings = {"feed beamwidth 0 degrees"};
    std::ostringstream svg, csv;
    writeApertureFigure(a, c.design, text, svg, csv);
    for (const char* shown : c.shown) {
      EXPECT_NE(readText(svg.str()).find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(svg.str().find("nan"), std::string::npos);
  }
}

TEST(SweepFigureTest, ThreeCurvesWithALegendAndTheirCsv) {
  struct Case {
    const char* label;
    SweepChoice choice;
    const char* header;
    const char* caption;
  };
  const Case kCases[] = {
      {"beamwidth varied", SweepChoice::Beamwidth,
       "beamwidth_deg,spillover_dB,taper_dB,total_dB",
       "Best row (the least total loss): 80.00\u00b0, spillover -0.196 dB, taper "
       "-0.421 dB, total -0.617 dB."},
      {"level varied", SweepChoice::Level, "level_dB,spillover_dB,taper_dB,total_dB",
       "Illumination losses against the feed level at the beamwidth"},
  };
  const SweepRow kRows[] = {{40.0f, -0.00002f, -1.742f, -1.74202f},
                            {60.0f, -0.018f, -0.639f, -0.657f},
                            {80.0f, -0.196f, -0.421f, -0.617f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::ostringstream svg, csv;
    SweepFigure figure(c.choice, 10.0f, 3, 40.0f, 80.0f, csv);
    for (const SweepRow& r : kRows) figure.addRow(r);
    figure.finish({}, svg);
    const auto rows = csvRows(csv.str());
    ASSERT_EQ(rows.size(), 4u);
    std::string header;
    for (const std::string& f : rows[0]) header += (header.empty() ? "" : ",") + f;
    EXPECT_EQ(header, c.header);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(rows[i + 1].size(), 4u);
      EXPECT_EQ(readFloat(rows[i + 1][0]), kRows[i].x);
      EXPECT_EQ(readFloat(rows[i + 1][1]), kRows[i].spillover);
      EXPECT_EQ(readFloat(rows[i + 1][2]), kRows[i].taper);
      EXPECT_EQ(readFloat(rows[i + 1][3]), kRows[i].total);
    }
    const std::string picture = svg.str();
    for (const char* legend : {">spillover<", ">taper<", ">total<"}) {
      EXPECT_NE(picture.find(legend), std::string::npos) << legend;
    }
    EXPECT_NE(readText(picture).find(c.caption), std::string::npos) << c.caption;
    const std::regex curve("<g class=\"curve\"");
    EXPECT_EQ(std::distance(std::sregex_iterator(picture.begin(), picture.end(), curve),
                            std::sregex_iterator()),
              3);
  }
}

}  // namespace figure_test
}  // namespace gregorian
