#include "study/study_values.h"

#include <gtest/gtest.h>

#include "study/feed_catalog.h"
#include "study/goals.h"

namespace gregorian {
namespace study_values_test {

// A law's parameter is a value of the study under the same key: overrides,
// trade-study keys and free values find it by that key, and the results
// table names its column so.
TEST(StudyValuesTest, FeedParametersAreStudyValuesOfTheirKey) {
  for (const FeedLawRow& law : feedLaws()) {
    EXPECT_EQ(&feedLaw(law.kind), &law) << law.name;
    for (const FeedParameter& parameter : law.parameters) {
      if (parameter.kind != FeedParameter::Kind::Number) continue;
      const StudyValue& value = studyValue(parameter.field);
      EXPECT_EQ(value.key, parameter.key) << law.name;
      EXPECT_EQ(value.shape, ValueShape::Real) << parameter.key;
      EXPECT_NE(value.setReal, nullptr) << parameter.key;
    }
  }
}

// Each value can be set in the shape it has, and only in that one.
TEST(StudyValuesTest, EveryValueHasTheSetterOfItsShape) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const StudyValue& value = studyValue(static_cast<Field>(i));
    EXPECT_EQ(value.setReal != nullptr, value.shape == ValueShape::Real) << value.key;
    EXPECT_EQ(value.setStepRange != nullptr, value.shape == ValueShape::StepRange)
        << value.key;
    EXPECT_EQ(value.setCountRange != nullptr, value.shape == ValueShape::CountRange)
        << value.key;
  }
}

TEST(StudyValuesTest, RefusalsListEveryLawAndGoal) {
  EXPECT_EQ(feedLawNames(), "\"beamwidth\", \"gaussian\", \"cosq\" or \"measured\"");
  EXPECT_EQ(goalWords(), "\"aperture_efficiency\" or \"gain\"");
  EXPECT_EQ(goalNamed("gain"), Goal::Gain);
  EXPECT_EQ(goalNamed("gain_dbi"), std::nullopt);
}

}  // namespace study_values_test
}  // namespace gregorian
