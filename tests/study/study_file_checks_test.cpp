/*
 * Checks checkStudyFiles, which examines the files a read study refers to, relative to a folder.
 * It returns StudyErrors placed at the key in the study file. A fixture writes a one-design study
 * with a measured feed into a scratch folder; each test then creates horn.pat, or leaves it out,
 * and compares the rendered error lines.
 */
#include "study/study_file_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "study/study_support.h"
#include "support/session_runner.h"

namespace gregorian {
namespace study_file_checks_test {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
  // Binary mode writes the text byte for byte, with no translation of line ends.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> linesOf(const std::vector<StudyError>& errors) {
  std::vector<std::string> lines;
  for (const StudyError& error : errors) lines.push_back(error.line());
  return lines;
}

// A study in a scratch folder reading a measured pattern file.
class StudyFilesTest : public testing::Test {
 protected:
  // lines go into the design, before its feed.
  Study studyWith(const std::string& lines) {
    const std::string text =
        "log = \"s.log\"\n" + std::string(kOneDesign) + lines +
        "[[design.feed]]\nmodel = \"measured\"\nfile = \"horn.pat\"\n";
    writeFile(folder_.path() / "s.toml", text);
    return readValid(text);
  }
  // The folder comes with no pattern reader, so an existing file passes on existence and kind
  // alone.
  StudyFileChecks checks() const { return {folder_.path(), {}}; }

  ScratchFolder folder_;
};

TEST_F(StudyFilesTest, MeasuredPatternFileMustExist) {
  const Study study = studyWith("");
  // The place is the file value in s.toml, so the message points where the name is written.
  EXPECT_EQ(linesOf(checkStudyFiles(study, checks())),
            std::vector<std::string>{
                "s.toml:10:8: measured pattern file \"horn.pat\" not found"});
  fs::create_directory(folder_.path() / "horn.pat");
  // A directory of that name exists but is refused as not a file.
  EXPECT_EQ(linesOf(checkStudyFiles(study, checks())),
            std::vector<std::string>{
                "s.toml:10:8: measured pattern file \"horn.pat\" is not a file"});
}

// The reader of the pattern format has the last word on an existing file.
TEST_F(StudyFilesTest, MeasuredPatternFileGoesToItsReader) {
  const Study study = studyWith("");
  writeFile(folder_.path() / "horn.pat", "0 0\n");
  // "0 0" is a single row, yet with no reader set nothing looks inside the file.
  EXPECT_TRUE(checkStudyFiles(study, checks()).empty());
  StudyFileChecks withReader = checks();
  std::vector<fs::path> read;
  // The reader receives the full path under the folder. Its text is appended after the study's
  // place, as the expected line shows.
  withReader.checkMeasuredPattern = [&](const fs::path& path) {
    read.push_back(path);
    return std::string("horn.pat:1: too few rows");
  };
  EXPECT_EQ(linesOf(checkStudyFiles(study, withReader)),
            std::vector<std::string>{"s.toml:10:8: horn.pat:1: too few rows"});
  EXPECT_EQ(read, std::vector<fs::path>{folder_.path() / "horn.pat"});
}

}  // namespace study_file_checks_test
}  // namespace gregorian
