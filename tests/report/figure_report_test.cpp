// The pictures' report through the session's file seam: its files in
// memory, without a folder.

#include "report/figure_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "accurate/accurate_pattern.h"
#include "dialog_method/angular.h"
#include "dialog_method/efficiency.h"
#include "feeds/feed_model.h"
#include "plot/numbers.h"
#include "support/memory_files.h"
#include "support/svg_scene.h"
#include "support/svg_text.h"
#include "support/test_support.h"

namespace gregorian {
namespace figure_report_test {

TEST(FigureReportTest, WritesEachPictureAndThePageThroughTheSessionsFiles) {
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  EXPECT_EQ(files.folders, (std::set<std::string>{"pics"}));

  report.logText(" Effective f/D:         0.40000\n");
  report.design(designFor(36.0f, 120.0f, 12.0f, 0.4f).design);
  EXPECT_TRUE(files.pending.empty());
  for (const char* name :
       {"pics/01-design.svg", "pics/01-design.csv", "pics/index.html"}) {
    EXPECT_EQ(files.committed.count(name), 1u) << name;
  }
  EXPECT_NE(files.committed["pics/index.html"].find("Effective f/D:"), std::string::npos);
  EXPECT_NE(files.committed["pics/index.html"].find("01-design.svg"), std::string::npos);
}

// A run that fails in the middle of a table keeps the page of what was
// drawn; the table's half-written CSV never takes its name.
TEST(FigureReportTest, AFailureInATableKeepsThePageAndDropsThePartialPicture) {
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  SweepRequest request;
  request.range = makeSteppedRange(80.0f, 160.0f, 10.0f, kTableSlack);
  report.beginSweep(request);
  report.sweepRow({80.0f, -0.1f, -0.2f, -0.3f});
  EXPECT_EQ(files.pending.count("pics/01-sweep-beamwidth.csv"), 1u);
  report.finish(SessionEnd::Failed);
  EXPECT_EQ(files.committed.count("pics/index.html"), 1u);
  EXPECT_EQ(files.committed.count("pics/01-sweep-beamwidth.csv"), 0u);
}

// The angular picture reads its directivity, frequency and unit from the
// table it draws, not from the last directivity block reported.
TEST(FigureReportTest, AnAngularTableCarriesItsOwnDirectivity) {
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  AngularPattern pattern;
  pattern.directivity.directivityDb = 46.69f;
  pattern.directivity.frequencyGHz = 12.0f;
  pattern.directivity.mainDiameter = 1800.0f;
  pattern.directivity.unit = *lengthUnitFor(3);
  pattern.directivity.wavelength = 24.98271f;
  pattern.normalised = false;
  pattern.range = makeSteppedRange(0.0f, 1.0f, 0.5f, kTableSlack);
  report.beginAngularTable(pattern);
  for (const float angle : {0.0f, 0.5f, 1.0f}) report.angularRow({angle, 46.0f - angle});
  report.endAngularTable();
  const std::string svg = readText(files.committed["pics/01-pattern-angular.svg"]);
  EXPECT_NE(svg.find("Directivity 46.69 dBi without diffraction loss"),
            std::string::npos);
  EXPECT_NE(svg.find("directivity in the direction (dBi)"), std::string::npos);
  // D/lambda by hand: 1800/24.98271 = 72.05.
  EXPECT_NE(svg.find("12.0000 GHz: wavelength 24.983 mm, D = 1800.000 mm = 72.05 "
                     "wavelengths"),
            std::string::npos);
}

// The ring-focus example with its 110/12 feed, as the dialog builds it.
struct FedDesign {
  GregorianDesign design;
  ApertureDistribution aperture;
};

FedDesign ringFocusFed(float beamwidth, float level) {
  FedDesign fed{designFor(540.0f, 1800.0f, 180.0f, -120.0f).design, {}};
  tabulateAperture(fed.design, fed.aperture);
  illuminate(dialogFeed, {beamwidth, level}, fed.design.feedHalfAngle, fed.aperture);
  return fed;
}

// An angular picture gives both reflectors in wavelengths and, below the
// budget's threshold of geometric optics, marks the size and warns, with or
// without the budget's beam.
TEST(FigureReportTest, AnAngularPictureGivesItsReflectorsInWavelengths) {
  struct Case {
    const char* name;
    float frequencyGHz;
    float wavelength;  // mm, c/f
    std::vector<std::string> shown;
    bool warned;
  };
  // By hand: 1800/24.98271 = 72.05, 180/24.98271 = 7.20; 1800/0.9993082 =
  // 1801.25, 180/0.9993082 = 180.12.
  const std::vector<Case> cases = {
      {"README example at 12 GHz",
       12.0f,
       24.98271f,
       {"D = 1800.000 mm = 72.05 wavelengths, Ds = 180.000 mm = 7.20 wavelengths (under "
        "about 10: see the warning)",
        "Warning: at 12 GHz the subreflector is 7.2 and the main reflector 72 "
        "wavelengths across, under about 10"},
       true},
      {"at 300 GHz",
       300.0f,
       0.9993082f,
       {"D = 1800.000 mm = 1801.25 wavelengths, Ds = 180.000 mm = 180.12 wavelengths."},
       false},
  };
  for (const Case& c : cases) {
    const FedDesign fed = ringFocusFed(110.0f, 12.0f);
    MemoryFiles files;
    FigureReport report("pics");
    report.start(files);
    report.design(fed.design);
    report.feedApplied(fed.aperture, std::nullopt);
    AngularPattern pattern;
    pattern.directivity.frequencyGHz = c.frequencyGHz;
    pattern.directivity.mainDiameter = 1800.0f;
    pattern.directivity.unit = *lengthUnitFor(3);
    pattern.directivity.wavelength = c.wavelength;
    pattern.range = makeSteppedRange(0.0f, 1.0f, 0.5f, kTableSlack);
    report.directivity(pattern.directivity, std::nullopt);
    report.beginAngularTable(pattern);
    for (const float angle : {0.0f, 0.5f, 1.0f}) report.angularRow({angle, -angle});
    report.endAngularTable();
    const std::string svg = readText(files.committed["pics/03-pattern-angular.svg"]);
    for (const std::string& text : c.shown)
      EXPECT_NE(svg.find(text), std::string::npos) << c.name << ": " << text;
    EXPECT_EQ(svg.find("wavelengths across") != std::string::npos, c.warned) << c.name;
    EXPECT_EQ(svg.find("see the warning") != std::string::npos, c.warned) << c.name;
  }
}

// A U-space table that does not reach the main beam is referred, as the log
// refers it, to its own largest value: the picture says so and how far the
// main beam lies above; a later table of the same feed that reaches the axis
// is referred to the main beam.
TEST(FigureReportTest, SaysWhatAUSpaceTableIsReferredTo) {
  const FedDesign fed = ringFocusFed(110.0f, 12.0f);
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  report.design(fed.design);
  report.feedApplied(fed.aperture, std::nullopt);
  const USpaceTable sidelobe = computeUSpaceTable(
      fed.aperture, makeSteppedRange(1.3f, 3.0f, 0.01f, kTableSlack), kPatternPeakStart);
  reportUSpaceTable(report, sidelobe);
  const USpaceTable whole = computeUSpaceTable(
      fed.aperture, makeSteppedRange(0.0f, 3.0f, 0.01f, kTableSlack), sidelobe.peak);
  reportUSpaceTable(report, whole);

  // How far the sidelobe's top lies below the axis, from the same integrals
  // in double: the figure the caption must give.
  const double below =
      20.0 * std::log10(static_cast<double>(sidelobe.peak) /
                        std::fabs(static_cast<double>(whole.integral[0])));
  ASSERT_NEAR(below, -14.1, 0.05);
  const std::string first = readText(files.committed["pics/03-pattern-uspace.svg"]);
  for (const std::string& shown :
       {std::string("amplitude relative to the largest value so far of this feed (dB)"),
        "it is not the main beam, which on the axis (u = 0) lies " +
            plot::shownFixed(-below, 2) + " dB higher.",
        std::string("The beam is not read from this table: the table has no row on the "
                    "axis.")}) {
    EXPECT_NE(first.find(shown), std::string::npos) << shown;
  }
  const std::string second = readText(files.committed["pics/04-pattern-uspace.svg"]);
  EXPECT_NE(second.find("amplitude relative to the main beam on the axis (dB)"),
            std::string::npos);
  EXPECT_NE(second.find("peak 0.00 dB"), std::string::npos);
}

// Each picture of a result a warning concerns says so, and the page shows
// the warnings where they occur; every picture names the design and feed it
// belongs to.
TEST(FigureReportTest, WarningsStandOnThePicturesAndThePage) {
  FedDesign fed = ringFocusFed(0.0f, 12.0f);
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  report.logOpened("run <1>.log");
  report.logText(" Effective f/D:         0.43301\n");
  report.design(fed.design);
  report.logText(" Spillover Loss dB =   -0.000\n");
  report.feedApplied(fed.aperture, std::nullopt);
  AngularPattern pattern;
  pattern.directivity.frequencyGHz = 0.0f;
  pattern.directivity.unit = *lengthUnitFor(3);
  pattern.range = makeSteppedRange(0.0f, 1.0f, 0.5f, kTableSlack);
  report.directivity(pattern.directivity, std::nullopt);
  report.beginAngularTable(pattern);
  for (const float angle : {0.0f, 0.5f, 1.0f}) report.angularRow({angle, -angle});
  report.endAngularTable();
  report.finish(SessionEnd::Completed);

  const std::string aperture = readText(files.committed["pics/02-aperture.svg"]);
  const std::string angular = readText(files.committed["pics/03-pattern-angular.svg"]);
  const std::string page = files.committed["pics/index.html"];
  const std::string feedWarning = "Warning: feed beamwidth 0 degrees is not between 0";
  const std::string frequencyWarning = "Warning: frequency 0 GHz is not positive";
  EXPECT_NE(aperture.find(feedWarning), std::string::npos);
  EXPECT_NE(angular.find(feedWarning), std::string::npos);
  EXPECT_NE(angular.find(frequencyWarning), std::string::npos);
  // A feed that describes nothing physical is not drawn as a result, and
  // its tables say why instead of showing an empty frame.
  EXPECT_NE(aperture.find("This illumination is not drawn: its feed describes no "
                          "physical feed."),
            std::string::npos);
  EXPECT_NE(angular.find("This table is not drawn: its feed describes no physical feed."),
            std::string::npos);
  for (const char* name : {"pics/02-aperture.svg", "pics/03-pattern-angular.svg"}) {
    EXPECT_EQ(files.committed[name].find("class=\"frame\""), std::string::npos) << name;
  }
  for (const std::string& svg : {aperture, angular}) {
    EXPECT_NE(svg.find("Design: F = 540.000, D = 1800.000, Ds = 180.000"),
              std::string::npos);
    EXPECT_NE(svg.find("Feed: beamwidth 0.00\u00b0 at 12.00 dB"), std::string::npos);
  }
  // Lengths on an axis name their unit: the typed one, which the dialog
  // names only later.
  const std::string design = readText(files.committed["pics/01-design.svg"]);
  EXPECT_NE(design.find("\u03c1, distance from the axis (typed unit)"),
            std::string::npos);
  EXPECT_NE(design.find("z, height above the main reflector's vertex plane (typed unit)"),
            std::string::npos);
  // On the page, after the text of the result they concern.
  const std::size_t losses = page.find("Spillover Loss dB");
  const std::size_t warned = page.find("<p class=\"warning\">" + feedWarning);
  ASSERT_NE(warned, std::string::npos);
  EXPECT_LT(losses, warned);
  EXPECT_LT(warned, page.find("<figure id=\"fig-02-aperture\""));
  EXPECT_NE(page.find("<p class=\"warning\">" + frequencyWarning), std::string::npos);
  // The title names the log; a list of contents leads to each picture,
  // naming its feed and flagging those that carry warnings.
  EXPECT_NE(page.find("<title>gregorian session: report log run &lt;1&gt;.log</title>"),
            std::string::npos);
  for (const char* item :
       {"<li><a href=\"#fig-01-design\">Design cross-section</a> (01-design)</li>",
        "<li><a href=\"#fig-02-aperture\">Aperture illumination</a> (02-aperture; feed "
        "0.00\u00b0/12.00 dB) <span class=\"flag\">with warnings</span></li>",
        "<li><a href=\"#fig-03-pattern-angular\">Angular pattern</a> "
        "(03-pattern-angular; "
        "feed 0.00\u00b0/12.00 dB) <span class=\"flag\">with warnings</span></li>"}) {
    EXPECT_NE(page.find(item), std::string::npos) << item;
  }
}

// With --budget the feed's and the pattern's pictures carry the accurate
// figures beside the dialog's, each line naming its source.
TEST(FigureReportTest, TheAccurateBudgetStandsOnTheFeedAndPatternPictures) {
  const FedDesign fed = ringFocusFed(110.0f, 12.0f);
  // The ring-focus example's budget and beam at 12 GHz.
  const FeedBudget budget{0.972746110094426, 0.936288612479489, 1.0, 1.0,
                          0.910771105715131};
  const BeamFigures beam{1.0,
                         0.910771105715131,
                         46.6897508596938,
                         0.799133697248871,
                         0.913562143621867,
                         -14.0944999301064,
                         -14.0944999301064};
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  report.design(fed.design);
  report.feedApplied(fed.aperture, budget);
  reportUSpaceTable(
      report,
      computeUSpaceTable(fed.aperture, makeSteppedRange(0.0f, 3.0f, 0.1f, kTableSlack),
                         kPatternPeakStart));
  AngularPattern pattern;
  pattern.directivity.frequencyGHz = 12.0f;
  pattern.directivity.unit = *lengthUnitFor(3);
  pattern.range = makeSteppedRange(0.0f, 1.0f, 0.5f, kTableSlack);
  report.directivity(pattern.directivity, beam);
  report.beginAngularTable(pattern);
  for (const float angle : {0.0f, 0.5f, 1.0f}) report.angularRow({angle, -angle});
  report.endAngularTable();
  report.finish(SessionEnd::Completed);

  const std::string budgetText =
      "Accurate budget (double precision, exact surfaces): spillover 0.97275 (-0.120 "
      "dB), "
      "illumination 0.93629 (-0.286 dB), aperture efficiency 0.91077 (-0.406 dB).";
  const std::string beamText =
      "Accurate beam (double precision, with the obliquity factor): gain 46.69 dBi, "
      "half-power beamwidth 0.799\u00b0, first null 0.914\u00b0, first sidelobe -14.09 "
      "dB, peak sidelobe -14.09 dB.";
  for (const char* name : {"pics/02-aperture.svg", "pics/03-pattern-uspace.svg",
                           "pics/04-pattern-angular.svg"}) {
    EXPECT_NE(readText(files.committed[name]).find(budgetText), std::string::npos)
        << name;
  }
  const std::string angular = readText(files.committed["pics/04-pattern-angular.svg"]);
  EXPECT_NE(angular.find(beamText), std::string::npos);
  EXPECT_NE(readText(files.committed["pics/02-aperture.svg"])
                .find("aperture radius (typed unit)"),
            std::string::npos);
  // The dialog's own directivity stays, named as the method's.
  EXPECT_NE(angular.find("Directivity "), std::string::npos);
  EXPECT_EQ(readText(files.committed["pics/03-pattern-uspace.svg"]).find("Accurate beam"),
            std::string::npos);
}

// The tables of a design that describes no physical antenna say why they
// are not drawn, U-space and angular alike, as its aperture picture does.
TEST(FigureReportTest, TablesOfAnImpossibleDesignSayWhyTheyAreNotDrawn) {
  FedDesign fed = ringFocusFed(110.0f, 12.0f);
  fed.design = designFor(36.0f, 120.0f, 130.0f, 0.4f).design;  // Ds > D
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  report.design(fed.design);
  report.feedApplied(fed.aperture, std::nullopt);
  reportUSpaceTable(
      report,
      computeUSpaceTable(fed.aperture, makeSteppedRange(0.0f, 3.0f, 0.1f, kTableSlack),
                         kPatternPeakStart));
  AngularPattern pattern;
  pattern.directivity.frequencyGHz = 12.0f;
  pattern.directivity.unit = *lengthUnitFor(3);
  pattern.range = makeSteppedRange(0.0f, 1.0f, 0.5f, kTableSlack);
  report.directivity(pattern.directivity, std::nullopt);
  report.beginAngularTable(pattern);
  for (const float angle : {0.0f, 0.5f, 1.0f}) report.angularRow({angle, -angle});
  report.endAngularTable();
  for (const char* name : {"pics/03-pattern-uspace.svg", "pics/04-pattern-angular.svg"}) {
    SCOPED_TRACE(name);
    const std::string& svg = files.committed[name];
    EXPECT_EQ(svg.find("class=\"frame\""), std::string::npos);
    EXPECT_NE(readText(svg).find("This table is not drawn: the design it belongs to "
                                 "describes no physical antenna."),
              std::string::npos);
  }
}

// The band a picture shades past x: its left and right edges in pixels.
struct Shaded {
  double x0 = 0.0;
  double x1 = 0.0;
};
std::vector<Shaded> bands(const std::string& svg) {
  std::vector<Shaded> out;
  std::istringstream in(svg);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("<rect class=\"band\"", 0) != 0) continue;
    const double x = svgAttribute(line, "x");
    out.push_back({x, x + svgAttribute(line, "width")});
  }
  return out;
}

// The dialog samples the aperture at 201 radii Δρ apart: at u = D/(2Δρ) its
// rows rise to a grating lobe of the sampling that the antenna does not
// have. The pictures shade from there on, U-space and angular alike, and
// with the accurate budget draw the accurate pattern, which stays far below
// that lobe, with its own beam figures.
TEST(FigureReportTest, RowsPastTheSamplingLimitAreShadedAndTheAccuratePatternDrawn) {
  const FedDesign fed = ringFocusFed(110.0f, 12.0f);
  const double spacing = static_cast<double>(fed.aperture.apertureRadius[1]) -
                         static_cast<double>(fed.aperture.apertureRadius[0]);
  const double limit = 1800.0 / (2.0 * spacing);
  ASSERT_NEAR(limit, 200.0 / 0.9, 0.1);  // Ds/D 0.1: 200 steps over 0.9 D/2

  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  report.design(fed.design);
  report.feedApplied(fed.aperture, std::nullopt);
  report.accuratePattern(AccuratePattern::of(
      fed.design, std::shared_ptr<const FeedModel>(dialogFeed({110.0f, 12.0f}))));
  const USpaceTable table =
      computeUSpaceTable(fed.aperture, makeSteppedRange(0.0f, 250.0f, 0.05f, kTableSlack),
                         kPatternPeakStart);
  reportUSpaceTable(report, table);
  // At 300 GHz D is 1801 wavelengths: the limit lies at asin(limit/1801).
  AngularPattern pattern;
  pattern.directivity =
      computeDirectivity(fed.design, fed.aperture, 300.0f, *lengthUnitFor(3));
  pattern.range = makeSteppedRange(0.0f, 20.0f, 0.01f, kTableSlack);
  report.directivity(pattern.directivity, std::nullopt);
  report.beginAngularTable(pattern);
  forEachAngularRow(pattern, fed.aperture,
                    [&](const PatternRow& row) { report.angularRow(row); });
  report.endAngularTable();

  // The table's grating lobe at the limit, against the accurate pattern.
  float lobe = -1000.0f;
  for (std::int32_t i = 0; i < table.rows(); ++i) {
    if (std::fabs(static_cast<double>(table.range.at(i)) - limit) < 1.0)
      lobe = std::max(lobe, table.row(i).amplitudeDb);
  }
  const AccurateSamples accurate =
      AccuratePattern::of(fed.design,
                          std::shared_ptr<const FeedModel>(dialogFeed({110.0f, 12.0f})))
          ->sample(limit - 1.0, limit + 1.0, 0.0, 100);
  ASSERT_FALSE(accurate.dB.empty());
  EXPECT_GT(static_cast<double>(lobe),
            *std::max_element(accurate.dB.begin(), accurate.dB.end()) + 20.0);

  const double wavelengths = 1800.0 / static_cast<double>(pattern.directivity.wavelength);
  const double limitDeg = std::asin(limit / wavelengths) * 180.0 / 3.14159265358979;
  struct Case {
    const char* picture;
    double x;     // the limit in the table's x
    double last;  // the table's last x, the frame's right edge
    std::string label;
  };
  const Case kCases[] = {
      {"pics/03-pattern-uspace.svg", limit, 250.0,
       "beyond the sampling limit u = " + plot::shownFixed(limit, 1)},
      {"pics/04-pattern-angular.svg", limitDeg, 20.0,
       "beyond the sampling limit " + plot::shownFixed(limitDeg, 2) + "\u00b0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture);
    const std::string svg = files.committed[c.picture];
    const SvgScene scene = readSvgScene(svg);
    ASSERT_EQ(scene.frames.size(), 1u);
    const plot::Box frame = scene.frames.front();
    const std::vector<Shaded> shaded = bands(svg);
    ASSERT_EQ(shaded.size(), 1u);
    EXPECT_NEAR(shaded[0].x0, frame.x0 + (frame.x1 - frame.x0) * c.x / c.last, 0.05);
    EXPECT_NEAR(shaded[0].x1, frame.x1, 0.05);
    const std::string text = readText(svg);
    EXPECT_NE(text.find(c.label), std::string::npos) << text;
    EXPECT_NE(text.find("D/(2\u0394\u03c1) = " + plot::shownFixed(limit, 1)),
              std::string::npos);
    // The accurate pattern, in the budget's colour, named in the legend.
    EXPECT_NE(std::find(scene.curveColours.begin(), scene.curveColours.end(),
                        plot::kBluishGreen),
              scene.curveColours.end());
    EXPECT_NE(text.find("accurate pattern"), std::string::npos);
  }
  // Its beam, found exactly: the ring-focus example's half-power point,
  // 0.799134° wide at 72.05 wavelengths (tests/budget), in u.
  const double halfPowerU =
      1800.0 / 24.9827 * std::sin(0.799134 / 2.0 * 3.14159265358979 / 180.0);
  EXPECT_NE(readText(files.committed["pics/03-pattern-uspace.svg"])
                .find("Accurate pattern (double precision, exact surfaces, without the "
                      "obliquity factor; hollow marks): half power at u = " +
                      plot::shownFixed(halfPowerU, 3)),
            std::string::npos);
}

}  // namespace figure_report_test
}  // namespace gregorian
