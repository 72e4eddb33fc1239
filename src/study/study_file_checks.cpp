/*
 * Checks that every measured pattern file a feed names exists as a regular file and, when a
 * checker is supplied, reads as a pattern. Faults are cached by name in a map, so a file read by
 * several feeds is examined once yet reported at each feed that names it. The errors come back
 * sorted by place.
 */
#include "study/study_file_checks.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "io/shown_text.h"

namespace gregorian {

namespace {

std::string quotedName(const std::string& name) { return "\"" + shownName(name) + "\""; }

}  // namespace

std::vector<StudyError> checkStudyFiles(const Study& study,
                                        const StudyFileChecks& checks) {
  std::vector<StudyError> errors;
  // Each pattern file is checked once, however many feeds read it.
  std::map<std::string, std::string> patternFaults;
  for (const StudyDesign& design : study.designs) {
    for (const StudyFeed& feed : design.feeds) {
      if (!feed.file) continue;
      const std::string& name = feed.file->value;
      // try_emplace adds an empty fault only for a name not seen before; fresh says whether to
      // examine the file now.
      auto [known, fresh] = patternFaults.try_emplace(name);
      if (fresh) {
        const std::filesystem::path path = checks.workDir / name;
        // With error passed, a failing filesystem query returns false instead of throwing, so the
        // file is then reported as not found or not a file.
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
          known->second = "measured pattern file " + quotedName(name) + " not found";
        } else if (!std::filesystem::is_regular_file(path, error)) {
          known->second = "measured pattern file " + quotedName(name) + " is not a file";
        } else if (checks.checkMeasuredPattern) {
          known->second = checks.checkMeasuredPattern(path);
        }
      }
      if (!known->second.empty())
        errors.push_back(
            {feed.file->place, where(study, feed.file->place), known->second});
    }
  }
  // Place compares argument, then line, then column, so faults in the file (argument 0) come
  // before those of overrides; stable_sort keeps feeds at equal places in visit order.
  std::stable_sort(
      errors.begin(), errors.end(),
      [](const StudyError& a, const StudyError& b) { return a.place < b.place; });
  return errors;
}

}  // namespace gregorian
