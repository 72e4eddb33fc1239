// Every text placed over a picture's data (a dimension, an angle, a note)
// stays inside its frame and touches no curve, marker or other such text, as
// a viewer lays the picture out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_method/angular.h"
#include "dialog_method/efficiency.h"
#include "report/figure_aperture.h"
#include "report/figure_design.h"
#include "report/figure_pattern.h"
#include "support/session_runner.h"
#include "support/svg_scene.h"
#include "support/test_support.h"

namespace gregorian {
namespace figure_labels_test {

bool within(const plot::Box& inner, const plot::Box& outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
         inner.y1 <= outer.y1;
}

void expectLabelsClear(const std::string& svg) {
  const SvgScene scene = readSvgScene(svg);
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const SvgLabel& label = scene.labels[i];
    SCOPED_TRACE(label.text);
    bool framed = false;
    for (const plot::Box& frame : scene.frames) framed |= within(label.box, frame);
    EXPECT_TRUE(framed) << "outside every frame";
    for (const plot::Segment& s : scene.curves) {
      EXPECT_FALSE(plot::crosses(label.box, s.a, s.b))
          << "touches a curve at (" << s.a.x << ", " << s.a.y << ")-(" << s.b.x << ", "
          << s.b.y << ")";
    }
    for (const plot::Segment& s : scene.markers) {
      EXPECT_FALSE(plot::crosses(label.box, s.a, s.b)) << "touches a marker";
    }
    for (std::size_t j = i + 1; j < scene.labels.size(); ++j) {
      EXPECT_FALSE(plot::overlaps(label.box, scene.labels[j].box))
          << "touches " << scene.labels[j].text;
    }
  }
}

// Every text of a picture, labels, ticks, titles, legends and captions,
// measured as the placement measures it: on the canvas and on no other
// text.
void expectTextsApart(const std::string& svg) {
  const SvgScene scene = readSvgScene(svg);
  const plot::Box canvas{0.0, 0.0, scene.width, scene.height};
  for (std::size_t i = 0; i < scene.texts.size(); ++i) {
    const SvgLabel& t = scene.texts[i];
    EXPECT_TRUE(within(t.box, canvas))
        << t.text << " at (" << t.box.x0 << ", " << t.box.y0 << ")-(" << t.box.x1 << ", "
        << t.box.y1 << ") off the canvas " << scene.width << " x " << scene.height;
    for (std::size_t j = i + 1; j < scene.texts.size(); ++j) {
      EXPECT_FALSE(plot::overlaps(t.box, scene.texts[j].box))
          << t.text << " on " << scene.texts[j].text;
    }
  }
}

// The designs of the examples and the extremes of scale and shape: every
// dimension the report lists is labelled, and no label touches anything.
TEST(FigureLabelsTest, DesignLabelsTouchNothing) {
  const NamedDesign kCases[] = {
      {"example F 36, D 120, Ds 12, f/D 0.4", 36.0f, 120.0f, 12.0f, 0.4f},
      {"example 90 degree feed", 36.0f, 120.0f, 12.0f, -90.0f},
      {"example F 0.8, D 2, Ds 0.4, f/D 0.6", 0.8f, 2.0f, 0.4f, 0.6f},
      {"example ring focus, mm", 540.0f, 1800.0f, 180.0f, -120.0f},
      {"3 km dish", 900.0f, 3000.0f, 300.0f, 0.4f},
      {"5 cm dish", 0.027f, 0.05f, 0.005f, 0.4f},
      {"f/D 3", 36.0f, 120.0f, 12.0f, 3.0f},
      {"Ds/D 0.01", 36.0f, 120.0f, 1.2f, 0.4f},
  };
  for (const NamedDesign& c : kCases) {
    SCOPED_TRACE(c.label);
    std::ostringstream svg, csv;
    writeDesignFigure(c.design(), {}, svg, csv);
    const SvgScene scene = readSvgScene(svg.str());
    ASSERT_EQ(scene.frames.size(), 2u);
    std::vector<std::string> named;
    for (const SvgLabel& l : scene.labels)
      named.push_back(l.text.substr(0, l.text.find(" =")));
    for (const char* dimension :
         {"D", "depth", "F", "vertex to feed", "vertex to subreflector top", "Ds",
          "feed to subreflector", "focus axis length", "2c"}) {
      EXPECT_NE(std::find(named.begin(), named.end(), dimension), named.end())
          << dimension;
    }
    expectLabelsClear(svg.str());
  }
}

// Every picture of the examples' sessions.
TEST(FigureLabelsTest, SessionPicturesLabelsTouchNothing) {
  ScratchFolder folder;
  for (const char* example : {"ring_focus_complete", "feed_tradeoff"}) {
    SCOPED_TRACE(example);
    std::ifstream answers(std::string(GREGORIAN_SOURCE_DIR) + "/examples/" + example +
                          ".txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(answers, line);) lines.push_back(line);
    SessionSetup setup;
    setup.options.outputs.plotsFolder = "pictures";
    ASSERT_EQ(runSession(lines, folder, setup).status, 0);
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.path() / "pictures")) {
      if (entry.path().extension() != ".svg") continue;
      SCOPED_TRACE(entry.path().filename().string());
      expectLabelsClear(readFile(entry.path()));
      ++pictures;
    }
    EXPECT_GT(pictures, 3);
  }
}

// A grid of designs spanning the extremes of shape, from a subreflector a
// hundredth of the main reflector to two thirds of it, f/D from 0.1 to 3
// and feed angles from 60 to 160 degrees, at three scales: every picture's
// texts stay on the canvas and apart, and its labels clear of the drawing.
TEST(FigureLabelsTest, EveryTextStaysOnTheCanvasAndApartOverAGridOfDesigns) {
  int drawn = 0;
  for (const float scale : {1.0f, 0.05f / 1800.0f, 3000.0f / 1800.0f}) {
    for (const float F : {180.0f, 540.0f, 1800.0f, 5400.0f}) {
      for (const float Ds : {18.0f, 180.0f, 600.0f, 1200.0f}) {
        for (const float typed : {0.3f, 0.6f, 3.0f, -60.0f, -120.0f, -160.0f}) {
          const GregorianDesign design =
              designFor(F * scale, 1800.0f * scale, Ds * scale, typed).design;
          SCOPED_TRACE("F " + std::to_string(F * scale) + ", D " +
                       std::to_string(1800.0f * scale) + ", Ds " +
                       std::to_string(Ds * scale) + ", typed f/D " +
                       std::to_string(typed));
          std::ostringstream svg, csv;
          writeDesignFigure(design, {}, svg, csv);
          expectTextsApart(svg.str());
          expectLabelsClear(svg.str());
          drawn += svg.str().find("cannot be drawn") == std::string::npos;
        }
      }
    }
  }
  // Most of the grid is physical and drawn.
  EXPECT_GT(drawn, 100);
}

// Feeds from a pencil beam to beyond the hemisphere and from 0.01 dB to
// 300 dB at their beamwidth, on designs of every scale and shape: the
// aperture's picture and an angular table's keep the same promise.
TEST(FigureLabelsTest, EveryTextStaysOnTheCanvasAndApartOverAGridOfFeeds) {
  const NamedDesign kDesigns[] = {
      {"ring focus", 540.0f, 1800.0f, 180.0f, -120.0f},
      {"5 cm dish", 0.027f, 0.05f, 0.005f, 0.4f},
      {"f/D 3", 360.0f, 120.0f, 12.0f, 3.0f},
      {"Ds/D 2/3", 180.0f, 1800.0f, 1200.0f, 0.6f},
  };
  for (const NamedDesign& d : kDesigns) {
    const GregorianDesign design = d.design();
    for (const float beamwidth : {1.0f, 30.0f, 110.0f, 300.0f}) {
      for (const float level : {0.01f, 3.0f, 12.0f, 40.0f, 300.0f}) {
        SCOPED_TRACE(std::string(d.label) + ", feed " + std::to_string(beamwidth) + "/" +
                     std::to_string(level));
        ApertureDistribution aperture;
        tabulateAperture(design, aperture);
        illuminate(dialogFeed, {beamwidth, level}, design.feedHalfAngle, aperture);
        std::ostringstream svg, csv;
        writeApertureFigure(aperture, design, {}, svg, csv);
        expectTextsApart(svg.str());
        expectLabelsClear(svg.str());

        AngularPattern table;
        table.directivity =
            computeDirectivity(design, aperture, 12.0f, *lengthUnitFor(3));
        table.range = makeSteppedRange(0.0f, 90.0f, 0.25f, kTableSlack);
        std::ostringstream patternSvg, patternCsv;
        PatternFigure figure(PatternKind::Angular, table.range.rows(), 0.0f, 90.0f,
                             patternCsv);
        forEachAngularRow(table, aperture, [&](const PatternRow& row) {
          figure.addRow(row.x, row.amplitudeDb);
        });
        PatternText text;
        text.yLabel = "amplitude relative to the axis (dB)";
        figure.finish(text, patternSvg);
        expectTextsApart(patternSvg.str());
        expectLabelsClear(patternSvg.str());
      }
    }
  }
}

}  // namespace figure_labels_test
}  // namespace gregorian
