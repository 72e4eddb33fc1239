// Answers the dialog takes as they come: the reference pass itself, answers
// passed over or asked again for, and numbers typed as file names.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "geometry/range.h"
#include "support/reference_pass.h"

namespace gregorian {
namespace dialog_answers_test {

namespace fs = std::filesystem;

TEST_F(DialogTest, ReferencePassCompletes) {
  ASSERT_EQ(kPass.size(), kLineCount);
  EXPECT_EQ(reference().status, 0);
  EXPECT_EQ(reference().err, "");
  EXPECT_TRUE(reference().console.ends_with("Stop - Program terminated.\n"));
  // The pass reads every line it is given and then nothing more.
  EXPECT_EQ(reference().logAtWait.size(), kLineCount);
  for (const auto& [name, text] : referenceFiles()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(text.empty());
  }
}

// Answers that the dialog passes over or asks again for: the session's
// results are exactly those of the reference pass.
TEST_F(DialogTest, AnswersPassedOverChangeNoResult) {
  struct Case {
    const char* label;
    std::size_t line;
    const char* typed;
    bool insert;           // typed before the line, or instead of it
    std::string repeated;  // console text the retry adds at that prompt
  };
  const std::string unitPrompt = " Enter length units: 1 in., 2 ft., 3 mm, 4 m ";
  const std::string choicePrompt = " Vary: 1 beamwidth, 2 beamwidth level ";
  std::string tooMany = std::to_string(kMaxTableRows);
  tooMany = " Too many points: at most " + std::string(7 - tooMany.size(), ' ') +
            tooMany + " per table\n Enter U (sin(theta)*dia/wavel)  start,stop,step ";
  const Case kCases[] = {
      {"empty line before a real", kFocal, "", true, ""},
      {"blank line before a triple", kMachiningRange, "     ", true, ""},
      {"commas alone before a list", kTicraSubSweep, ",,", true, ""},
      {"empty line before a unit", kChampSubUnit, "", true, ""},
      {"empty line before a choice", kSweepChoice, "", true, ""},
      {"empty answer means no", kTicraMainQ, "", false, ""},
      {"letters without a yes or no", kUSpaceAgainQ, "oui", false, ""},
      {"an n first means no", kNormalisedQ, "any", false, ""},
      {"1e38 as an answer", kPatternAgainQ, "1e38", false, ""},
      {"-1e38 as an answer", kFeedAgainQ, "-1e38", false, ""},
      {"a y past the 20th character", kTicraMainQ, "                    y", false, ""},
      {"empty log name asks again", kLogName, "", true, " Enter output file "},
      {"blank export name asks again", kTicraSubName, "   ", true, " Enter output file "},
      {"unit 0", kChampSubUnit, "0", true, unitPrompt},
      {"unit at the top of 32 bits", kChampMainUnit, "2147483647", true, unitPrompt},
      {"unit at the bottom of 32 bits", kPatternUnit, "-2147483648", true, unitPrompt},
      {"choice at the bottom of 32 bits", kSweepChoice, "-2147483648", true,
       choicePrompt},
      {"choice 3", kSweepChoice, "3", true, choicePrompt},
      {"more U points than a table holds", kURange, "0 1e9 1", true, tooMany},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto lines =
        c.insert ? insertedBefore(c.line, c.typed) : replaced(c.line, c.typed);
    const SessionRun s = runSession(lines, folder_, kAll, "report.log");
    expectReferenceResults(s, c.line, c.repeated);
  }
}

// A file name is the line as typed, numbers included.
TEST_F(DialogTest, NumbersAsFileNamesAreNames) {
  std::vector<std::string> lines = replaced(kLogName, "-1e38");
  lines[kTicraSubName] = "1e-45";
  lines[kChampMainName] = "1e39";
  const SessionRun s = runSession(lines, folder_);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.console, reference().console);
  EXPECT_EQ(s.log, reference().log);
  EXPECT_FALSE(fs::exists(folder_.path() / "sub.tab"));
  for (const auto& [name, text] : referenceFiles()) {
    const char* typedName = name == "sub.tab"      ? "1e-45"
                            : name == "main.champ" ? "1e39"
                                                   : name.c_str();
    EXPECT_EQ(readFile(folder_.path() / typedName), text) << name;
  }
}

}  // namespace dialog_answers_test
}  // namespace gregorian
