#include "study/study_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "study/study_support.h"

namespace gregorian {
namespace study_rules_test {

// A phase centre at or beyond the subreflector's vertex (44.19229 in front of
// the feed point of the ring-focus example at 120 degrees, 30.51667 at 140)
// lights the subreflector from outside: refused where the offset stands, in
// whichever combination of the design's keys puts it there.
TEST(StudyRulesTest, PhaseCentreOffsetInsideTheSubreflector) {
  const std::string one(kOneDesign);
  const std::string feed =
      "[[design.feed]]\nmodel = \"gaussian\"\ntaper = 12\ntaper_angle = 60\n";
  struct Case {
    const char* label;
    std::string text;
    const char* expected;
  };
  const Case kCases[] = {
      {"inside", one + feed + "phase_centre_offset = 44.19\n", ""},
      {"behind the feed point", one + feed + "phase_centre_offset = -30\n", ""},
      {"beyond the vertex", one + feed + "phase_centre_offset = 50\n",
       "s.toml:11:23: \"phase_centre_offset\" 50 puts the phase centre at or beyond the "
       "subreflector's vertex, 44.19229 in front of the feed point: it must lie inside "
       "the subreflector"},
      {"one of a list", one + feed + "phase_centre_offset = [-6, 6, 44.2]\n",
       "s.toml:11:31: \"phase_centre_offset\" 44.2 puts the phase centre at or beyond "
       "the "
       "subreflector's vertex, 44.19229 in front of the feed point: it must lie inside "
       "the subreflector"},
      {"the design a list makes",
       ringFocusStudyText("[120, 140]") + feed + "phase_centre_offset = 40\n",
       "s.toml:11:23: \"phase_centre_offset\" 40 puts the phase centre at or beyond the "
       "subreflector's vertex, 30.51667 in front of the feed point (design.1.feed_angle "
       "= 140): it must lie inside the subreflector"},
      {"a free design is the search's to avoid",
       "unit = \"mm\"\noptimise = \"aperture_efficiency\"\n" +
           std::string(kRingFocusTable) + "feed_angle = { min = 100, max = 140 }\n" +
           feed + "phase_centre_offset = 40\n",
       ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(firstError(c.text), c.expected);
  }
}

}  // namespace study_rules_test
}  // namespace gregorian
