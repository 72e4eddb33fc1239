#pragma once
// The checks of a study that look at the filesystem, made after it was read
// and before anything is written: the measured pattern files it reads exist
// and are patterns. Whether an output would replace one of them, the study
// file or another output is the run's file plan's to say (io/file_plan.h).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "study/study.h"

namespace gregorian {

struct StudyFileChecks {
  // Relative names of the study are taken here.
  std::filesystem::path workDir;
  // What is wrong with an existing measured pattern file (its format), as
  // its reader says; empty when nothing is. Unset: only its existence is
  // checked.
  std::function<std::string(const std::filesystem::path& path)> checkMeasuredPattern;
};

std::vector<StudyError> checkStudyFiles(const Study& study,
                                        const StudyFileChecks& checks);

}  // namespace gregorian
