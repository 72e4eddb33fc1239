/*
 * Checks how command-line KEY=VALUE arguments change a two-design study read from TOML text.
 * readValid and firstError read kTwoDesigns with the arguments given. The tests check where each
 * value lands, that arguments apply in order to what earlier ones left, that a list becomes a
 * trade-study axis, and the exact wording of each refusal. A refusal names its argument by a
 * position counted from 1 and echoes the argument's text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/study_support.h"

namespace gregorian {
namespace toml_values_test {

// Two designs, the first with two feeds.
const std::string kTwoDesigns = std::string(kOneDesign) +
                                "[[design.feed]]\nmodel = \"beamwidth\"\n"
                                "beamwidth = 110\nlevel = 12\n"
                                "[[design.feed]]\nmodel = \"beamwidth\"\n"
                                "beamwidth = 120\nlevel = 14\n"
                                "[[design]]\nfocal_length = 36\ndiameter = 120\n"
                                "subreflector_diameter = 12\nf_over_d = 0.4\n";

TEST(OverrideTest, BareNameAppliesWhereverTheKeyStands) {
  // A bare name reaches every place the key stands, so level=10 lands in both feeds of the first
  // design.
  const Study study = readValid(kTwoDesigns, {"level=10", "focal_length=+5e2"});
  EXPECT_EQ(study.designs[0].feeds[0].level->value, 10.0f);
  EXPECT_EQ(study.designs[0].feeds[1].level->value, 10.0f);
  EXPECT_EQ(study.designs[0].feeds[1].level->place, (Place{1, 0, 0}));
  // The override's own text is what an answer line will hold.
  EXPECT_EQ(study.designs[1].focalLength.text, "+5e2");
  // The text "+5e2" reads as 500, while the stored text keeps the sign and exponent as written.
  EXPECT_EQ(study.designs[1].focalLength.value, 500.0f);
  // Untouched keys keep the file's values.
  EXPECT_EQ(study.designs[0].feeds[1].beamwidth->value, 120.0f);
}

// Path indices count from 1, so design.1.feed.2 is feeds[1].
TEST(OverrideTest, DottedPathReplacesOnePlaceOrAddsTheKey) {
  const Study study = readValid(
      kTwoDesigns, {"design.1.feed.2.level=9", "design.2.machining=[0, 12, 2]"});
  // The first feed keeps the level of 12 from the file.
  EXPECT_EQ(study.designs[0].feeds[0].level->value, 12.0f);
  EXPECT_EQ(study.designs[0].feeds[1].level->value, 9.0f);
  // machining is added only to the second design, and [0, 12, 2] gives a stop of 12.
  ASSERT_TRUE(study.designs[1].machining.has_value());
  EXPECT_EQ(study.designs[1].machining->stop.value, 12.0f);
  EXPECT_FALSE(study.designs[0].machining.has_value());
}

// Keys the file lacks are added at the top of the study.
TEST(OverrideTest, TopLevelKeysAreAddedWhereMissing) {
  const Study study = readValid(kTwoDesigns, {"detail=true", "log=\"other.log\""});
  EXPECT_TRUE(study.detail);
  EXPECT_EQ(study.log.value, "other.log");
}

// Each argument works on what the earlier ones left: a later argument that
// replaces a whole feed replaces what an earlier one set inside it, and a
// bare name reaches a key that an earlier argument added.
TEST(OverrideTest, LaterArgumentsWorkOnWhatEarlierOnesLeft) {
  // The arguments apply in order. level=3 is set inside feed 1, then the whole feed is replaced by
  // a cosq table without a level. machining is then added to design 2, and the bare machining=[0,
  // 12, 3] replaces it there. Finally q=4 reaches the q that the second argument brought in.
  const Study study = readValid(
      kTwoDesigns, {"design.1.feed.1.level=3", "design.1.feed.1={model=\"cosq\", q=2}",
                    "design.2.machining=[0, 12, 2]", "machining=[0, 12, 3]", "q=4"});
  EXPECT_EQ(study.designs[0].feeds[0].model, FeedLawKind::CosQ);
  EXPECT_FALSE(study.designs[0].feeds[0].level.has_value());
  EXPECT_EQ(study.designs[0].feeds[0].q->value, 4.0f);
  EXPECT_EQ(study.designs[1].machining->step.value, 3.0f);
}

// A list on a bare name turns the key into one trade-study axis at the single place it stands.
TEST(OverrideTest, AListMakesATradeStudyKey) {
  const Study study = readValid(kTwoDesigns, {"feed_angle=[100, 110]"});
  ASSERT_EQ(study.axes.size(), 1u);
  EXPECT_EQ(study.axes[0].path, "design.1.feed_angle");
  EXPECT_EQ(study.axes[0].size(), 2u);
  EXPECT_EQ(study.axes[0].place, (Place{1, 0, 0}));
}

// Each case compares only the start of the first error, so a message may go on past the expected
// text, as the parser's detail does after "the value is not TOML: ".
TEST(OverrideTest, RefusedArguments) {
  struct Case {
    const char* label;
    std::vector<std::string> overrides;
    const char* expected;
  };
  const Case kCases[] = {
      {"no equals sign", {"level"}, "argument 1 (level): not KEY=VALUE"},
      {"value not TOML",
       {"detail=true", "log=x.log"},
       "argument 2 (log=x.log): the value is not TOML: "},
      {"a table header the TOML parser cannot take",
       {"level=1\n[}"},
       "argument 1 (level=1\\x0a[}): the value is not TOML"},
      {"two values",
       {"level=1\nbeamwidth=2"},
       "argument 1 (level=1\\x0abeamwidth=2): "
       "one value only"},
      {"index from 0",
       {"design.0.level=1"},
       "argument 1 (design.0.level=1): indices count "
       "from 1"},
      {"index past the integer range",
       {"design.99999999999.level=1"},
       "argument 1 (design.99999999999.level=1): index 99999999999 is out of range"},
      {"no designs", {"design=[]"}, "argument 1 (design=[]): no [[design]]"},
      {"list item that is no table",
       {"design.1=1"},
       "argument 1 (design.1=1): design.1 must be a table"},
      {"list item past the end",
       {"design.1.feed.3={model=\"cosq\", q=1}"},
       "argument 1 (design.1.feed.3={model=\"cosq\", q=1}): the study has no "
       "design.1.feed.3"},
      {"bad character",
       {"feed angle=1"},
       "argument 1 (feed angle=1): a key is a name or a dotted path of names and "
       "indices"},
      {"bare key that stands nowhere",
       {"taper=12"},
       "argument 1 (taper=12): \"taper\" stands nowhere in the study"},
      {"path to no table",
       {"design.3.level=1"},
       "argument 1 (design.3.level=1): the study has no design.3"},
      {"value of the wrong type",
       {"focal_length=\"x\""},
       "argument 1 (focal_length=\"x\"): \"focal_length\" must be a number"},
      {"key unknown where added",
       {"design.1.colour=1"},
       "argument 1 (design.1.colour=1): unknown key \"colour\" in a design"},
      {"value against a rule",
       {"level=10", "subreflector_diameter=-1"},
       "argument 2 (subreflector_diameter=-1): \"subreflector_diameter\" must be greater "
       "than 0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::string error = firstError(kTwoDesigns, c.overrides);
    // A prefix comparison: expected text that is a leading part of the error passes.
    EXPECT_EQ(error.substr(0, std::string(c.expected).size()), c.expected);
    // An empty error would give an empty prefix, so this check keeps a missing refusal from
    // passing.
    EXPECT_FALSE(error.empty());
  }
}

// A malformed argument comes first: it may be why the file seems wrong.
TEST(OverrideTest, ArgumentErrorsComeBeforeFileErrors) {
  // Drops the file's first line so the file alone has a fault; the malformed argument unit=mm must
  // still be reported first.
  const std::string noUnit = kTwoDesigns.substr(kTwoDesigns.find('\n') + 1);
  // rfind at position 0 returns 0 only when the error begins with this prefix.
  EXPECT_EQ(firstError(noUnit, {"unit=mm"}).rfind("argument 1 (unit=mm): ", 0), 0u);
}

}  // namespace toml_values_test
}  // namespace gregorian
