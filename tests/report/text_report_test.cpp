/*
 * Checks the warnings the text report writes to standard error for designs, feeds, frequencies and
 * export files that no antenna can have. Each case sends one result through a fresh
 * TaggedDestinations report and compares what its tagged transcript holds. Warning lines carry a
 * "W|" tag there, and warningsOf keeps only those lines.
 */
#include "report/text_report.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "dialog_method/efficiency.h"
#include "support/test_support.h"

namespace gregorian {
namespace text_report_test {

// What standard error shows of a result: the warning lines alone.
std::string warningsOf(const std::string& transcript) {
  // The length end - at - 1 runs from just past the tag through the newline, so each line keeps
  // its '\n'. For "W|x\n" at 0 that is substr(2, 2), giving "x\n". Starting the next search at end
  // skips the rest of that line. A tag with no newline after it takes the rest of the transcript,
  // and the search from npos then ends the loop.
  std::string lines;
  std::size_t at = 0;
  while ((at = transcript.find("W|", at)) != std::string::npos) {
    const std::size_t end = transcript.find('\n', at);
    lines += transcript.substr(at + 2, end - at - 1);
    at = end;
  }
  return lines;
}

// Designs that no antenna can have are reported as computed, with one
// warning per reason on standard error. The f/D of 0 after a design and a
// negative angle or level are defined answers, not warned of.
TEST(TextReportWarningTest, ImpossibleDesigns) {
  const std::string w = "gregorian: warning: ";
  struct Case {
    const char* label;
    float f, d, ds, typedFD, previousHalfAngle;
    std::string warnings;
  };
  // A negative typedFD is a feed subtended angle in degrees, not an f/D. An f/D of 0 keeps
  // previousHalfAngle, which the second case sets to a nonzero angle and the "first design" case
  // leaves at 0.
  const Case kCases[] = {
      {"a possible design", 36, 120, 12, 0.4f, 0, ""},
      {"f/D 0 after a design keeps its angle", 36, 120, 12, 0, 1.1171f, ""},
      {"subreflector as large as the main reflector", 36, 120, 120, 0.4f, 0,
       w + "subreflector diameter 120 is not below the main diameter 120: no physical "
           "design\n"},
      {"subreflector larger", 36, 10, 12, 0.4f, 0,
       w + "subreflector diameter 12 is not below the main diameter 10: no physical "
           "design\n"},
      {"main diameter negative", 36, -120, 12, 0.4f, 0,
       w + "main diameter -120 is not positive: no physical design\n" + w +
           "subreflector diameter 12 is not below the main diameter -120: no physical "
           "design\n"},
      // 181 degrees gives a plausible f/D of 0.24783: the angle says more.
      {"feed angle past 180", 36, 120, 12, -181, 0,
       w + "feed subtended angle 181 degrees is not below 180: no physical design\n"},
      {"feed angle of exactly 180", 36, 120, 12, -180, 0,
       w + "feed subtended angle 180 degrees is not below 180: no physical design\n"},
      {"first design with f/D 0", 36, 120, 12, 0, 0,
       w + "f/D 0 keeps the feed angle of an earlier design, and there is none: the "
           "dimensions are not finite, no physical design\n"},
      {"infinite focal length", std::numeric_limits<float>::infinity(), 120, 12, 0.4f, 0,
       w + "focal length Infinity is not finite: no physical design\n"},
      {"infinite main diameter", 36, std::numeric_limits<float>::infinity(), 12, 0.4f, 0,
       w + "main diameter Infinity is not finite: no physical design\n"},
      {"infinite f/D", 36, 120, 12, std::numeric_limits<float>::infinity(), 0,
       w + "effective f/D Infinity is not finite: no physical design\n"},
      {"focal length past the float range's use", 1e38f, 120, 12, 0.4f, 0,
       w + "the dimensions of this design are not finite: no physical design\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // A fresh TaggedDestinations for each case keeps one case's transcript out of the next.
    TaggedDestinations tagged;
    tagged.report.design(
        designFor(c.f, c.d, c.ds, c.typedFD, c.previousHalfAngle).design);
    EXPECT_EQ(warningsOf(tagged.transcript), c.warnings);
  }
}

TEST(TextReportWarningTest, ImpossibleFeedsAndFrequencies) {
  const std::string w = "gregorian: warning: ";
  struct Case {
    const char* label;
    float beamwidth, level;
    std::string warnings;
  };
  // Beamwidth and level are judged by magnitude: -60 and -10 pass, and -400 fails as 400. The
  // range excludes both 0 and 360.
  const Case kCases[] = {
      {"a feed", 60, 10, ""},
      {"negative beamwidth and level, used by magnitude", -60, -10, ""},
      {"beamwidth 0", 0, 10,
       w + "feed beamwidth 0 degrees is not between 0 and 360: no physical feed\n"},
      {"beamwidth 360", 360, 10,
       w + "feed beamwidth 360 degrees is not between 0 and 360: no physical feed\n"},
      {"beamwidth -400", -400, 10,
       w + "feed beamwidth -400 degrees is not between 0 and 360: no physical feed\n"},
      {"level 0", 60, 0,
       w + "feed level 0 dB is the peak of the feed: no physical feed\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    TaggedDestinations tagged;
    ApertureDistribution aperture;
    aperture.feedBeamwidth = c.beamwidth;
    aperture.feedLevel = c.level;
    // The feed model is built from the same beamwidth and level, so the model and the fields it is
    // reported with agree.
    aperture.feedModel = dialogFeed({c.beamwidth, c.level});
    tagged.report.feedApplied(aperture, std::nullopt);
    EXPECT_EQ(warningsOf(tagged.transcript), c.warnings);
  }

  const std::string noPattern =
      " GHz is not positive: no physical wavelength, directivity or pattern\n";
  const float inf = std::numeric_limits<float>::infinity();
  // -Infinity gets the "not positive" warning and +Infinity the "not finite" one, so the sign is
  // judged before finiteness.
  const std::pair<float, std::string> kFrequencies[] = {
      {12.0f, ""},
      {0.0f, w + "frequency 0" + noPattern},
      {-3.0f, w + "frequency -3" + noPattern},
      {-inf, w + "frequency -Infinity" + noPattern},
      {inf, w + "frequency Infinity GHz is not finite: no physical wavelength, "
                "directivity or pattern\n"},
  };
  for (const auto& [frequency, warnings] : kFrequencies) {
    SCOPED_TRACE(frequency);
    TaggedDestinations tagged;
    Directivity d;
    d.unit = *lengthUnitFor(1);
    d.frequencyGHz = frequency;
    tagged.report.directivity(d, std::nullopt);
    EXPECT_EQ(warningsOf(tagged.transcript), warnings);
  }
}

TEST(TextReportWarningTest, ExportsWithHeightsThatAreNotFinite) {
  struct Case {
    const char* label;
    std::int32_t nonFinite;
    std::string warnings;
  };
  const Case kCases[] = {
      {"all finite", 0, ""},
      {"one", 1,
       "gregorian: warning: the export file a\\x1bb.tab holds 1 height that is not "
       "finite\n"},
      {"several", 2,
       "gregorian: warning: the export file a\\x1bb.tab holds 2 heights that are not "
       "finite\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    TaggedDestinations tagged;
    // The literal is split so that \x1b does not take the following 'b' as another hex digit. The
    // warning shows that byte as the text \x1b.
    tagged.report.exportWritten(
        {"a\x1b"
         "b.tab",
         c.nonFinite});
    // The whole transcript is compared, not just its warnings, so a case must write nothing
    // untagged either, and a warning comes as exactly one tagged line.
    EXPECT_EQ(tagged.transcript, c.warnings.empty() ? "" : "W|" + c.warnings);
  }
}

}  // namespace text_report_test
}  // namespace gregorian
