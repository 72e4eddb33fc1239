#pragma once
// Reading small study texts in the study tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "study/study_reader.h"
#include "support/study_texts.h"

namespace gregorian {

// The top of a study and one complete design, to which a case appends its
// own lines (the design's table stays open).
inline const std::string kOneDesign = ringFocusStudyText();

// The study of text (named "s.toml"), failing the test on any error.
inline Study readValid(std::string_view text,
                       const std::vector<std::string>& overrides = {}) {
  StudyReading reading = readStudy(text, "s.toml", overrides);
  EXPECT_TRUE(reading.errors.empty()) << reading.errors.front().line();
  return reading.study.value_or(Study{});
}

// The first error line of text, or "" when it reads.
inline std::string firstError(std::string_view text,
                              const std::vector<std::string>& overrides = {}) {
  const StudyReading reading = readStudy(text, "s.toml", overrides);
  return reading.errors.empty() ? std::string() : reading.errors.front().line();
}

}  // namespace gregorian
