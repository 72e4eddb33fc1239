#include "study/combinations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "format/typed_number.h"
#include "study/study_support.h"

namespace gregorian {

namespace combinations_test {

// A key of the study as a whole, two keys of the first design (one a
// stepped series) and a list of ranges in the second.
constexpr std::string_view kTradeStudy = R"(surface_rms = [0.1, 0.2]
unit = "mm"
[[design]]
focal_length = [500, 540]
diameter = 1800
subreflector_diameter = 180
feed_angle = 120
  [[design.feed]]
  model = "beamwidth"
  beamwidth = 110
  level = { from = 10, to = 14, step = 2 }
[[design]]
focal_length = 36
diameter = 120
subreflector_diameter = 12
f_over_d = 0.4
machining = [[0, 12, 2], [0, 12, 3]]
)";

struct Chosen {
  std::size_t design;
  float surfaceRms;
  float focalLength;
  float level;          // first design
  float machiningStep;  // second design
  bool operator==(const Chosen&) const = default;
};

TEST(CombinationsTest, EachDesignInTurnFirstKeySlowest) {
  const Study study = readValid(kTradeStudy);
  ASSERT_EQ(study.axes.size(), 4u);
  EXPECT_EQ(study.axes[0].path, "surface_rms");
  EXPECT_EQ(study.axes[1].path, "design.1.focal_length");
  EXPECT_EQ(study.axes[2].path, "design.1.feed.1.level");
  EXPECT_EQ(study.axes[3].path, "design.2.machining");

  std::vector<Chosen> expected;
  for (const float rms : {0.1f, 0.2f}) {
    for (const float focal : {500.0f, 540.0f}) {
      for (const float level : {10.0f, 12.0f, 14.0f}) {
        expected.push_back({0, rms, focal, level, 0.0f});
      }
    }
  }
  for (const float rms : {0.1f, 0.2f}) {
    for (const float step : {2.0f, 3.0f}) expected.push_back({1, rms, 36.0f, 0.0f, step});
  }
  ASSERT_EQ(combinationCount(study), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    const Combination combination = locateCombination(study, k);
    const Study one = combinationStudy(study, combination);
    ASSERT_EQ(one.designs.size(), 1u);
    EXPECT_TRUE(one.axes.empty());
    const StudyDesign& design = one.designs[0];
    const Chosen chosen{combination.design, one.surfaceRms->value,
                        design.focalLength.value,
                        design.feeds.empty() ? 0.0f : design.feeds[0].level->value,
                        design.machining ? design.machining->step.value : 0.0f};
    EXPECT_EQ(chosen, expected[k]);
  }
}

// A series has the values a table of that range would have as rows, "to"
// included by the same rule, each written as text the dialog reads back as
// the very same float.
TEST(CombinationsTest, SeriesValuesFollowTheTableRule) {
  struct Case {
    const char* label;
    const char* series;
    std::vector<const char*> texts;
  };
  const Case kCases[] = {
      {"stop included", "{ from = 100, to = 140, step = 20 }", {"100", "120", "140"}},
      {"last value short of stop",
       "{ from = 0, to = 1, step = 0.4 }",
       {"0", "0.4", "0.8"}},
      // The rows of a table end past stop when it lies 0.6 of a step or more
      // beyond the last whole step.
      {"last value past stop", "{ from = 0, to = 1, step = 0.6 }", {"0", "0.6", "1.2"}},
      // 3*0.3f rounds to the float above 0.9f.
      {"index times step",
       "{ from = 0, to = 1, step = 0.3 }",
       {"0", "0.3", "0.6", "0.90000004"}},
      {"downward", "{ from = 3, to = 1, step = -1 }", {"3", "2", "1"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const Study study = readValid("surface_rms = " + std::string(c.series) + "\n" +
                                  std::string(kOneDesign));
    ASSERT_EQ(study.axes.size(), 1u);
    const Axis& axis = study.axes[0];
    ASSERT_EQ(axis.size(), c.texts.size());
    for (std::size_t i = 0; i < axis.size(); ++i) {
      EXPECT_EQ(axis.text(i), c.texts[i]);
      const Study one = combinationStudy(study, locateCombination(study, i));
      const Real& value = *one.surfaceRms;
      float reread = 0.0f;
      ASSERT_TRUE(parseReal(value.text, reread));
      EXPECT_EQ(std::memcmp(&reread, &value.value, sizeof(float)), 0) << value.text;
    }
  }
}

TEST(CombinationsTest, StudyWithoutListsHasOneCombinationPerDesign) {
  const Study study = readValid(std::string(kOneDesign) +
                                "[[design]]\nfocal_length = 36\ndiameter = 120\n"
                                "subreflector_diameter = 12\nf_over_d = 0.4\n");
  ASSERT_EQ(combinationCount(study), 2u);
  const Study second = combinationStudy(study, locateCombination(study, 1));
  EXPECT_EQ(second.designs.at(0).focalLength.value, 36.0f);
}

// Free values follow their design into its combination, referring to it as
// the one design there is.
TEST(CombinationsTest, FreeValuesFollowTheirDesign) {
  const Study study = readValid(std::string("optimise = \"aperture_efficiency\"\n") +
                                std::string(kOneDesign) +
                                "[[design]]\nfocal_length = { min = 30, max = 40 }\n"
                                "diameter = 120\nsubreflector_diameter = 12\n"
                                "f_over_d = 0.4\n");
  EXPECT_TRUE(combinationStudy(study, locateCombination(study, 0)).freeValues.empty());
  const Study second = combinationStudy(study, locateCombination(study, 1));
  ASSERT_EQ(second.freeValues.size(), 1u);
  EXPECT_EQ(second.freeValues[0].field, (FieldRef{Field::FocalLength, 0, -1, -1}));
}

// A combination reads its values from the study's lists where they stand:
// the study of one combination of a list of a million values costs what it
// costs for a list of two (a copy of the list each time would take minutes
// for these 20,000 combinations).
TEST(CombinationsTest, AListIsReadWhereItStands) {
  Study study = readValid(std::string(kOneDesign));
  Axis& axis = study.axes.emplace_back();
  axis.field = {Field::FeedAngle, 0};
  axis.path = "design.1.feed_angle";
  for (int i = 0; i < 1000000; ++i) {
    axis.reals.push_back(realFromValue(100.0f + static_cast<float>(i) * 1e-4f));
  }
  const auto began = std::chrono::steady_clock::now();
  for (std::uint64_t k = 0; k < 1000000; k += 50) {
    const Study one = combinationStudy(study, locateCombination(study, k));
    ASSERT_EQ(one.designs.front().feedAngle->text, axis.reals[k].text);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
}

}  // namespace combinations_test
}  // namespace gregorian
