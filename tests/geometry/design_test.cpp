#include "geometry/design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/constants.h"
#include "geometry/profile.h"
#include "support/test_support.h"

namespace gregorian {
namespace design_test {

// Reference values: the F = 36, D = 120, Ds = 12 pair is the established
// reference design, its printed fields and axes known to the last digit. The
// values of the other designs were computed in double precision from the same
// closed-form equations (python3, math module: u = (1 + cos psi)/sin psi,
// tilt = atan(2/(u - 4F/q)) moved into the second quadrant when negative, and
// so on); none lies near a rounding boundary of its printed field.

// The design report: the header block to the log, then the dimension block
// to the log and the console, each line tagged with where it went.
std::string reported(const GregorianDesign& design) {
  TaggedDestinations tagged;
  tagged.report.design(design);
  return tagged.transcript;
}

std::string expectedReport(const std::string& header, const std::string& dimensions) {
  return tagLines('L', header) + tagLines('L', dimensions) + tagLines('C', dimensions);
}

// One labelled line of the dimension block: a 22-character label and the
// value right-aligned in a 9-character field.
struct Line {
  const char* label;
  const char* value;
};

std::string block(const std::vector<Line>& lines) {
  std::string text = "\n";
  for (const Line& l : lines) {
    const std::string value = l.value;
    text += l.label + std::string(9 - value.size(), ' ') + value + "\n";
  }
  return text;
}

std::string dimensionBlock(const char* fd, const char* axis, const char* feed,
                           const char* toSub, const char* dia, const char* depth,
                           const char* sub, const char* top, const char* tilt,
                           const char* angle, const char* twoC, const char* ecc) {
  return block({{" Effective f/D:       ", fd},
                {" Focus Axis length:   ", axis},
                {" Main Vertex to feed: ", feed},
                {" Feed to subreflect.: ", toSub},
                {" Main diameter:       ", dia},
                {" Main reflector depth:", depth},
                {" Subreflector dia:    ", sub},
                {" Vertex to subr. Top: ", top},
                {" Axis tilt:           ", tilt},
                {" Feed subtended angle:", angle},
                {" Ellipse 2*C:         ", twoC},
                {" Eccentricity:        ", ecc}});
}

std::string headerBlock(const char* f, const char* ds, const char* d,
                        const char* halfAngle) {
  std::string text =
      "\n Displaced axis Gregorian single offset dimensions\n"
      "\n Supplement to Kestrovan by Dravelin\n";
  const Line lines[] = {{" Main reflector focal length", f},
                        {" Subreflector diameter:     ", ds},
                        {" Main diameter:             ", d},
                        {" Feed half subtended angle: ", halfAngle}};
  for (const Line& l : lines) {
    const std::string value = l.value;
    text += l.label + std::string(9 - value.size(), ' ') + value + "\n";
  }
  return text;
}

struct ReportCase {
  const char* label;
  float f, d, ds, typedFD;
  std::string header;
  std::string dimensions;
};

TEST(DesignTest, ReportsEveryPrintedFieldToTheLastDigit) {
  const ReportCase cases[] = {
      {"F36 D120 Ds12 f/D 0.4", 36.0f, 120.0f, 12.0f, 0.4f,
       headerBlock("36.0000", "12.0000", "120.0000", "64.01"),
       dimensionBlock("0.40000", "0.800", "35.200", "2.550", "120.000", "20.250",
                      "12.000", "38.819", "82.41", "128.02", "6.053", "0.68785")},
      {"F36 D120 Ds12 angle 90", 36.0f, 120.0f, 12.0f, -90.0f,
       headerBlock("36.0000", "12.0000", "120.0000", "45.00"),
       dimensionBlock("0.60355", "3.243", "32.757", "4.993", "120.000", "20.250",
                      "12.000", "39.133", "61.61", "90.00", "6.820", "0.60663")},
      // Ring focus behind the feed (u < 4F/q): the tilt lies in the second
      // quadrant. Double precision: tilt 101.309932, focus axis -0.02,
      // vertex to feed 0.42, feed to sub 0.055, depth 0.1, top 0.4848329,
      // 2c 0.1019804, e 0.5665577.
      {"F0.4 D1 Ds0.2 f/D 0.4", 0.4f, 1.0f, 0.2f, 0.4f,
       headerBlock("0.4000", "0.2000", "1.0000", "64.01"),
       dimensionBlock("0.40000", "-0.020", "0.420", "0.055", "1.000", "0.100", "0.200",
                      "0.485", "101.31", "128.02", "0.102", "0.56656")},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DesignedAntenna r = designFor(c.f, c.d, c.ds, c.typedFD);
    EXPECT_EQ(reported(r.design), expectedReport(c.header, c.dimensions));
  }
}

struct IntermediateCase {
  const char* label;
  float typedFD;
  float majorAxis, minorAxis, directrix;
  float tolAxis, tolDirectrix;  // one unit of the last published digit
};

TEST(DesignTest, UnprintedIntermediatesMatchTheDesignTable) {
  const IntermediateCase cases[] = {
      {"f/D 0.4", 0.4f, 8.8000f, 6.3875f, 3.37018f, 1e-4f, 1e-5f},
      {"angle 90", -90.0f, 11.2426f, 8.9377f, 5.85633f, 1e-4f, 1e-5f},
  };
  for (const IntermediateCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DesignedAntenna r = designFor(36.0f, 120.0f, 12.0f, c.typedFD);
    EXPECT_NEAR(r.design.ellipseMajorAxis, c.majorAxis, c.tolAxis);
    EXPECT_NEAR(r.design.ellipseMinorAxis, c.minorAxis, c.tolAxis);
    EXPECT_NEAR(r.design.directrixDistance, c.directrix, c.tolDirectrix);
    EXPECT_FLOAT_EQ(r.design.subRadius, 6.0f);
    EXPECT_FLOAT_EQ(r.design.diameterDifference, 108.0f);
  }
}

struct RelationCase {
  const char* label;
  float f, d, ds, typedFD;
  float tol;  // single-precision rounding, scaled to the design's lengths
};

// The second focus of the ellipse lies on the focal ring, the subreflector
// centre lies feedToSub ahead of the feed, and its top is never behind the
// feed. Holds for both quadrants of the tilt.
TEST(DesignTest, EllipseFocusLiesOnTheFocalRing) {
  const RelationCase cases[] = {
      {"F36 D120 Ds12 f/D 0.4", 36.0f, 120.0f, 12.0f, 0.4f, 2e-5f},
      {"F36 D120 Ds12 angle 90", 36.0f, 120.0f, 12.0f, -90.0f, 2e-5f},
      {"F0.4 D1 Ds0.2 f/D 0.4 (tilt past 90)", 0.4f, 1.0f, 0.2f, 0.4f, 1e-6f},
      {"F4 D12 Ds4 f/D 1.125", 4.0f, 12.0f, 4.0f, 1.125f, 1e-5f},
  };
  for (const RelationCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DesignedAntenna r = designFor(c.f, c.d, c.ds, c.typedFD);
    const GregorianDesign& g = r.design;
    const float tilt = g.axisTiltDeg * DegreeFactor;
    EXPECT_NEAR(g.ellipseTwoC * std::sin(tilt), c.ds / 2.0f, c.tol);
    EXPECT_NEAR(g.ellipseTwoC * std::cos(tilt), g.focusAxisLength, c.tol);
    EXPECT_NEAR(g.feedToSub, r.profile.spline.y[0], c.tol);
    EXPECT_EQ(r.profile.spline.x[0], 0.0f);
    EXPECT_GE(g.vertexToSubTop, g.vertexToFeed);
    EXPECT_EQ(g.vertexToSubTop, r.profile.zMax + g.vertexToFeed);
  }
}

TEST(DesignTest, TiltBehindTheFeedIsInTheSecondQuadrant) {
  // Double precision: tilt = atan(2/(u - 4F/q)) + 180 = 101.3099325 degrees,
  // the direction of (Ds/2, F - V) = (0.1, -0.02) seen from the feed.
  const DesignedAntenna r = designFor(0.4f, 1.0f, 0.2f, 0.4f);
  EXPECT_NEAR(r.design.axisTiltDeg, 101.30993f, 1e-3f);
  EXPECT_NEAR(r.design.focusAxisLength, -0.02f, 1e-6f);
  EXPECT_LT(r.design.focusAxisLength, 0.0f);
  // Unchanged by the quadrant: these do not depend on the tilt.
  EXPECT_NEAR(r.design.vertexToFeed, 0.42f, 1e-6f);
  EXPECT_NEAR(r.design.feedToSub, 0.055f, 1e-6f);
  EXPECT_NEAR(r.design.ellipseTwoC, 0.10198039f, 1e-6f);
  EXPECT_NEAR(r.design.eccentricity, 0.56655772f, 1e-6f);
}

TEST(DesignTest, ZeroFDKeepsThePreviousHalfAngle) {
  const DesignedAntenna first = designFor(36.0f, 120.0f, 12.0f, 0.4f);
  const float halfAngle = first.design.feedHalfAngle;
  const FeedAngle kept = convertFeedAngle(0.0f, halfAngle);
  EXPECT_EQ(kept.feedHalfAngle, halfAngle);
  EXPECT_EQ(kept.effectiveFD, 0.0f);
  const DesignedAntenna second = designFor(36.0f, 120.0f, 12.0f, 0.0f, halfAngle);
  EXPECT_EQ(second.design.feedHalfAngle, halfAngle);
  EXPECT_EQ(reported(second.design),
            expectedReport(headerBlock("36.0000", "12.0000", "120.0000", "64.01"),
                           dimensionBlock("0.00000", "0.800", "35.200", "2.550",
                                          "120.000", "20.250", "12.000", "38.819",
                                          "82.41", "128.02", "6.053", "0.68785")));
}

TEST(DesignTest, FirstDesignWithZeroFDFlowsOnWithNonFiniteValues) {
  // Half angle 0: u = 2/0 = +inf, so V = -inf, the tilt atan(2/inf) = 0,
  // g = Ds/0 = +inf, feedToSub = +inf, 2a = +inf, 2b = sqrt(inf - inf) = NaN,
  // 2c and e NaN. No sample beats the starting zMax 0, so the top is -inf.
  const DesignedAntenna r = designFor(36.0f, 120.0f, 12.0f, 0.0f);
  EXPECT_EQ(reported(r.design),
            expectedReport(headerBlock("36.0000", "12.0000", "120.0000", "0.00"),
                           dimensionBlock("0.00000", "Infinity", "-Infinity", "Infinity",
                                          "120.000", "20.250", "12.000", "-Infinity",
                                          "0.00", "0.00", "NaN", "NaN")) +
                tagLines('W',
                         "gregorian: warning: f/D 0 keeps the feed angle of an earlier "
                         "design, and there is none: the dimensions are not finite, no "
                         "physical design\n"));
}

// Every field counts, printed or not. With F = 1e6 far beyond D - Ds = 108
// and the tilt near 90 degrees (f/D 9259), (2g)^2 vanishes against a^2 in
// single precision: 2c rounds to 0, e = 0 and P = 0/0, while every printed
// dimension stays finite.
TEST(DesignTest, AnUnprintedFieldThatIsNotFiniteIsAFault) {
  const GregorianDesign g = designFor(1e6f, 120.0f, 12.0f, 9259.0f).design;
  ASSERT_EQ(g.ellipseTwoC, 0.0f);
  EXPECT_TRUE(std::isnan(g.directrixDistance));
  EXPECT_TRUE(std::isfinite(g.vertexToSubTop));
  EXPECT_FALSE(designIsFinite(g));
  EXPECT_TRUE(checkDesign(g).dimensionsNotFinite);
  EXPECT_TRUE(designIsFinite(designFor(1e6f, 120.0f, 12.0f, 9000.0f).design));
}

TEST(DesignTest, FeedAngleConversion) {
  FeedAngle g = convertFeedAngle(-90.0f, 1.0f);
  // 45 degrees and 0.25/tan(22.5 degrees) = 0.6035534.
  EXPECT_NEAR(g.feedHalfAngle, 45.0f * DegreeFactor, 1e-6f);
  EXPECT_NEAR(g.effectiveFD, 0.60355339f, 1e-6f);
  g = convertFeedAngle(0.4f, 1.0f);
  // 2 atan(0.625) = 64.0107664 degrees.
  EXPECT_EQ(g.effectiveFD, 0.4f);
  EXPECT_NEAR(g.feedHalfAngle / DegreeFactor, 64.010766f, 1e-4f);
}

}  // namespace design_test
}  // namespace gregorian
