/*
 * Checks that a study becomes the lines a user would type into the dialog, one answer per line, or
 * a refusal with no lines when the dialog cannot express it. The example studies under examples/
 * are read with readValid and must give back their .txt answer files line for line. The other
 * cases build studies from TOML text. They cover the dialog's order of questions, combinations of
 * listed values, and models the dialog lacks.
 */
#include "study/answer_lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "study/combinations.h"
#include "study/study_support.h"

namespace gregorian {
namespace answer_lines_test {

// A file that cannot be opened fails the test through EXPECT_TRUE and yields an empty text, not an
// exception.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each '\n', and a final newline adds no empty line, so this matches answer lines
  // that hold no newlines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Study dataStudy(const std::string& name) {
  return readValid(
      fileText(std::string(GREGORIAN_SOURCE_DIR) + "/examples/" + name + ".toml"));
}

// Each example answer file, written as a study, gives back its own lines.
TEST(AnswerLinesTest, StudiesOfTheExamplesGiveTheirAnswerFiles) {
  for (const char* name :
       {"ring_focus_complete", "surface_exports", "feed_tradeoff", "design_geometry"}) {
    SCOPED_TRACE(name);
    const AnswerLines answers = answerLines(dataStudy(name));
    EXPECT_EQ(answers.refusal, "");
    EXPECT_EQ(answers.lines, linesOf(fileText(std::string(GREGORIAN_SOURCE_DIR) +
                                              "/examples/" + name + ".txt")));
  }
}

TEST(AnswerLinesTest, OneDesignAloneEndsBothLoops) {
  const AnswerLines answers = answerLines(dataStudy("design_geometry"), 1);
  // The feed angle is typed negative (-90). The two closing "0" lines end both loops, as they do
  // in FeedsInTheDialogsOrder.
  const std::vector<std::string> expected = {"geometry.log",
                                             "36",
                                             "120",
                                             "12",
                                             "-90",
                                             "n",
                                             "n",
                                             "n",
                                             "n",
                                             "n",
                                             "n",
                                             "n",
                                             "0",
                                             "0"};
  EXPECT_EQ(answers.lines, expected);
}

// The dialog offers U-space patterns before angular ones, and asks the
// unit of each angular pattern; the feed angle is typed negative.
TEST(AnswerLinesTest, FeedsInTheDialogsOrder) {
  const Study study = readValid(R"(log = "a.log"
unit = "ft"
[[design]]
focal_length = 36
diameter = 120
subreflector_diameter = 12
feed_angle = +1.2e2
  [[design.feed]]
  model = "beamwidth"
  beamwidth = 60
  level = 10.5
    [[design.feed.pattern]]
    kind = "angular"
    frequency = 4
    range = [0, 2, 0.5]
    [[design.feed.pattern]]
    kind = "uspace"
    range = [0, 3, 1]
    [[design.feed.pattern]]
    kind = "uspace"
    range = [-1, 1, 0.5]
)");
  // The feed angle keeps its typed text with the sign flipped: +1.2e2 becomes "-1.2e2". The
  // U-space patterns come out before the angular one, even though the TOML lists the angular one
  // first. A pattern range becomes one comma-joined line.
  const std::vector<std::string> expected = {
      "a.log", "36",      "120", "12",       "-1.2e2",       // design
      "n",     "n",       "n",   "n",        "n",            // machining, exports
      "y",     "60 10.5",                                    // the feed
      "y",     "0,3,1",   "y",   "-1,1,0.5", "n",            // U-space patterns
      "y",     "4",       "2",   "0,2,0.5",  "n",      "n",  // angular pattern
      "n",     "n",                                          // no more feeds, no sweep
      "0",     "0"};
  EXPECT_EQ(answerLines(study).lines, expected);
  // The typed value reads back as -120, the same negative-angle convention as in the text report's
  // design warnings.
  EXPECT_EQ(typedFOverD(study.designs[0]).value, -120.0f);
}

TEST(AnswerLinesTest, ACombinationHasTheLinesOfItsValues) {
  // The part of kOneDesign before the first "[[" is its header. A focal_length list of two values
  // makes the design a set of combinations, which answerLines refuses as a whole study.
  const Study study =
      readValid(std::string(kOneDesign.substr(0, kOneDesign.find("[["))) +
                "[[design]]\nfocal_length = [500, 5.4e2]\ndiameter = 1800\n"
                "subreflector_diameter = 180\nf_over_d = 0.4\n");
  EXPECT_NE(answerLines(study).refusal, "");
  const AnswerLines second =
      answerLines(combinationStudy(study, locateCombination(study, 1)));
  ASSERT_GT(second.lines.size(), 2u);
  // Combination 1 is the second value, and its focal length keeps the text "5.4e2" as written
  // rather than a reformatted number.
  EXPECT_EQ(second.lines[1], "5.4e2");
}

TEST(AnswerLinesTest, RefusesWhatTheDialogCannotTake) {
  struct Case {
    const char* label;
    std::string feed;
    const char* refusal;
  };
  const Case kCases[] = {
      {"another law", "model = \"cosq\"\nq = 2\n",
       "design 1, feed 1: the dialog knows only the beamwidth model"},
      {"phase centre offset",
       "model = \"beamwidth\"\nbeamwidth = 60\nlevel = 10\nphase_centre_offset = 1\n",
       "design 1, feed 1: the dialog has no phase centre offset"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const Study study = readValid(std::string(kOneDesign) + "[[design.feed]]\n" + c.feed);
    const AnswerLines answers = answerLines(study);
    EXPECT_EQ(answers.refusal, c.refusal);
    // A refusal names the design and the feed counted from 1, and leaves no lines at all.
    EXPECT_TRUE(answers.lines.empty());
  }
}

}  // namespace answer_lines_test
}  // namespace gregorian
