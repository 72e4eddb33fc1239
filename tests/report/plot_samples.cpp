// Writes one picture of every kind, the degenerate cases among them, with
// their CSV files and an index.html of a made-up session into the folder
// given as the argument, and a manifest for check_pictures.py: one line per
// picture, "name colour", colour being the hex colour of the curve that must
// show in the rendering, or "-" when nothing but text and axes is expected.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "dialog_method/aperture.h"
#include "dialog_method/efficiency.h"
#include "dialog_method/integral.h"
#include "dialog_method/sweep.h"
#include "geometry/constants.h"
#include "report/figure_aperture.h"
#include "report/figure_design.h"
#include "report/figure_pattern.h"
#include "report/figure_sweep.h"
#include "report/session_page.h"
#include "support/test_support.h"

namespace gregorian {
namespace {

constexpr const char* kCurveColour = "0072b2";
constexpr const char* kNoCurve = "-";
// NaN and both infinities feed the degenerate pattern samples below, where the figure must draw
// what finite rows it has or fall back to text and axes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Shared by every sample. main sets folder and opens manifest before writeSamples runs, each write
// adds one manifest line and one page figure, and index.html is written from page only after all
// of them.
struct Samples {
  std::string folder;
  std::ofstream manifest;
  SessionPage page;
  int figures = 0;

  // Opens name.csv, lets build write the SVG text and the CSV, writes both.
  template <typename Build>
  void write(const std::string& name, const char* colour, Build build) {
    // The SVG goes to a string because it is needed twice, as its own file and embedded in the
    // page. The CSV streams straight into its file while build runs.
    std::ostringstream svg;
    std::ofstream csv(folder + "/" + name + ".csv", std::ios::binary);
    build(svg, csv);
    std::ofstream(folder + "/" + name + ".svg", std::ios::binary) << svg.str();
    manifest << name << ' ' << colour << '\n';
    // The text between figures holds '&' and '<', so the page must escape it.
    page.appendText("\n Text before " + name + " & <friends>\n");
    page.appendFigure({name, svg.str(), name + ".svg", name + ".csv"});
    ++figures;
  }
};

// The aperture is tabulated from the design first, then illuminated by the dialog's feed at the
// given beamwidth and level, limited by the design's feed half angle.
ApertureDistribution apertureWithFeed(const GregorianDesign& design, float beamwidth,
                                      float level) {
  ApertureDistribution aperture;
  tabulateAperture(design, aperture);
  illuminate(dialogFeed, {beamwidth, level}, design.feedHalfAngle, aperture);
  return aperture;
}

// A stepped pattern table of the given rows, x = first + i*step.
template <typename Value>
void pattern(Samples& s, const std::string& name, const char* colour, PatternKind kind,
             std::int32_t rows, float first, float step, Value value,
             const PatternText& text = {
                 "amplitude (dB)", "dB", {}, {}, {}, {}, {}, 0.0}) {
  s.write(name, colour, [&](std::ostream& svg, std::ostream& csv) {
    // For example, 2001 rows from 0 by 0.01 end at 20. A single row gives last == first, and a
    // step of 0 makes every x equal first.
    const float last = first + static_cast<float>(rows - 1) * step;
    PatternFigure figure(kind, rows, first, last, csv);
    for (std::int32_t i = 0; i < rows; ++i) {
      // Each x is computed from i rather than summed row by row, so float rounding does not build
      // up over a million rows.
      const float x = first + static_cast<float>(i) * step;
      figure.addRow(x, value(i, x));
    }
    figure.finish(text, svg);
  });
}

void writeSamples(Samples& s) {
  // The page text holds a tab, control bytes and bytes that are not valid UTF-8, to exercise how
  // the page writes them.
  s.page.appendText("\n Displaced axis Gregorian\tsingle offset \x01\x7f\xff\xc3\n");
  const DesignedAntenna front = designFor(36.0f, 120.0f, 12.0f, 0.4f);
  const DesignedAntenna behind = designFor(0.4f, 1.0f, 0.2f, 0.4f);
  // Its subreflector diameter equals the main diameter, which the text report warns has no
  // physical design, so its figure is expected to show no curve.
  const DesignedAntenna flat = designFor(36.0f, 120.0f, 120.0f, 0.4f);
  for (const auto& [name, design] : {std::pair{"design_front", front.design},
                                     std::pair{"design_behind", behind.design},
                                     std::pair{"design_not_finite", flat.design}}) {
    // name is a const char*, so comparing it with a std::string compares the text and not the
    // pointer.
    s.write(name, name == std::string("design_not_finite") ? kNoCurve : kCurveColour,
            [&](std::ostream& svg, std::ostream& csv) {
              writeDesignFigure(design, {}, svg, csv);
            });
  }
  // The design itself is the valid front one, yet the manifest expects no curve once a warning is
  // given. The warning's markup characters and control byte also test escaping in the SVG.
  s.write("design_impossible", kNoCurve, [&](std::ostream& svg, std::ostream& csv) {
    FigureText text;
    text.warnings = {"subreflector <diameter> & \"main\" \x02 clash"};
    writeDesignFigure(front.design, text, svg, csv);
  });

  // This one aperture, with beamwidth 110 and level 12, serves both real patterns and both sweeps.
  ApertureDistribution aperture = apertureWithFeed(front.design, 110.0f, 12.0f);
  s.write("aperture", kCurveColour, [&](std::ostream& svg, std::ostream& csv) {
    writeApertureFigure(aperture, front.design, {}, svg, csv);
  });

  // Dividing by the on-axis integral puts u = 0 at 0 dB.
  const float peak = onAxisIntegral(aperture);
  pattern(s, "pattern_uspace", kCurveColour, PatternKind::USpace, 2001, 0.0f, 0.01f,
          [&](std::int32_t, float u) {
            const float ratio =
                std::fabs(ApertureIntegral(aperture, Pi * std::fabs(u)) / peak);
            // A ratio at or below 1e-12 takes kFloorDb, so a null never reaches log10 of zero.
            return ratio > 1e-12f ? 20.0f * std::log10(ratio) : kFloorDb;
          });
  pattern(
      s, "pattern_angular", kCurveColour, PatternKind::Angular, 401, 0.0f, 0.005f,
      [&](std::int32_t, float angle) {
        const float k = 120.0f * Pi * std::sin(std::fabs(angle * DegreeFactor)) / 0.9836f;
        // Unlike the U-space pattern there is no floor here: an exact null gives -infinity, which
        // is left for the figure to handle.
        return 20.0f * std::log10(std::fabs(ApertureIntegral(aperture, k) / peak)) +
               52.0f;
      },
      PatternText{"directivity in the direction (dBi)", "dBi", {}, {}, {}, {}, {}, 0.0});
  pattern(s, "pattern_one_row", kCurveColour, PatternKind::USpace, 1, 1.5f, 0.1f,
          [](std::int32_t, float) { return -17.569f; });
  // Every row is NaN, so the figure is expected to show only text and axes.
  pattern(s, "pattern_no_finite", kNoCurve, PatternKind::Angular, 50, 0.0f, 1.0f,
          [](std::int32_t, float) { return kNaN; });
  // Rows all at kFloorDb count as nothing to draw.
  pattern(s, "pattern_floor", kNoCurve, PatternKind::USpace, 30, -3.0f, 0.2f,
          [](std::int32_t, float) { return kFloorDb; });
  pattern(s, "pattern_mixed", kCurveColour, PatternKind::Angular, 400, -10.0f, 0.05f,
          [](std::int32_t i, float x) {
            // NaN falls on every 37th row from 5 and -infinity on every 53rd from 7. Row 200 (200
            // % 37 = 15, 200 % 53 = 41) is +infinity. The rest follow -x²/10, from -10 dB at x =
            // -10 up to 0 dB at x = 0.
            if (i % 37 == 5) return kNaN;
            if (i % 53 == 7) return -kInf;
            if (i == 200) return kInf;
            return -10.0f * x * x / 100.0f;
          });
  pattern(s, "pattern_flat", kCurveColour, PatternKind::Angular, 100, 0.0f, 0.1f,
          [](std::int32_t, float) { return -6.0f; });
  pattern(s, "pattern_zero_width", kCurveColour, PatternKind::USpace, 100, 2.5f, 0.0f,
          [](std::int32_t i, float) { return -0.5f * static_cast<float>(i % 7); });
  // A smooth curve between -40 and -20 dB with a one-row spike to 0 dB near
  // u = 50 and a one-row null to -75 dB near u = 70, each in the middle of
  // its pixel column (neither the first nor the last row there).
  pattern(s, "pattern_million", kCurveColour, PatternKind::USpace, 1000000, 0.0f, 1e-4f,
          [](std::int32_t i, float u) {
            if (i == 500777) return 0.0f;
            if (i == 700333) return -75.0f;
            return -30.0f + 10.0f * std::sin(u);
          });

  for (const SweepChoice choice : {SweepChoice::Beamwidth, SweepChoice::Level}) {
    const bool level = choice == SweepChoice::Level;
    s.write(level ? "sweep_level" : "sweep_beamwidth", kCurveColour,
            [&](std::ostream& svg, std::ostream& csv) {
              // The level sweep runs 0 to 20 dB in 11 rows at beamwidth 110. The beamwidth sweep
              // runs 40 to 160 degrees in 13 rows at level 12. Each holds fixed the value the
              // aperture was illuminated with.
              const float first = level ? 0.0f : 40.0f;
              const float step = level ? 2.0f : 10.0f;
              const std::int32_t rows = level ? 11 : 13;
              const float fixedValue = level ? 110.0f : 12.0f;
              SweepFigure figure(choice, fixedValue, rows, first,
                                 first + static_cast<float>(rows - 1) * step, csv);
              for (std::int32_t i = 0; i < rows; ++i) {
                const float x = static_cast<float>(i) * step + first;
                figure.addRow(computeSweepRow(dialogFeed, choice, x, fixedValue,
                                              front.design.feedHalfAngle, aperture));
              }
              figure.finish({}, svg);
            });
  }
  s.write("sweep_one_row", kCurveColour, [&](std::ostream& svg, std::ostream& csv) {
    SweepFigure figure(SweepChoice::Beamwidth, 10.0f, 1, 60.0f, 60.0f, csv);
    // The single row is given directly rather than computed, with first and last both 60.
    figure.addRow({60.0f, -0.018f, -0.639f, -0.657f});
    figure.finish({}, svg);
  });
  s.write("sweep_no_rows", kNoCurve, [&](std::ostream& svg, std::ostream& csv) {
    // With no rows and an empty range, only text and axes are expected.
    SweepFigure figure(SweepChoice::Level, 60.0f, 0, 0.0f, 0.0f, csv);
    figure.finish({}, svg);
  });
  // Text after the last figure must still show on the page.
  s.page.appendText("\n Stop\n");
}

}  // namespace
}  // namespace gregorian

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plot_samples FOLDER\n");
    // A wrong argument count exits with 2 before any file is touched.
    return 2;
  }
  gregorian::Samples s;
  s.folder = argv[1];
  s.manifest.open(s.folder + "/manifest.txt");
  gregorian::writeSamples(s);
  std::ofstream(s.folder + "/index.html", std::ios::binary) << s.page.html();
  s.manifest.close();
  // The exit status reflects only the manifest stream: 1 if writing or closing it failed.
  return s.manifest ? 0 : 1;
}
