#pragma once
// The checks of a study that look at the filesystem, made after it was read
// and before anything is written: the measured pattern files it reads, and
// outputs that would overwrite the study file, a pattern file or another
// protected file (under any name: files are compared by identity).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "io/output_file.h"
#include "study/study.h"

namespace gregorian {

// A file no output may replace, and what it is in a message ("the program's
// input").
struct ProtectedFile {
  FileIdentity identity;
  std::string what;
};

struct StudyFileChecks {
  // Relative names of the study (the study file's own included) are taken
  // here.
  std::filesystem::path workDir;
  // Besides the study file and the measured pattern files.
  std::vector<ProtectedFile> protectedFiles;
  // What is wrong with an existing measured pattern file (its format), as
  // its reader says; empty when nothing is. Unset: only its existence is
  // checked.
  std::function<std::string(const std::filesystem::path& path)> checkMeasuredPattern;
};

std::vector<StudyError> checkStudyFiles(const Study& study,
                                        const StudyFileChecks& checks);

}  // namespace gregorian
