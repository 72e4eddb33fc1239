#pragma once
// Reading small study texts in the study tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "study/study_reader.h"

namespace gregorian {

// The top of a study and one complete design, to which a case appends its
// own lines (the design's table stays open).
inline constexpr std::string_view kOneDesign =
    "unit = \"mm\"\n"
    "[[design]]\n"
    "focal_length = 540\n"
    "diameter = 1800\n"
    "subreflector_diameter = 180\n"
    "feed_angle = 120\n";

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
